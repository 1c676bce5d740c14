/*
 * Maps a level number and a game's facts to the name, path and caption of an option file, and
 * lists the files read for one edit. CustomIniChainFiles walks the levels upward and asks
 * CustomIniLevelFile for each path, which takes the stem from CustomIniLevelName and hands the
 * driver level to DriverOptionFile. An empty string means that a level has no file for this game,
 * and callers skip it. Nothing is stored between calls, but the answers for driver files and
 * chains also depend on which files exist at that moment.
 */
#include "mameopts/CustomIniChain.h"

#include <QFileInfo>

namespace {

// Accepts either slash at the end of the folder, so none is doubled: "ini" and "debug.ini" give
// "ini/debug.ini". An empty folder leaves the bare name.
QString Join(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))
        ? folder + name : folder + QLatin1Char('/') + name;
}

bool Exists(const QString &path) { return QFileInfo(path).isFile(); }

} // namespace

QString CustomIniLevelName(int level, const CustomIniGameInfo &game)
{
    // One of the two flags is enough for the console, computer and othersys files, while arcade
    // drops out only when both are set. With exactly one flag set, all four levels apply.
    const bool softwareSide = game.namesSoftwareList || game.isSoftwareListItem;
    switch (level) {
    case CustomIniDebug: return QStringLiteral("debug");
    // An orientation of -1 matches neither this test nor the next, so both levels are skipped.
    case CustomIniVertical: return game.orientation == 1 ? QStringLiteral("vertical") : QString();
    case CustomIniHorizontal: return game.orientation == 0 ? QStringLiteral("horizont") : QString();
    case CustomIniArcade:
        return game.isSoftwareListItem && game.namesSoftwareList ? QString() : QStringLiteral("arcade");
    case CustomIniConsole: return softwareSide ? QStringLiteral("console") : QString();
    case CustomIniComputer: return softwareSide ? QStringLiteral("computer") : QString();
    case CustomIniOtherSystem: return softwareSide ? QStringLiteral("othersys") : QString();
    case CustomIniScreen:
        switch (game.screenType) {
        case 1: return QStringLiteral("vector");
        case 2: return QStringLiteral("lcd");
        case 3: return QStringLiteral("svg");
        default: return QStringLiteral("raster");
        }
    // Drops the folder and the last extension: "neogeo.cpp" gives "neogeo". An unknown source
    // stays empty and so skips the level.
    case CustomIniDriver: return QFileInfo(game.driverSource).completeBaseName();
    case CustomIniBios: return game.bios;
    case CustomIniParent: return game.parent;
    case CustomIniGame: return game.name;
    default: return {};
    }
}

QString CustomIniLevelTitle(int level, const QString &stem)
{
    switch (level) {
    case CustomIniDebug: return QStringLiteral("Debug ");
    case CustomIniVertical: return QStringLiteral("Vertical Game ");
    case CustomIniHorizontal: return QStringLiteral("Horizontal Game ");
    case CustomIniArcade: return QStringLiteral("Arcade Game ");
    case CustomIniConsole: return QStringLiteral("Console Game ");
    case CustomIniComputer: return QStringLiteral("Computer Game ");
    case CustomIniOtherSystem: return QStringLiteral("Other System ");
    case CustomIniScreen:
        return stem.compare(QLatin1String("vector"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Vector Game ")
                                                                               : QStringLiteral("Screen ");
    case CustomIniDriver: return QStringLiteral("Driver ");
    case CustomIniBios: return QStringLiteral("BIOS ");
    case CustomIniParent:
    case CustomIniGame: return QStringLiteral("Game ");
    default: return {};
    }
}

// The tests run from the surest to the weakest sign. The driver command comes first because a
// driver's stem may be any word; the fixed stems come before the set's own properties. What is
// left is a game: a clone gets level 12, a set without a parent level 11.
int CustomIniLevelFromStem(const QString &stem, bool driverCommand, bool isBiosSet, bool hasParent)
{
    if (driverCommand)
        return CustomIniDriver;
    struct Pair {
        const char *stem;
        int level;
    };
    // These stems must stay the same as those CustomIniLevelName returns, or an edited file would
    // be taken for a game's own.
    static const Pair pairs[] = {
        {"horizont", CustomIniHorizontal}, {"vertical", CustomIniVertical}, {"vector", CustomIniScreen},
        {"debug", CustomIniDebug},         {"arcade", CustomIniArcade},     {"console", CustomIniConsole},
        {"computer", CustomIniComputer},   {"othersys", CustomIniOtherSystem}, {"raster", CustomIniScreen},
        {"lcd", CustomIniScreen},          {"svg", CustomIniScreen},
    };
    for (const Pair &p : pairs)
        if (stem.compare(QLatin1String(p.stem), Qt::CaseInsensitive) == 0)
            return p.level;
    if (isBiosSet)
        return CustomIniBios;
    return hasParent ? CustomIniGame : CustomIniParent;
}

int MameBuildNumber(const QString &build)
{
    if (build.size() < 3)
        return -1;
    // Skips two characters without looking at them, so "0.78" gives 78. A letter further on, as in
    // "0.37b5", makes the whole build unknown.
    const QString digits = build.mid(2);
    for (QChar c : digits)
        if (!c.isDigit())
            return -1;
    bool ok = false;
    const int n = digits.toInt(&ok);
    return ok ? n : -1;
}

QString DriverOptionFileName(const QString &stem, int build)
{
    return (DriverFilesInSourceFolder(build) ? QStringLiteral("source/") : QString()) + stem + QStringLiteral(".ini");
}

QString DriverOptionFile(const QString &iniFolder, const QString &stem, int build, DriverFilePolicy policy)
{
    const QString plain = Join(iniFolder, stem + QStringLiteral(".ini"));
    const QString source = Join(Join(iniFolder, QStringLiteral("source")), stem + QStringLiteral(".ini"));
    switch (policy) {
    case DriverFilePolicy::Open:
        return DriverFilesInSourceFolder(build) ? source : plain;
    case DriverFilePolicy::ChainRead:
        // With the stem "neogeo", build 118 reads neogeo.ini, build 150 reads source/neogeo.ini
        // or, while that is missing, neogeo.ini, and build 200 names the source file even if it
        // does not exist.
        if (!DriverFilesInSourceFolder(build))
            return plain;
        // The test for build >= 0 keeps the unknown build -1 out of the fallback; it would
        // otherwise pass as below 179.
        if (build >= 0 && build < 179 && !Exists(source))
            return plain;
        return source;
    case DriverFilePolicy::CompareOnSave:
        return Exists(plain) ? plain : source;
    }
    return plain;
}

QString CustomIniLevelFile(int level, const CustomIniGameInfo &game, const QString &iniFolder, int build,
                           DriverFilePolicy policy)
{
    const QString stem = CustomIniLevelName(level, game);
    // Without an ini folder the result is empty, as a bare file name would be looked up in the
    // current folder.
    if (stem.isEmpty() || iniFolder.isEmpty())
        return {};
    if (level == CustomIniDriver)
        return DriverOptionFile(iniFolder, stem, build, policy);
    return Join(iniFolder, stem + QStringLiteral(".ini"));
}

QStringList CustomIniChainFiles(const QString &mainOptionFile, const QString &iniFolder,
                                const CustomIniGameInfo &game, int level, int build,
                                const QString &editedFile)
{
    // The main file is listed without a look at the disk, so the list is never empty.
    QStringList files{mainOptionFile};
    if (level == CustomIniMain)
        return files;
    // The upper bound keeps a level above 12 from asking for levels that do not exist.
    for (int l = CustomIniDebug; l <= level && l <= CustomIniGame; ++l) {
        const QString file = CustomIniLevelFile(l, game, iniFolder, build, DriverFilePolicy::ChainRead);
        if (!file.isEmpty() && Exists(file))
            files << file;
    }
    // Needed for a parent set edited at level 11: its parent field is empty, so the loop adds no
    // file for that level. There is no test for duplicates, so a file the loop has already found
    // is listed twice.
    if (!editedFile.isEmpty() && Exists(editedFile))
        files << editedFile;
    return files;
}
