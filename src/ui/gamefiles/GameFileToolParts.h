#pragma once

#include "gamefiles/GameFilesEngine.h"

#include <QString>

#include <optional>

class QCheckBox;

// Small pieces the one-game and several-games file tools share.

// The free bytes of the file system holding the folder, or of its nearest existing parent.
std::optional<qint64> FreeBytesAt(const QString &folder);
// The shipped document that tells where copies and moves put each system's files.
QString SystemsFoldersDocument();
// A check box with its caption, object name and state.
QCheckBox *MakeToolCheckBox(const QString &caption, const char *name, bool checked);
