#include "catalogue/GamesListSwap.h"

#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/FileServices.h"
#include "core/LinkRuleOperations.h"
#include "core/RefusedLinkWrites.h"
#include "core/TextLines.h"
#include "core/SafeName.h"
#include "catalogue/ListFileText.h"
#include "catalogue/SoftwareLists.h"
#include "platform/SingleInstanceLock.h"
#include "core/AtomicFileWriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace Qt::StringLiterals;

// The note in a staging folder that its list is complete and due to be swapped in: a line "+" and
// the name for each file the new list brings, "-" and the name for each old file it takes away
// that it has no file of its own for; the lines of the software-list games folder have
// "softlist/" after the sign, and a "-" line there names a whole software list. Once the note is
// there the swap is decided; without it the folder is a list never completed, or one whose swap
// has ended.
constexpr const char *SwapNoteName = ".swap";
constexpr const char *SoftwareListNotePrefix = "softlist/";
// Inside the staging folder while a swap runs, for the list folder and for the software-list
// games folder: the old files it moved aside, and an empty mark for each new file that had no old
// one. Together with what is still staged they say what a swap cut short had already done, so it
// can be finished or undone whole.
constexpr const char *SwapAsideFolder = ".replaced/";
constexpr const char *SwapAddedFolder = ".added/";
constexpr const char *SoftwareListAsideFolder = ".replaced_software_lists/";
constexpr const char *SoftwareListAddedFolder = ".added_software_lists/";
constexpr const char *StagedSoftwareListName = "software_lists/";
// A staging folder is renamed to this prefix and the system's key before it is removed.
constexpr const char *DiscardedFolderPrefix = ".discarded_";

QString DiscardedFolder(const QString &staging)
{
    const QString path = QDir::cleanPath(staging);
    const qsizetype slash = path.lastIndexOf(u'/');
    QString name = path.mid(slash + 1);
    if (name.startsWith(QLatin1String(StagingFolderPrefix)))
        name.remove(0, qsizetype(qstrlen(StagingFolderPrefix)));
    return path.left(slash + 1) + QLatin1String(DiscardedFolderPrefix) + name;
}

// The plan as the note gives it; none when the note is damaged: unreadable, a line of another
// form, a name that is not one of the list's files (or no software list's), a line given twice,
// or a file both brought and taken away.
std::optional<ListSwapPlan> ReadSwapNote(const QString &note, const QStringList &listFiles)
{
    const OwnFileContent read = ReadOwnFile(note);
    if (!read.Data)
        return std::nullopt;
    const QByteArray &text = *read.Data;
    ListSwapPlan plan;
    QStringList seen;
    LineSplitter lines(text);
    QByteArrayView line;
    while (lines.Next(line)) {
        if (line.isEmpty())
            continue;
        const QString entry = QString::fromUtf8(line);
        if (seen.contains(entry))
            return std::nullopt;
        seen += entry;
        const bool adds = entry.front() == u'+';
        if (!adds && entry.front() != u'-')
            return std::nullopt;
        QString name = entry.mid(1);
        if (name.startsWith(QLatin1String(SoftwareListNotePrefix))) {
            name.remove(0, qsizetype(qstrlen(SoftwareListNotePrefix)));
            if (adds && !SoftwareListFileStem(name).isEmpty())
                plan.NewSoftwareListFiles += name;
            else if (!adds && IsSafeName(name))
                plan.RemovedSoftwareLists += name;
            else
                return std::nullopt;
        } else if (listFiles.contains(name)) {
            (adds ? plan.NewFiles : plan.RemovedFiles) += name;
        } else {
            return std::nullopt;
        }
    }
    for (const QString &name : std::as_const(plan.RemovedFiles))
        if (plan.NewFiles.contains(name))
            return std::nullopt;
    for (const QString &name : std::as_const(plan.NewSoftwareListFiles))
        if (plan.RemovedSoftwareLists.contains(SoftwareListFileStem(name)))
            return std::nullopt;
    return plan;
}

// The system whose list a staging folder holds, 0 when its name is no system's.
int StagedSystem(const QString &stagingName)
{
    for (int system = 1; system < ArcadeSystemCount; ++system)
        if (stagingName == QLatin1String(StagingFolderPrefix) + ArcadeSystemKey(system, true))
            return system;
    return 0;
}

// A folder whose files a swap replaces: where they are used, where the new ones wait, where the
// old ones are moved aside and where the marks of the new ones without an old one are made.
struct SwapPlace {
    QString Folder, Staged, Aside, Added;
    QStringList Made;   // the new files
};

// One swap: every change it makes to the folders goes through Step, which counts them and stops
// where a trial asked.
class ListSwap {
public:
    ListSwap(const QString &staging, const QString &folder, int system, int stopAfter)
        : staging_(staging), stopAfter_(stopAfter)
    {
        list_ = {folder, staging, staging + QLatin1String(SwapAsideFolder), staging + QLatin1String(SwapAddedFolder), {}};
        software_ = {system == 0 ? QString() : GamesListFolder(1, system), StagedSoftwareListFolder(staging),
                     staging + QLatin1String(SoftwareListAsideFolder), staging + QLatin1String(SoftwareListAddedFolder), {}};
    }

    ListSwapResult Run(int system)
    {
        const QStringList listFiles = MameListFileNames(system);
        const std::optional<ListSwapPlan> plan = ReadSwapNote(staging_ + QLatin1String(SwapNoteName), listFiles);
        if (!plan || plan->NewFiles.isEmpty())
            return Discard(ListSwapOutcome::Dropped);
        list_.Made = plan->NewFiles;
        software_.Made = plan->NewSoftwareListFiles;
        removedLists_ = plan->RemovedSoftwareLists;
        if (!Whole(listFiles))
            return Discard(ListSwapOutcome::Dropped);
        // Every file of the old list goes, except the software lists' requirements, which are
        // theirs unless made beside the new list or taken away with the software lists.
        const QString requirements = GetEmulatorListFileName(system, ListKindSoftlistReq);
        QStringList replaced;
        for (const QString &name : listFiles)
            if (!list_.Made.contains(name) && (name != requirements || plan->RemovedFiles.contains(name)))
                replaced += name;
        if (!Finish(replaced))
            return result_;
        return Discard(ListSwapOutcome::Finished);
    }

    // A list with no note was never completed: it goes. Had a swap begun (its note since lost),
    // what it moved goes back first, and the user learns that the new list is gone.
    ListSwapResult Remove()
    {
        constexpr auto any = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        bool begun = false;
        for (const SwapPlace *place : {&list_, &software_})
            begun = begun || !OwnFolderEntries(place->Aside, any).isEmpty() || !OwnFolderEntries(place->Added, any).isEmpty();
        return Discard(begun ? ListSwapOutcome::Dropped : ListSwapOutcome::Removed);
    }

private:
    bool Step()
    {
        if (stopAfter_ >= 0 && steps_ >= stopAfter_) {
            result_.Outcome = ListSwapOutcome::Stopped;
            return false;
        }
        ++steps_;
        return true;
    }
    ListSwapResult Stopped()
    {
        result_.Outcome = ListSwapOutcome::Stopped;
        return result_;
    }
    ListSwapResult Mixed()
    {
        if (result_.Outcome != ListSwapOutcome::Stopped)
            result_.Outcome = ListSwapOutcome::Mixed;
        return result_;
    }

    bool IsFile(const QString &path) const { return QFileInfo(path).isFile(); }
    bool Exists(const QString &path) const { return QFileInfo::exists(path); }
    bool Move(const QString &from, const QString &to) { return Step() && RenamePath(from, to) == 0; }
    // An old file whose read failed in this run is no more replaced by a swap than by a save: it
    // keeps its bytes, and the new list waits for the next start.
    bool MoveAside(const QString &from, const QString &to) { return UnreadFileRefusal(from).isEmpty() && Move(from, to); }
    // A folder already there counts only where the link rule reaches it.
    bool MakeFolder(const QString &path) { return (Exists(path) || Step()) && MakeFoldersUnderLinkRule(path); }

    static QStringList Files(const QString &folder) { return OwnFolderEntries(folder, QDir::Files | QDir::Hidden); }

    // A file of a list in the place: one of the MAME list's files, or one of a software list's.
    bool IsListFile(const SwapPlace &place, const QString &name, const QStringList &listFiles) const
    {
        return &place == &list_ ? listFiles.contains(name) : !SoftwareListFileStem(name).isEmpty();
    }

    // In each place every new file is either still staged or already in place (its old file moved
    // aside, or its mark made), and the staging folder holds no list file the note does not name.
    bool Whole(const QStringList &listFiles) const
    {
        for (const SwapPlace *place : {&list_, &software_}) {
            for (const QString &name : place->Made)
                if (!IsFile(place->Staged + name)
                    && !(IsFile(place->Folder + name) && (Exists(place->Aside + name) || Exists(place->Added + name))))
                    return false;
            for (const QString &name : Files(place->Staged))
                if (IsListFile(*place, name, listFiles) && !place->Made.contains(name))
                    return false;
            // Nor a file a swap already put in place: one with its mark, or one whose old file was
            // moved aside (an old file the new list lacks leaves its place empty).
            for (const QString &name : Files(place->Added))
                if (!place->Made.contains(name))
                    return false;
            for (const QString &name : Files(place->Aside))
                if (!place->Made.contains(name) && !Exists(place->Staged + name) && IsFile(place->Folder + name))
                    return false;
        }
        return true;
    }

    // The old software-list files that go: every file of a list taken away, and every file of a
    // list made anew that is not one of its new files (a ROM list it no longer has, the last
    // scan's missing list).
    QStringList SoftwareListFilesGoing() const
    {
        if (software_.Folder.isEmpty())
            return {};
        QStringList lists = removedLists_;
        for (const QString &name : software_.Made)
            lists += SoftwareListFileStem(name);
        QStringList going;
        for (const QString &name : Files(software_.Folder))
            if (lists.contains(SoftwareListFileStem(name)) && !software_.Made.contains(name))
                going += name;
        return going;
    }

    // Moves the staged list in: the old files the new list lacks and those its files replace are
    // moved aside, every new file goes over its place. Each move can be done again, so a kill at
    // any point leaves what the next call finishes. When a file cannot be moved, what was moved is
    // put back and the staged list kept for a later try.
    bool Finish(const QStringList &replaced)
    {
        for (const QString &made : {list_.Aside, list_.Added})
            if (!MakeFolder(made))
                return Failed(made);
        for (const QString &name : replaced)
            if (IsFile(list_.Folder + name) && !MoveAside(list_.Folder + name, list_.Aside + name))
                return Failed(list_.Folder + name);
        const QStringList going = SoftwareListFilesGoing();
        if (!going.isEmpty() || !software_.Made.isEmpty())
            for (const QString &made : {software_.Aside, software_.Added})
                if (!MakeFolder(made))
                    return Failed(made);
        for (const QString &name : going)
            if (!MoveAside(software_.Folder + name, software_.Aside + name))
                return Failed(software_.Folder + name);
        if (!software_.Made.isEmpty() && !MakeFolder(software_.Folder))
            return Failed(software_.Folder);
        return MoveIn(list_) && MoveIn(software_);
    }

    bool MoveIn(const SwapPlace &place)
    {
        for (const QString &name : place.Made) {
            if (!Exists(place.Staged + name))
                continue;   // already in place
            if (!Exists(place.Aside + name) && !Exists(place.Added + name)) {
                if (IsFile(place.Folder + name)) {
                    if (!MoveAside(place.Folder + name, place.Aside + name))
                        return Failed(place.Folder + name);
                } else if (!Exists(place.Folder + name)) {
                    if (!Step())
                        return Failed(place.Added + name);
                    const int mark = OpenFileUnderLinkRule(place.Added + name, O_WRONLY | O_CREAT);
                    if (mark < 0)
                        return Failed(place.Added + name);
                    ::close(mark);
                }
            }
            if (!Move(place.Staged + name, place.Folder + name))
                return Failed(place.Folder + name);
        }
        return true;
    }

    bool Failed(const QString &path)
    {
        if (result_.Outcome == ListSwapOutcome::Stopped)
            return false;
        result_.Blocked = path;
        if (!Undo()) {
            Mixed();
            return false;
        }
        result_.Outcome = ListSwapOutcome::RolledBack;
        return false;
    }

    // Puts back what a swap moved, from what the staging folder holds and not from the note: each
    // new file in place goes back into the staging folder and each old file moved aside back into
    // its folder. False when a file could not be put back (named in NotPutBack).
    bool Undo()
    {
        return UndoPlace(list_) && UndoPlace(software_) && result_.NotPutBack.isEmpty();
    }

    // False only when stopped.
    bool UndoPlace(const SwapPlace &place)
    {
        if (place.Folder.isEmpty())
            return true;
        for (const QString &name : Files(place.Added)) {
            if (!Exists(place.Staged + name) && IsFile(place.Folder + name) && !Move(place.Folder + name, place.Staged + name)) {
                if (result_.Outcome == ListSwapOutcome::Stopped)
                    return false;
                result_.NotPutBack += place.Folder + name;
                continue;
            }
            if (!Step())
                return false;
            RemoveFileUnderLinkRule(place.Added + name);
        }
        for (const QString &name : Files(place.Aside)) {
            const bool ok = (Exists(place.Staged + name) || !IsFile(place.Folder + name) || Move(place.Folder + name, place.Staged + name))
                            && Move(place.Aside + name, place.Folder + name);
            if (result_.Outcome == ListSwapOutcome::Stopped)
                return false;
            if (!ok)
                result_.NotPutBack += place.Folder + name;
        }
        return true;
    }

    // The end of every swap: for a list not swapped in, the old files moved aside go back first;
    // then the staging folder is renamed in one step, so that a kill while it is removed leaves a
    // folder that only needs removing, never a note beside half its files.
    ListSwapResult Discard(ListSwapOutcome outcome)
    {
        if (outcome != ListSwapOutcome::Finished && !Undo())
            return Mixed();
        const QString discarded = DiscardedFolder(staging_);
        if (Exists(discarded)) {
            if (!Step())
                return Stopped();
            RemoveFolderUnderLinkRule(discarded);
        }
        if (!Step())
            return Stopped();
        if (RenamePath(QDir::cleanPath(staging_), discarded) == 0) {
            if (!Step())
                return Stopped();
            RemoveFolderUnderLinkRule(discarded);
        } else if (outcome == ListSwapOutcome::Finished) {
            // The list is in place; the old files it replaced wait to be removed at a later start.
            result_.Outcome = outcome;
            return result_;
        } else {
            RemoveFolderUnderLinkRule(staging_);
        }
        result_.Outcome = outcome;
        return result_;
    }

    QString staging_;
    SwapPlace list_, software_;
    QStringList removedLists_;
    int stopAfter_;
    int steps_ = 0;
    ListSwapResult result_;
};

}   // namespace

QStringList MameListFileNames(int system)
{
    QStringList names;
    for (const QString &path : {GetDeviceSetsIniFile(system), GetMachinesIniFile(0, system), GetBiosSetsIniFile(system),
                                GetMemcardSupportIniFile(system), GetRamSizeIniFile(system), GetMachineMediaFile(system),
                                GetMainCpuIniFile(system), GetCrc32CollisionFile(system)})
        names += QFileInfo(path).fileName();
    for (const QString &list : {u"neogeo"_s, u"stv"_s})
        names += GetMulticartIniFile(system, list, false);
    names += GetListSlotsFile(system, false);
    names += GetListMediaFile(system, false);
    for (int kind = ListKindGames; kind <= ListKindSoftlistReq; ++kind)
        names += GetEmulatorListFileName(system, kind);
    // The sample list's name on the -listinfo route.
    names += GetEmulatorListFileName(system, ListKindBareStem) + u"_samples.zv"_s;
    return names;
}

QString StagedSoftwareListFolder(const QString &staging)
{
    return staging + QLatin1String(StagedSoftwareListName);
}

QString ListSwapNoteFile(const QString &staging)
{
    return staging + QLatin1String(SwapNoteName);
}

bool WriteListSwapNote(const QString &staging, const ListSwapPlan &plan, QString *error)
{
    ListFileText note;
    const QByteArray softwareList(SoftwareListNotePrefix);
    for (const QString &name : plan.NewFiles)
        note.Add('+' + name.toUtf8());
    for (const QString &name : plan.RemovedFiles)
        note.Add('-' + name.toUtf8());
    for (const QString &name : plan.NewSoftwareListFiles)
        note.Add('+' + softwareList + name.toUtf8());
    for (const QString &name : plan.RemovedSoftwareLists)
        note.Add('-' + softwareList + name.toUtf8());
    return WriteListFile(ListSwapNoteFile(staging), note.Text(), error);
}

ListSwapResult SwapInStagedList(const QString &staging, const QString &folder, int system, int stopAfter)
{
    ListSwap swap(staging, folder, system, stopAfter);
    if (system == 0 || !QFileInfo::exists(ListSwapNoteFile(staging)))
        return swap.Remove();
    return swap.Run(system);
}

QList<ListCreationMessage> ListSwapMessages(int system, const ListSwapResult &result, bool atStart)
{
    const QString caption = u"Error: Create Games List ["_s + ArcadeSystemTitle(system) + u']';
    const QString listFolder = QDir::cleanPath(GamesListFolder(0, system));
    switch (result.Outcome) {
    case ListSwapOutcome::Finished:
    case ListSwapOutcome::Removed:
    case ListSwapOutcome::Stopped:
        return {};
    case ListSwapOutcome::RolledBack:
        return {{ListCreationMessage::Error, caption, u"File error."_s,
                 u"File %1 could not be replaced: the games list stays as it was. The new games list is kept and "
                 u"put in place at the next start."_s,
                 result.Blocked}};
    case ListSwapOutcome::Dropped:
        return {{ListCreationMessage::Error, caption, u"Games list not updated."_s,
                 (atStart ? u"The new games list that an interrupted creation left in %1"_s
                          : u"The new games list made in %1"_s)
                     + u" was not complete and was removed: the games list stays as it was. Create the games list "
                       u"again."_s,
                 listFolder}};
    case ListSwapOutcome::Mixed:
        break;
    }
    return {{ListCreationMessage::Error, caption, u"File error."_s,
             (result.Blocked.isEmpty() ? QString() : u"File "_s + result.Blocked + u" could not be replaced, and "_s)
                 + u"these files could not be put back: %1. The games list folder holds a mix of the old and the "
                   u"new list until a later start puts one of them in place whole. Create the games list again if "
                   u"it is still not right after the next start."_s,
             result.NotPutBack.join(u", "_s)}};
}

StaleStagingReport RemoveStaleStagingFolders(int swapWaitMs)
{
    // Left by a run that was killed while it created a list, or whose swap could not finish. A
    // running copy holds its list folder from before its staging folder is made to the end of its
    // swap: such a folder is left as it stands, but a swap already decided (its note written) is
    // waited for a while, so that the lists read next are whole. The arcade systems share one
    // list folder, each staging folder of which is dealt with once.
    StaleStagingReport report;
    QStringList folders;
    for (int system = 1; system < ArcadeSystemCount; ++system) {
        const QString folder = GamesListFolder(0, system);
        if (!folders.contains(folder))
            folders += folder;
    }
    const auto foldersNamed = [](const QString &folder, const char *prefix) {
        // Another user's folder of such a name (where others may write) is none of the program's.
        return OwnFolderEntries(folder, {QString::fromLatin1(prefix) + QLatin1Char('*')},
                                QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    };
    const auto stagingFolders = [&foldersNamed](const QString &folder) { return foldersNamed(folder, StagingFolderPrefix); };
    const auto swapDecided = [&stagingFolders](const QString &folder) {
        const QStringList names = stagingFolders(folder);
        return std::any_of(names.begin(), names.end(),
                           [&folder](const QString &name) { return QFileInfo::exists(ListSwapNoteFile(folder + name + u'/')); });
    };
    for (const QString &folder : folders) {
        FolderInUseLock inUse(folder);
        if (inUse.GetState() == FolderInUseLock::State::HeldElsewhere && swapWaitMs > 0 && swapDecided(folder)) {
            QElapsedTimer waited;
            waited.start();
            while (inUse.TryAgain() == FolderInUseLock::State::HeldElsewhere && waited.elapsed() < swapWaitMs
                   && swapDecided(folder))
                QThread::msleep(50);
        }
        if (inUse.GetState() == FolderInUseLock::State::Unavailable && QFileInfo(folder).isDir()) {
            // A lock that cannot be had (a network file system without a lock manager) is no proof
            // that nobody holds the folder: a running copy's staging folder may be there.
            if (!stagingFolders(folder).isEmpty() || !foldersNamed(folder, DiscardedFolderPrefix).isEmpty())
                report.Messages += {ListCreationMessage::Warning, u"Create Games List"_s,
                                    u"Games list folder cannot be locked."_s,
                                    u"The games list folder %1 cannot be locked, so the program cannot tell whether "
                                    u"another running copy is creating a games list there: what an unfinished games "
                                    u"list creation left there stays until the folder can be locked."_s,
                                    QDir::cleanPath(folder)};
            continue;
        }
        if (inUse.GetState() == FolderInUseLock::State::HeldElsewhere) {
            // Still under way after the wait: what is read now may hold files of both lists.
            if (swapWaitMs > 0)
                for (const QString &name : stagingFolders(folder))
                    if (const int system = StagedSystem(name); system != 0 && QFileInfo::exists(ListSwapNoteFile(folder + name + u'/')))
                        report.Messages += {ListCreationMessage::Warning, u"Create Games List ["_s + ArcadeSystemTitle(system) + u']',
                                            u"Games list being replaced."_s,
                                            u"Another running copy of the program is putting a new games list in place in %1: "
                                            u"the games list read now may be incomplete until it has finished. Start the "
                                            u"program again then."_s,
                                            QDir::cleanPath(folder)};
            continue;
        }
        for (const QString &name : foldersNamed(folder, DiscardedFolderPrefix))
            report.Handled += RemoveFolderUnderLinkRule(folder + name) ? 1 : 0;
        for (const QString &name : stagingFolders(folder)) {
            const int system = StagedSystem(name);
            const ListSwapResult result = SwapInStagedList(folder + name + u'/', folder, system);
            report.Handled += result.Outcome == ListSwapOutcome::Finished || result.Outcome == ListSwapOutcome::Dropped
                              || result.Outcome == ListSwapOutcome::Removed;
            if (system != 0)
                report.Messages += ListSwapMessages(system, result, true);
        }
        // Outputs that earlier versions had the emulator write beside the list.
        for (int system = 1; system < ArcadeSystemCount; ++system) {
            if (GamesListFolder(0, system) != folder)
                continue;
            const QString key = ArcadeSystemKey(system, true);
            // Only those that are there: a refused removal of a file that never was is no news to tell.
            for (const QString &output : {key + u"_listxml.xml"_s, key + u"_listinfo.txt"_s, key + u"_listdetails.txt"_s})
                if (const QFileInfo file(folder + output); file.exists() || file.isSymLink())
                    report.Handled += RemoveFileUnderLinkRule(folder + output).ok ? 1 : 0;
        }
    }
    return report;
}
