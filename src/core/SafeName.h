#pragma once

#include <QStringView>

// Names that come from emulator output or datafiles (set names, software-list names, machine
// names) become parts of paths; they must name one entry inside a folder: not empty, not ".",
// no "/" or "\", not "..", no NUL.
bool IsSafeName(QStringView name);
// A set name that the games-list lines can hold as it stands: a safe name that cannot end the
// key of a "name=value" line ("="), start a section or comment line ("[", ";"), break a line
// (control characters), lose blanks to the readers' trimming or be taken for a byte-order mark
// (U+FEFF).
bool IsUsableSetName(QStringView name);
