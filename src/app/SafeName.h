#pragma once

#include <QStringView>

// Names that come from emulator output or datafiles (set names, software-list names, machine
// names) become parts of paths; they must name one entry inside a folder: not empty, no "/" or
// "\", no "..", no NUL.
bool IsSafeName(QStringView name);
