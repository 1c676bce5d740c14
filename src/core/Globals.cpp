/*
 * Holds the storage behind the process-wide values: no folder, dark theme, normal layout.
 */
#include "core/Globals.h"

QString ProgramFolder;
quint8 NightModeEnabled = 1;
quint8 UltraHD4KMode = 0;
