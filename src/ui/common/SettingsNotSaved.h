#pragma once

#include <QString>

// The box of a settings file that could not be written: the file, the system's reason (when
// given) and that the file keeps its earlier contents, under "Settings not saved.".
void ShowSettingsNotSaved(const QString &caption, const QString &file, const QString &error = QString());
