#pragma once

#include <QString>

// The names under which the settings files key the console systems 0..66: the display name
// ("Atari 400/800/XL") and the games-list file name without its extension ("Atari400-800-XL").
// Empty outside 0..66 (row 0 has no list file).
QString ConsoleSystemDisplayName(int system);
QString ConsoleSystemListStem(int system);
