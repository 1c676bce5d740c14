/*
 * Forwards to shared lookups; the stem is the list file name minus its extension.
 */
#include "core/ConsoleSystemKeys.h"

#include "core/FileServices.h"
#include "core/uCommonCustom.h"

QString ConsoleSystemDisplayName(int system)
{
    return SystemDisplayName(system);
}

QString ConsoleSystemListStem(int system)
{
    return RemoveFileExtW(SystemGamesListFile(system));
}
