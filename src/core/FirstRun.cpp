/*
 * Decides whether the program starts with no games list to read, and clears away an empty columns
 * profile. IsFirstRun looks at the arcade lists, then the software lists, then the console lists,
 * and answers false at the first one found. A list that ReachableForReading refuses does not
 * count.
 */
#include "core/FirstRun.h"

#include "core/ArcadeSystems.h"
#include "core/AtomicFileWriter.h"
#include "core/DataPaths.h"
#include "core/FileServices.h"
#include "core/LinkRuleOperations.h"
#include "core/uCommonCustom.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

constexpr int MameSystem = 1;
constexpr int DaphneSystem = 3;
constexpr int HbmameSystem = 5;

// A list counts only where it would be read: what another user put in the program's folders (or
// behind their link) is no list of the program's.
bool OwnFileThere(const QString &file) { return FileExistsNotEmpty(file) && ReachableForReading(file); }

bool HasArcadeList(int system)
{
    const QString folder = GamesListFolder(0, system);
    auto notEmpty = [&](int kind) { return OwnFileThere(folder + GetEmulatorListFileName(system, kind)); };
    // Daphne needs no ROM list: system 3 passes with its games and status lists alone.
    return notEmpty(ListKindGames) && (system == DaphneSystem || notEmpty(ListKindRoms)) && notEmpty(ListKindStatus);
}

bool HasSoftwareListGames(int system)
{
    const QString path = GamesListFolder(1, system);
    // Listed through the folder judged, not by its name again.
    const int fd = ReachableForReading(path) ? OpenOwnFolder(path) : -1;
    if (fd < 0)
        return false;
    // The path in `folder` is made from fd, so fd stays open until the last mask has been listed.
    const QDir folder(OpenFolderPath(fd));
    bool all = true;
    for (const char *mask : {"*.zv", "*.zvrom", "*.zvstatus"})
        all = all && !folder.entryList({QString::fromLatin1(mask)}, QDir::Files).isEmpty();
    ::close(fd);
    return all;
}

}   // namespace

bool IsFirstRun()
{
    for (int system = 1; system < ArcadeSystemCount; ++system)
        if (HasArcadeList(system))
            return false;
    if (HasSoftwareListGames(MameSystem) || HasSoftwareListGames(HbmameSystem))
        return false;
    const QString consoleFolder = GamesListFolder(2, 0);
    // Console numbers run up to and including ConsoleSystemCount, while the arcade loop stops
    // before ArcadeSystemCount.
    for (int system = 1; system <= ConsoleSystemCount; ++system) {
        const QString name = SystemGamesListFile(system);
        if (!name.isEmpty() && IsExistingFile(consoleFolder + name) && ReachableForReading(consoleFolder + name))
            return false;
    }
    return true;
}

bool DeleteEmptyColumnsProfile()
{
    const QString file = GetColumnsProfileFile(0);
    const QFileInfo info(file);
    if (!info.exists())
        return true;
    // A folder of that name or a file with content is left alone and gives false.
    if (info.isFile() && info.size() == 0)
        return RemoveFileUnderLinkRule(file).ok;
    return false;
}
