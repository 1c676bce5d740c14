#include "core/ConsoleSystemKeys.h"

#include "core/uCommonCustom.h"

QString ConsoleSystemDisplayName(int system)
{
    return SystemDisplayName(system);
}

QString ConsoleSystemListStem(int system)
{
    const QString file = SystemGamesListFile(system);
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? file.left(dot) : file;
}
