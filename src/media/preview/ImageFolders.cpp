/*
 * Turns a folder kind or picture category into folder paths, from a constant table for the fixed
 * kinds and from the per-system folder texts for the categories. GetFolderPath chooses between the
 * two sources. ImageSearchFolders goes through it for systems without a list set and otherwise
 * resolves each list entry itself. Nothing is stored here between calls.
 */
#include "media/preview/ImageFolders.h"

#include "core/DataPaths.h"
#include "core/Globals.h"

namespace {

struct FixedFolder {
    int Kind;
    int Base;   // 0 program folder, 1 console and computer folder, 2 arcade folder
    const char *Tail;
};

constexpr FixedFolder FixedFolders[] = {
    {32, 0, "resources/main_icons/"},   {33, 0, "resources/gameslist_icons/"},
    {34, 1, "system_icons/"},           {35, 0, "resources/images/"},
    {36, 1, "icons/"},                  {37, 0, "docs/console_computer/special_rules/"},
    {38, 1, "game_cfg/"},               {39, 1, "played_games/"},
    {40, 0, "resources/main_icons/toolbar_filters/"},
    {41, 2, "played_games/"},           {42, 2, "db_xml/"},
    {43, 2, "filters/"},
};

// Has to pass before the folder tables are indexed: the casts to size_t would turn a negative kind
// or system into a huge index.
bool IsCategorySystem(int kind, int system)
{
    return kind >= 0 && kind < ImageCategoryCount && system >= 1 && system < ArcadeSystemCount;
}

}   // namespace

QString GetFixedFolderPath(int kind)
{
    for (const FixedFolder &f : FixedFolders) {
        if (f.Kind != kind)
            continue;
        const QString base = f.Base == 0 ? ProgramFolder : f.Base == 1 ? GetConsoleComputerFolder() : GetArcadeFolder();
        // Joined without a separator, so the base folder has to end with "/" itself: kind 38 gives
        // the console and computer folder followed by "game_cfg/".
        return base + QString::fromLatin1(f.Tail);
    }
    return {};
}

QString GetFolderPath(int kind, int system, const ArcadeImageFolders &folders, const ArcadeEmulatorRegistry &registry)
{
    if (kind >= 32)
        return GetFixedFolderPath(kind);
    if (!IsCategorySystem(kind, system))
        return {};
    const QString &text = folders.Table[size_t(system)][size_t(kind)];
    if (text.isEmpty())
        return {};
    return ResolveEmulatorPath(registry, text, system, -1, 1);
}

QStringList ImageSearchFolders(int category, int system, const ArcadeImageFolders &folders,
                               const ArcadeEmulatorRegistry &registry)
{
    if (!IsCategorySystem(category, system))
        return {};
    const int set = ArcadeImageFolders::ListSet(system);
    if (set == 0) {
        const QString folder = GetFolderPath(category, system, folders, registry);
        return folder.isEmpty() ? QStringList() : QStringList{folder};
    }
    // The lists are built from the texts when those are loaded; a text set without its list
    // (defaults, tests) is split here the same way.
    QStringList entries = folders.Lists[size_t(set)][size_t(category)];
    if (entries.isEmpty()) {
        QString text = folders.Table[size_t(system)][size_t(category)];
        // Quotes go first, then empty parts and "." are dropped: a quoted "snap;.;art" leaves the
        // entries snap and art.
        text.remove(QLatin1Char('"'));
        for (const QString &entry : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (entry != QLatin1String("."))
                entries << entry;
    }
    QStringList result;
    for (const QString &entry : entries) {
        if (entry.isEmpty())
            continue;
        const QString folder = ResolveEmulatorPath(registry, entry, system, -1, 0);
        // Compared after resolving, so two spellings that lead to the same path are kept once, at
        // the place of the first.
        if (!result.contains(folder))
            result << folder;
    }
    return result;
}
