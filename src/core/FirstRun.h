#pragma once

#include <QString>

// A first run is one in which no games list exists anywhere under the program folder: no arcade
// list of systems 1..8 (".zv", ".zvrom" except for Daphne, ".zvstatus", none of them empty), no
// software-list folder of MAME (else HBMAME) holding "*.zv", "*.zvrom" and "*.zvstatus" files,
// and no console or computer list file (an empty one counts as a list).
bool IsFirstRun();

// Deletes ini_files/columns_profile.ini when it is missing or empty; true when it is gone.
bool DeleteEmptyColumnsProfile();
