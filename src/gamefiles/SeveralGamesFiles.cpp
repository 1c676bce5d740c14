/*
 * Gathers the files of several selected games and works out what a copy, move or delete would
 * touch. CollectSeveralGamesFiles builds sorted entries, ChooseSeveralGamesFiles reduces them to
 * one reference per file on disk, and the shared list, link notes and totals are made from those
 * references. A reference is a pair of indexes into the entries, so the entries must not be
 * reordered or shortened while references are in use. After a delete, SeveralGamesDeletions tells
 * which lists are affected. Removing lines from console list files is a separate job that needs no
 * entries.
 */
#include "gamefiles/SeveralGamesFiles.h"

#include "catalogue/GamesListColumns.h"
#include "core/ArcadeSystems.h"
#include "core/AtomicFileWriter.h"
#include "core/IniFile.h"
#include "core/SafeName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <set>

namespace {

// The same file reached by two names (a link, "..") is one file.
QString FileKey(const QString &path)
{
    // canonicalFilePath is empty for a path that doesn't exist, so the absolute path stands in.
    // Without it, missing files would all share the empty key and be merged into one.
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

void AddBytes(SeveralGamesEntry &entry, const GameFileRow &row)
{
    // Console is tested first because console rows are built without setting a Class, so their
    // class says nothing.
    if (row.Console)
        entry.ConsoleBytes += row.Size;
    else if (row.Class == GameFileClass::Archive)
        entry.ArchiveBytes += row.Size;
    else if (row.Class == GameFileClass::Chd)
        entry.ChdBytes += row.Size;
    else
        entry.SettingsBytes += row.Size;
}

}   // namespace

bool SeveralGamesEntry::HasClass(int fileClass) const
{
    return std::any_of(Files.begin(), Files.end(), [fileClass](const GameFileRow &r) { return r.Class == fileClass; });
}

std::vector<SeveralGamesEntry> CollectSeveralGamesFiles(const std::vector<TEasyGameInfo> &items,
                                                       const std::vector<int> &selected, SeveralGamesMode mode,
                                                       const SeveralGamesSources &sources, bool disableNaturalSorting,
                                                       QList<RomFolderFiles::RefusedFile> *leftOut)
{
    std::vector<SeveralGamesEntry> entries;
    // Settings files are offered for deletion only; a copy or move never collects them.
    const bool withSettings = mode.Operation == GameFilesOperation::Delete && !mode.ListsOnly;
    for (int index : selected) {
        if (index < 0 || size_t(index) >= items.size())
            continue;
        SeveralGamesEntry entry;
        entry.Item = index;
        // The entry keeps its own copy of the game, and the reference below points into that copy.
        // It must not be used once the entry has been moved into the result.
        entry.Game = items[size_t(index)];
        const TEasyGameInfo &game = entry.Game;
        if (game.GameKind != 0) {
            QString path;
            // When only lists are edited, SetName serves as the path and no file is looked up on
            // disk, which is why the size below is 0.
            if (mode.ListsOnly)
                path = game.SetName;
            else if (sources.ConsoleFile)
                path = sources.ConsoleFile(game);
            if (!path.isEmpty()) {
                GameFileRow row;
                row.Console = true;
                row.MediaKind = game.MediaKind;
                row.Path = path;
                row.Size = mode.ListsOnly ? 0 : QFileInfo(path).size();
                entry.Files.push_back(row);
            }
        } else if (!mode.ListsOnly && game.ArcadeSystem >= 1 && game.ArcadeSystem < ArcadeSystemCount) {
            // Without a source, or when it returns null for this emulator, the game simply has no
            // ROM rows; its settings can still be added.
            if (AuditFiles *files = sources.RomFiles ? sources.RomFiles(game.ArcadeSystem) : nullptr)
                entry.Files = ListGameFiles(game, *files);
            if (withSettings && sources.SettingsFolders) {
                const std::vector<GameFileRow> more = ListGameSettingsFiles(game, sources.SettingsFolders(game.ArcadeSystem), true, leftOut);
                entry.Files.insert(entry.Files.end(), more.begin(), more.end());
            }
        }
        for (const GameFileRow &row : entry.Files)
            AddBytes(entry, row);
        // Games without files are dropped, so an entry's position differs from its position in the
        // selection. Item keeps the index in the games list.
        if (!entry.Files.empty())
            entries.push_back(std::move(entry));
        // Called once per game, also for those dropped, because looking up files can take long.
        // Indexes outside the list don't get here.
        if (sources.KeepAlive)
            sources.KeepAlive();
    }
    // Sorting must come before files are chosen, since references hold positions in this vector.
    // Games with equal titles keep the order of the selection.
    std::stable_sort(entries.begin(), entries.end(), [disableNaturalSorting](const SeveralGamesEntry &a, const SeveralGamesEntry &b) {
        return CompareTitles(a.Game.Title, b.Game.Title, disableNaturalSorting) < 0;
    });
    return entries;
}

bool IsSeveralGamesFileChosen(const SeveralGamesEntry &entry, const GameFileRow &row, GameFilesOperation operation,
                              const SeveralGamesChoice &choice)
{
    // Console files have a box of their own for deleting only; for a copy or move they are taken
    // without asking.
    if (entry.IsConsole() || row.Console)
        return operation != GameFilesOperation::Delete || choice.ConsoleFiles;
    switch (row.Class) {
    case GameFileClass::Archive: return choice.Rom;
    case GameFileClass::Chd: return choice.Chd;
    // The settings choice counts for a delete alone, so a box left ticked has no effect on a copy
    // or move.
    default: return operation == GameFilesOperation::Delete && choice.Cfg;
    }
}

// Comparing with the first entry is enough, as entries that all equal the first also equal each
// other. Software list names are compared without case, and two lists of the same emulator count
// as mixed.
bool IsMixedSeveralGamesSelection(const std::vector<SeveralGamesEntry> &entries)
{
    if (entries.empty())
        return false;
    const TEasyGameInfo &first = entries.front().Game;
    for (const SeveralGamesEntry &e : entries) {
        const TEasyGameInfo &g = e.Game;
        if (g.GameKind != first.GameKind)
            return true;
        if (g.GameKind != 0 ? g.ConsoleSystem != first.ConsoleSystem
                            : g.ArcadeSystem != first.ArcadeSystem
                                  || g.SoftwareList.compare(first.SoftwareList, Qt::CaseInsensitive) != 0)
            return true;
    }
    return false;
}

std::vector<SeveralGamesFileRef> ChooseSeveralGamesFiles(const std::vector<SeveralGamesEntry> &entries,
                                                         GameFilesOperation operation, const SeveralGamesChoice &choice)
{
    const bool mixedCopy = operation == GameFilesOperation::Copy && IsMixedSeveralGamesSelection(entries);
    // Lower is better: a game's own file before a merged clone's view of it, a MAME game's
    // before another system's in a mixed copy.
    auto rank = [&entries, mixedCopy](const SeveralGamesFileRef &ref) {
        const SeveralGamesEntry &e = entries[size_t(ref.Entry)];
        const GameFileRow &row = e.Files[size_t(ref.Row)];
        // Gives 0 to 3, with the system weighing more than sharing. In a mixed copy a MAME game's
        // shared file scores 1 and beats another system's own file, which scores 2. In other cases
        // only sharing counts.
        return (mixedCopy && !(e.Game.GameKind == 0 && e.Game.ArcadeSystem == ArcadeSystemMame) ? 2 : 0)
               + (IsSharedGameFile(row) ? 1 : 0);
    };
    std::vector<SeveralGamesFileRef> chosen;
    // Maps a file's key to its slot in chosen. Slots aren't moved or removed during the loop, so
    // the stored positions stay valid.
    QHash<QString, size_t> byFile;
    for (int e = 0; e < int(entries.size()); ++e) {
        const SeveralGamesEntry &entry = entries[size_t(e)];
        for (int r = 0; r < int(entry.Files.size()); ++r) {
            const GameFileRow &row = entry.Files[size_t(r)];
            if (!IsSeveralGamesFileChosen(entry, row, operation, choice))
                continue;
            const SeveralGamesFileRef ref{e, r};
            const QString key = FileKey(row.Path);
            const auto it = byFile.constFind(key);
            if (it == byFile.constEnd()) {
                byFile.insert(key, chosen.size());
                chosen.push_back(ref);
            } else if (rank(ref) < rank(chosen[*it])) {
                chosen[*it] = ref;
            }
        }
    }
    // Replacing a reference in its slot can put a later game before an earlier one: if {0,1} gives
    // way to {3,0}, that slot still precedes {1,0}. Sorting restores the order of the entries.
    std::sort(chosen.begin(), chosen.end(), [](const SeveralGamesFileRef &a, const SeveralGamesFileRef &b) {
        return a.Entry != b.Entry ? a.Entry < b.Entry : a.Row < b.Row;
    });
    return chosen;
}

bool WaitsForItsOwnYes(const GameFileRow &row, GameFilesOperation operation)
{
    // A copy leaves the source in place, so other games that use a shared file lose nothing and no
    // extra question is needed.
    return operation != GameFilesOperation::Copy && IsSharedGameFile(row);
}

std::vector<SeveralGamesFileRef> SharedSeveralGamesFiles(const std::vector<SeveralGamesEntry> &entries,
                                                         const std::vector<SeveralGamesFileRef> &chosen,
                                                         GameFilesOperation operation)
{
    // A file chosen through its owner is that game's own; only one left to a clone is shared.
    std::vector<SeveralGamesFileRef> shared;
    for (const SeveralGamesFileRef &ref : chosen)
        if (WaitsForItsOwnYes(entries[size_t(ref.Entry)].Files[size_t(ref.Row)], operation))
            shared.push_back(ref);
    return shared;
}

QStringList SeveralGamesLinkNotes(const std::vector<SeveralGamesEntry> &entries,
                                  const std::vector<SeveralGamesFileRef> &chosen, GameFilesOperation operation)
{
    // A copy gets no notes. For the others, LinkedSetNote is told whether the operation is a
    // delete, and an empty answer adds nothing.
    QStringList notes;
    if (operation == GameFilesOperation::Copy)
        return notes;
    for (const SeveralGamesFileRef &ref : chosen) {
        const QString note = LinkedSetNote(entries[size_t(ref.Entry)].Files[size_t(ref.Row)],
                                           operation == GameFilesOperation::Delete);
        if (!note.isEmpty())
            notes << note;
    }
    return notes;
}

SeveralGamesTotals TotalSeveralGamesFiles(const std::vector<SeveralGamesEntry> &entries,
                                          const std::vector<SeveralGamesFileRef> &files)
{
    // Counts what it is given without looking for duplicates. Pass the chosen references, in which
    // a file used by two games appears once; the byte sums kept in the entries would count it for
    // both.
    SeveralGamesTotals t;
    for (const SeveralGamesFileRef &ref : files) {
        const GameFileRow &row = entries[size_t(ref.Entry)].Files[size_t(ref.Row)];
        if (row.Console) {
            ++t.ConsoleFiles;
            t.ConsoleBytes += row.Size;
        } else if (row.Class == GameFileClass::Archive) {
            ++t.Archives;
            t.ArchiveBytes += row.Size;
        } else if (row.Class == GameFileClass::Chd) {
            ++t.Chds;
            t.ChdBytes += row.Size;
        } else {
            ++t.Settings;
            t.SettingsBytes += row.Size;
        }
    }
    return t;
}

// Returns the message for the first condition that fails, or an empty string when the operation
// may go ahead. The order matters: free space can be asked for only once the destination is known
// to be an absolute path.
QString SeveralGamesRefusal(const SeveralGamesCheck &check)
{
    if (check.Mode.ListsOnly)
        return {};
    const GameFilesOperation operation = check.Mode.Operation;
    const bool del = operation == GameFilesOperation::Delete;
    const SeveralGamesChoice &c = check.Choice;
    // Only the boxes the window shows can be asked for: a copy of console games alone needs none.
    const bool arcadeType = check.HasArcadeGames && (c.Rom || c.Chd || (del && c.Cfg));
    // Boxes for kinds of games that aren't in the selection don't count, so a ticked ROM box can't
    // satisfy a delete of console games alone.
    const bool consoleType = check.HasConsoleGames && (!del || c.ConsoleFiles);
    if (!arcadeType && !consoleType)
        return QStringLiteral("    You haven't checked any file type to ") + GameFilesOperationWord(operation).toLower()
               + QStringLiteral(". Please select at least one.");
    // A delete writes nowhere, so the destination and free space tests are left out.
    if (del)
        return {};
    const QString destination = check.Destination.trimmed();
    if (destination.isEmpty())
        return QStringLiteral("    You haven't selected a destination folder. Use only full paths. Cannot continue.");
    if (!QDir::isAbsolutePath(destination))
        return QStringLiteral("    Could not detect the destination drive letter. Please make sure you enter a full "
                              "destination path.");
    // An absent FreeSpace function and one that can't tell the space both end in the same refusal.
    const std::optional<qint64> free = check.FreeSpace ? check.FreeSpace(destination) : std::nullopt;
    if (!free)
        return QStringLiteral("    There was an error trying to detect the required free space in the destination path (")
               + destination + u'.';
    // An exact fit is refused too: 700 bytes free for 700 bytes of files isn't enough.
    if (*free <= check.Bytes)
        return QStringLiteral("    Can't ") + GameFilesOperationWord(operation).toLower()
               + QStringLiteral(" files. There is not enough free space in drive ")
               + destination
               + QStringLiteral("\r\nThe drive letter might also be invalid. Please select another destination, and make "
                                "sure to enter a full path, including the drive letter.");
    return {};
}

SeveralGamesChanges SeveralGamesDeletions(const std::vector<SeveralGamesEntry> &entries,
                                          const std::vector<SeveralGamesFileRef> &files, const std::vector<bool> &deleted)
{
    // Sets, because several deleted files often belong to one list. They also hand the results
    // over in sorted order.
    std::set<int> systems;
    std::set<std::pair<int, QString>> lists;
    // deleted runs parallel to files, so flag i belongs to file i. If the flags are fewer, the
    // files beyond them count as not deleted.
    for (size_t i = 0; i < files.size() && i < deleted.size(); ++i) {
        if (!deleted[i])
            continue;
        const SeveralGamesEntry &e = entries[size_t(files[i].Entry)];
        const GameFileRow &row = e.Files[size_t(files[i].Row)];
        // Losing a settings file doesn't change whether a game's ROMs are present, and console
        // games belong to no arcade list.
        if (e.IsConsole() || row.Class == GameFileClass::Settings)
            continue;
        // A software list game marks its own list, not the emulator's, since the two are kept
        // apart.
        if (e.Game.SoftwareList.isEmpty())
            systems.insert(e.Game.ArcadeSystem);
        else
            lists.insert({e.Game.ArcadeSystem, e.Game.SoftwareList});
    }
    SeveralGamesChanges changes;
    changes.Systems.assign(systems.begin(), systems.end());
    changes.SoftwareLists.assign(lists.begin(), lists.end());
    return changes;
}

ConsoleListsRemoval RemoveConsoleGamesFromListFiles(const std::vector<std::pair<QString, QByteArray>> &lines)
{
    // The keys of each file, files in the order first named; each file is rewritten at most once.
    std::vector<std::pair<QString, QList<QByteArray>>> files;
    // Holds indexes and not pointers, because files may move in memory as it grows. Paths are
    // compared as text here, so two spellings of one path would be handled as two files.
    QHash<QString, size_t> byPath;
    for (const auto &line : lines) {
        auto found = byPath.constFind(line.first);
        if (found == byPath.constEnd()) {
            // files.size() is taken before the new element is added, which makes it that element's
            // index.
            found = byPath.insert(line.first, files.size());
            files.push_back({line.first, {}});
        }
        files[*found].second.append(line.second);
    }
    ConsoleListsRemoval result;
    for (const auto &[path, keys] : files) {
        // A file that can't be written is noted with its error and the loop goes on, so the other
        // lists are still updated. Outcomes other than these two add nothing to the result.
        const ConsoleListRemovalResult removal = RemoveGamesFromConsoleList(path, keys);
        if (removal.Outcome == ConsoleListRemoval::Removed)
            result.Removed += removal.RemovedLines;
        else if (removal.Outcome == ConsoleListRemoval::WriteFailed)
            result.Unwritten << QDir::toNativeSeparators(path) + QStringLiteral(": ") + removal.ErrorText;
    }
    return result;
}
