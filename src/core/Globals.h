#pragma once

#include <QString>

// The three process-wide values set once at start-up; everything else lives in the main
// window's state and is passed by reference.
extern QString ProgramFolder;     // the executable's folder, ending with "/"
extern quint8 NightModeEnabled;   // the dark colour theme is active
extern quint8 UltraHD4KMode;      // the large-screen layout is active
