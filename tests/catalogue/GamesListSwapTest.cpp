#include "core/DataPaths.h"
#include "core/Globals.h"
#include "catalogue/GamesListSwap.h"
#include "core/AtomicFileWriter.h"
#include "core/LinkRuleOperations.h"
#include "platform/RegularFiles.h"
#include "platform/SingleInstanceLock.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a new list does with the software lists of the old one (made with software lists): leaves
// them as they are, takes them all away with their requirements file (a list made with the
// software lists turned off), or makes some anew and takes the rest away (Overwrite Mode).
enum class SoftwareListChange { Kept, TakenAway, MadeAnew };

// A program folder whose arcade games folder holds an old MAME list and, staged beside it, a new
// one with its note, as list creation leaves them just before the swap; and files of other lists
// and of no list, which no swap may touch. The software-list games folder holds the old list's
// software lists.
class StagedSwap {
public:
    explicit StagedSwap(SoftwareListChange change = SoftwareListChange::Kept) : scope(dir.path() + QLatin1Char('/')), change(change)
    {
        games = GamesListFolder(0, 1);
        softwareLists = GamesListFolder(1, 1);
        staging = games + QStringLiteral(".creating_mame/");
        for (const char *name : OldFiles)
            WriteFile(games + name, QByteArray("old ") + name);
        for (const char *name : Others)
            WriteFile(games + name, QByteArray("other ") + name);
        WriteFile(games + Requirements, QByteArray("old ") + Requirements);
        for (const char *name : OldSoftwareListFiles)
            WriteFile(softwareLists + name, QByteArray("old ") + name);
        WriteFile(softwareLists + NotASoftwareList, "other");
        ListSwapPlan plan;
        for (const char *name : NewFiles) {
            WriteFile(staging + name, QByteArray("new ") + name);
            plan.NewFiles += QLatin1String(name);
        }
        if (change == SoftwareListChange::TakenAway) {
            plan.RemovedFiles += QLatin1String(Requirements);
            plan.RemovedSoftwareLists = {QStringLiteral("a2600"), QStringLiteral("nes"), QStringLiteral("c64_cass")};
        } else if (change == SoftwareListChange::MadeAnew) {
            WriteFile(staging + Requirements, QByteArray("new ") + Requirements);
            plan.NewFiles += QLatin1String(Requirements);
            for (const char *name : NewSoftwareListFiles) {
                WriteFile(StagedSoftwareListFolder(staging) + name, QByteArray("new ") + name);
                plan.NewSoftwareListFiles += QLatin1String(name);
            }
            plan.RemovedSoftwareLists += QStringLiteral("c64_cass");
        }
        // An emulator output still in the staging folder is not part of the list.
        WriteFile(staging + QStringLiteral("mame_listxml.xml"), "<mame>");
        // The note as list creation writes it; written to disk once, then copied (the write syncs).
        static QByteArray notes[3];
        QByteArray &note = notes[int(change)];
        if (note.isEmpty()) {
            EXPECT_TRUE(WriteListSwapNote(staging, plan));
            note = ReadFile(staging + QStringLiteral(".swap"));
        }
        WriteFile(staging + QStringLiteral(".swap"), note);
    }

    // A target of the new list that cannot be replaced: a folder with a file inside stands in its
    // place (and the old file, if any, is gone).
    // A name with "softlist/" before it is one of the software-list games folder.
    void Block(const QString &name)
    {
        QFile::remove(Path(name));
        WriteFile(Path(name) + QStringLiteral("/in the way"), "x");
        blocked = name;
    }
    void Unblock()
    {
        QDir(Path(blocked)).removeRecursively();
        blocked.clear();
    }
    QString Path(const QString &name) const
    {
        return name.startsWith(QLatin1String("softlist/")) ? softwareLists + name.mid(9) : games + name;
    }

    // Every entry of the list folder with its content ("<folder>" for a folder), the staging
    // folder left out, and of the software-list games folder ("softlist/" before the name):
    // leftovers of a swap show up here.
    QMap<QString, QByteArray> Folder() const
    {
        QMap<QString, QByteArray> entries;
        for (const QFileInfo &info : QDir(games).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            if (info.fileName() != QLatin1String(".creating_mame"))
                entries.insert(info.fileName(), info.isDir() ? QByteArray("<folder>") : ReadFile(info.filePath()));
        for (const QFileInfo &info : QDir(softwareLists).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            entries.insert(QStringLiteral("softlist/") + info.fileName(), info.isDir() ? QByteArray("<folder>") : ReadFile(info.filePath()));
        return entries;
    }
    QMap<QString, QByteArray> OldList() const
    {
        QMap<QString, QByteArray> entries = Expected(OldFiles, "old ");
        entries.insert(QLatin1String(Requirements), QByteArray("old ") + Requirements);
        for (const char *name : OldSoftwareListFiles)
            entries.insert(QStringLiteral("softlist/") + name, QByteArray("old ") + name);
        return WithBlocked(entries);
    }
    QMap<QString, QByteArray> NewList() const
    {
        QMap<QString, QByteArray> entries = Expected(NewFiles, "new ");
        if (change == SoftwareListChange::Kept) {
            entries.insert(QLatin1String(Requirements), QByteArray("old ") + Requirements);
            for (const char *name : OldSoftwareListFiles)
                entries.insert(QStringLiteral("softlist/") + name, QByteArray("old ") + name);
        } else if (change == SoftwareListChange::MadeAnew) {
            entries.insert(QLatin1String(Requirements), QByteArray("new ") + Requirements);
            for (const char *name : NewSoftwareListFiles)
                entries.insert(QStringLiteral("softlist/") + name, QByteArray("new ") + name);
        }
        return WithBlocked(entries);
    }
    bool StagingKept() const { return QFileInfo::exists(staging + QStringLiteral(".swap")); }

    // The old list: files the new one replaces, files it has no counterpart for (a multi-cartridge
    // list among them) and the last scan's missing files.
    static constexpr const char *OldFiles[] = {"mame.zv",        "mame.zvrom",         "mame.zvstatus",
                                               "mame.zvsamples", "mame.miss",          "mame_crc32collision.txt",
                                               "mame_listslots.txt", "mame_multicart_neogeo.ini", "mame_multicart_stv.ini"};
    static constexpr const char *NewFiles[] = {"mame.zv",           "mame.zvrom",         "mame.zvstatus",
                                               "mame_biossets.ini", "mame_maincpu.ini",   "mame_listslots.txt",
                                               "mame_listmedia.txt", "mame_multicart_neogeo.ini"};
    // Another system's list, the audit's own file and a file of no list.
    static constexpr const char *Others[] = {"hbmame.zv", "hbmame_multicart_stv.ini", "daphne.zv", "mame_romsnodump.txt",
                                             "readme.txt"};
    // The software lists' requirements, which a new list without its own leaves to them.
    static constexpr const char *Requirements = "mame.zvsoftlistreq";
    // The old list's software lists (one with the last scan's missing list) and a file of none.
    static constexpr const char *OldSoftwareListFiles[] = {"a2600.zv", "a2600.zvrom", "nes.zv", "nes.miss", "c64_cass.zv"};
    static constexpr const char *NotASoftwareList = "readme.txt";
    // Made anew: "a2600" without its ROM list now, "nes" with one, "gbcolor" new; "c64_cass" is
    // no longer made.
    static constexpr const char *NewSoftwareListFiles[] = {"a2600.zv", "nes.zv", "nes.zvrom", "gbcolor.zv"};

    QTemporaryDir dir;
    ProgramFolderScope scope;
    SoftwareListChange change;
    QString games, softwareLists, staging, blocked;

private:
    template <size_t N>
    QMap<QString, QByteArray> Expected(const char *const (&names)[N], const char *prefix) const
    {
        QMap<QString, QByteArray> entries;
        for (const char *name : names)
            entries.insert(QLatin1String(name), QByteArray(prefix) + name);
        for (const char *name : Others)
            entries.insert(QLatin1String(name), QByteArray("other ") + name);
        entries.insert(QStringLiteral("softlist/") + NotASoftwareList, "other");
        return entries;
    }
    QMap<QString, QByteArray> WithBlocked(QMap<QString, QByteArray> entries) const
    {
        if (!blocked.isEmpty())
            entries.insert(blocked, "<folder>");
        return entries;
    }
};

const char *ChangeName(SoftwareListChange change)
{
    switch (change) {
    case SoftwareListChange::Kept:
        return "software lists kept";
    case SoftwareListChange::TakenAway:
        return "software lists taken away";
    case SoftwareListChange::MadeAnew:
        return "software lists made anew";
    }
    return "";
}

constexpr SoftwareListChange AllChanges[] = {SoftwareListChange::Kept, SoftwareListChange::TakenAway,
                                             SoftwareListChange::MadeAnew};

std::string Show(const QMap<QString, QByteArray> &entries)
{
    std::string text;
    for (auto it = entries.begin(); it != entries.end(); ++it)
        text += it.key().toStdString() + "=" + it.value().toStdString() + "; ";
    return text;
}

QString Texts(const QList<ListCreationMessage> &messages)
{
    QStringList texts;
    for (const ListCreationMessage &m : messages)
        texts += m.FullText();
    return texts.join(u'\n');
}

// Every file and folder under `folder` with its content ("<folder>" for a folder), hidden ones
// and the staging folders included.
QMap<QString, QByteArray> Everything(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        entries.insert(QDir(folder).relativeFilePath(info.filePath()), info.isDir() ? QByteArray("<folder>") : ReadFile(info.filePath()));
    }
    return entries;
}

}   // namespace

// A kill at any point of the swap (k changes made), and again at any point of the next start's
// try (j changes), leaves what the start after finishes: the new list whole, the multi-cartridge
// lists, the software lists and their requirements file included, and nothing of the old one or
// of the swap beside it.
TEST(GamesListSwap, AKillAtAnyPointIsFinishedByTheNextStart)
{
    for (const SoftwareListChange change : AllChanges) {
        int points = 0;
        for (int k = 0;; ++k) {
            bool ended = false;
            for (int j = 0;; ++j) {
                StagedSwap s(change);
                const ListSwapResult first = SwapInStagedList(s.staging, s.games, 1, k);
                if (first.Outcome != ListSwapOutcome::Stopped) {
                    EXPECT_EQ(first.Outcome, ListSwapOutcome::Finished) << ChangeName(change);
                    EXPECT_EQ(s.Folder(), s.NewList()) << ChangeName(change) << ": " << Show(s.Folder());
                    ended = true;
                    break;
                }
                // The next start is cut short at every point too where the software lists change
                // (the same steps as the list's own, so once is enough).
                const int nextCut = change == SoftwareListChange::TakenAway ? -1 : j;
                const ListSwapResult second = SwapInStagedList(s.staging, s.games, 1, nextCut);
                const StaleStagingReport third = RemoveStaleStagingFolders();
                const std::string where = std::string(ChangeName(change)) + ", killed after " + std::to_string(k) + " and "
                                          + std::to_string(nextCut) + " changes";
                EXPECT_EQ(s.Folder(), s.NewList()) << where << ": " << Show(s.Folder());
                EXPECT_TRUE(third.Messages.isEmpty()) << where << ": " << Texts(third.Messages).toStdString();
                EXPECT_FALSE(s.StagingKept()) << where;
                ++points;
                if (second.Outcome != ListSwapOutcome::Stopped)
                    break;
            }
            if (ended)
                break;
        }
        EXPECT_GT(points, change == SoftwareListChange::TakenAway ? 20 : 100)
            << ChangeName(change) << ": every file's moves are points of their own";
    }
}

// A run killed before its list was complete (no note) leaves the old list as it was, without a
// word; one killed as its staging folder was being removed leaves only that folder to remove.
TEST(GamesListSwap, KilledBeforeOrAfterTheSwapTheListIsWhole)
{
    {
        StagedSwap s;
        QFile::remove(s.staging + QStringLiteral(".swap"));
        const StaleStagingReport report = RemoveStaleStagingFolders();
        EXPECT_EQ(s.Folder(), s.OldList()) << Show(s.Folder());
        EXPECT_TRUE(report.Messages.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(s.staging));
    }
    StagedSwap s;
    ASSERT_EQ(SwapInStagedList(s.staging, s.games, 1).Outcome, ListSwapOutcome::Finished);
    WriteFile(s.games + QStringLiteral(".discarded_mame/.replaced/mame.zv"), "old mame.zv");
    WriteFile(s.games + QStringLiteral(".discarded_mame/.swap"), "+mame.zv\r\n");
    const StaleStagingReport report = RemoveStaleStagingFolders();
    EXPECT_EQ(s.Folder(), s.NewList()) << Show(s.Folder());
    EXPECT_TRUE(report.Messages.isEmpty());
}

// The start's clean-up of a list folder that another user's link stands for (as root, in a
// program folder anyone may write to) removes nothing through it, and tells the user only of the
// files that are really there: not of every output that earlier versions may have left.
TEST(GamesListSwap, TheStartTellsOfNoRefusedRemovalOfAFileThatIsNotThere)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make another user's link";
    QTemporaryDir dir, roots;
    ASSERT_TRUE(dir.isValid() && roots.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 01777), 0);
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    const QString link = dir.path() + QStringLiteral("/arcade");
    ASSERT_TRUE(QFile::link(roots.path(), link));
    ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
    TakeUntoldRefusedLinkWrites();
    const QString kept = roots.path() + QStringLiteral("/games/mame_listxml.xml");
    WriteFile(kept, "root's own");
    RemoveStaleStagingFolders();
    // The folder's listing is told as a folder not read, and with it everything behind the link:
    // the one output that is there (not written) counts as told with it; none that is not there is.
    const QList<RefusedLinkWrite> told = TakeUntoldRefusedLinkWrites();
    ASSERT_EQ(told.size(), 1) << "the link, once";
    EXPECT_EQ(told[0].File, QDir::cleanPath(GamesListFolder(0, 1)));
    EXPECT_TRUE(told[0].Read);
    EXPECT_TRUE(told[0].Written) << "the output there was not removed";
    EXPECT_FALSE(RefusedLinkWriteReason(GamesListFolder(0, 1) + QStringLiteral("mame_listxml.xml")).isEmpty());
    for (const char *absent : {"mame_listinfo.txt", "mame_listdetails.txt"})
        EXPECT_TRUE(RefusedLinkWriteReason(GamesListFolder(0, 1) + QLatin1String(absent)).isEmpty())
            << absent << ": no removal of it was tried";
    EXPECT_TRUE(QFileInfo::exists(kept)) << "nothing is removed through the link";
}

// A file that cannot be replaced, wherever it comes in the swap, puts back every file already
// moved: the old list is whole and the new one waits staged. A kill anywhere in that swap or in
// putting things back leaves what each later start deals with the same way, saying so each time,
// until the obstacle is gone and a start puts the new list in place.
TEST(GamesListSwap, AFailedRenameLeavesTheOldListWholeUntilALaterStartFinishes)
{
    for (const SoftwareListChange change : AllChanges) {
        // Every file of the list where the software lists stay; where they change, the first and
        // the last file of the list, and each kind of software-list file.
        QStringList names;
        for (const char *name : StagedSwap::NewFiles)
            names += QLatin1String(name);
        if (change != SoftwareListChange::Kept)
            names = QStringList{names.first(), names.last()};
        if (change == SoftwareListChange::MadeAnew)
            names << StagedSwap::Requirements << QStringLiteral("softlist/a2600.zv") << QStringLiteral("softlist/nes.zvrom");
        for (const QString &name : std::as_const(names)) {
            for (int k = 0;; ++k) {
                StagedSwap s(change);
                s.Block(name);
                const std::string where = std::string(ChangeName(change)) + ", " + name.toStdString() + " blocked, killed after "
                                          + std::to_string(k) + " changes";
                const ListSwapResult first = SwapInStagedList(s.staging, s.games, 1, k);
                if (first.Outcome != ListSwapOutcome::Stopped) {
                    EXPECT_EQ(first.Outcome, ListSwapOutcome::RolledBack) << where;
                    EXPECT_EQ(first.Blocked, s.Path(name)) << where;
                    const QString text = Texts(ListSwapMessages(1, first, false));
                    EXPECT_TRUE(text.contains(s.Path(name) + " could not be replaced: the games list stays as it was."))
                        << text.toStdString();
                }
                const StaleStagingReport next = RemoveStaleStagingFolders();
                EXPECT_EQ(s.Folder(), s.OldList()) << where << ": " << Show(s.Folder());
                ASSERT_EQ(next.Messages.size(), 1) << where << ": one try per start, one message";
                EXPECT_TRUE(next.Messages[0].FullText().contains(s.Path(name) + " could not be replaced"))
                    << next.Messages[0].FullText().toStdString();
                EXPECT_TRUE(s.StagingKept()) << where;

                s.Unblock();
                const StaleStagingReport later = RemoveStaleStagingFolders();
                EXPECT_EQ(s.Folder(), s.NewList()) << where << ": " << Show(s.Folder());
                EXPECT_TRUE(later.Messages.isEmpty()) << where;
                if (first.Outcome != ListSwapOutcome::Stopped)
                    break;
            }
        }
    }
}

// An old file of the list whose read failed in this run (an input/output error: the last scan's
// verdicts, a record, the software lists' requirements) is no more replaced by a swap than by a
// save: the old list stays whole and the new one waits staged, the swap naming the file.
TEST(GamesListSwap, AnOldFileNotReadIsNotReplaced)
{
    const struct {
        SoftwareListChange change;
        const char *name;
    } rows[] = {
        {SoftwareListChange::Kept, "mame.zvstatus"},            // replaced by the new one
        {SoftwareListChange::Kept, "mame.miss"},                // one the new list lacks
        {SoftwareListChange::TakenAway, StagedSwap::Requirements},
        {SoftwareListChange::MadeAnew, "softlist/a2600.zv"},
        {SoftwareListChange::MadeAnew, "softlist/nes.miss"},
    };
    for (const auto &row : rows) {
        StagedSwap s(row.change);
        const std::string where = std::string(ChangeName(row.change)) + ", " + row.name + " not read";
        const QString old = s.Path(QLatin1String(row.name));
        {
            const FileReadFailsForTests failing(old);
            EXPECT_FALSE(ReadOwnFile(old).Data) << where;
        }
        const ListSwapResult swapped = SwapInStagedList(s.staging, s.games, 1);
        EXPECT_EQ(swapped.Outcome, ListSwapOutcome::RolledBack) << where;
        EXPECT_EQ(swapped.Blocked, old) << where;
        EXPECT_EQ(s.Folder(), s.OldList()) << where << ": " << Show(s.Folder());
        EXPECT_TRUE(s.StagingKept()) << where;
    }
}

// A note the swap cannot trust (of another form, naming a file that is missing, a file of no list
// or of another list, or leaving out a staged file) never breaks all or nothing: whether it was
// damaged before the swap began or after a kill cut the swap short, the next start puts back
// every old file and removes the staged list, tells the user to create it again, and touches no
// file that is not the list's own. A target that cannot be replaced changes nothing of that.
TEST(GamesListSwap, ADamagedNoteLeavesTheOldListWholeAndSaysToCreateItAgain)
{
    const auto validNote = [](SoftwareListChange change) {
        const StagedSwap s(change);
        return ReadFile(s.staging + QStringLiteral(".swap"));
    };
    const QByteArray valid = validNote(SoftwareListChange::Kept);
    const QByteArray anew = validNote(SoftwareListChange::MadeAnew);
    ASSERT_TRUE(anew.contains("\r\n+softlist/nes.zvrom\r\n") && anew.contains("\r\n-softlist/c64_cass\r\n")) << anew.toStdString();
    const struct {
        const char *what;
        QByteArray note;
        const char *blocked;
        SoftwareListChange change = SoftwareListChange::Kept;
    } cases[] = {
        {"a line of an older form naming a staged file", valid + "mame.zv\r\n", nullptr},
        {"a line of an older form naming a staged file, and a target that cannot be replaced", "mame.zv\r\n" + valid,
         "mame.zvstatus"},
        {"a removal of a staged file", valid + "-mame.zvrom\r\n", "mame_listmedia.txt"},
        {"a missing file", valid + "+mame_ramsize.ini\r\n", nullptr},
        {"another list's file", valid + "+daphne.zv\r\n", nullptr},
        {"a file of no list", valid + "+readme.txt\r\n", nullptr},
        {"a path out of the folder", valid + "+../Zorvane.ini\r\n", nullptr},
        {"a name twice", valid + "+mame.zv\r\n", nullptr},
        {"a staged file left out", QByteArray(valid).replace("+mame.zvrom\r\n", ""), nullptr},
        {"nothing", "", nullptr},
        {"bytes of no text", QByteArray("+mame.zv\0\xff\xfe", 11), nullptr},
        {"a software list both made and taken away", anew + "-softlist/nes\r\n", nullptr, SoftwareListChange::MadeAnew},
        {"a missing software-list file", anew + "+softlist/vectrex.zv\r\n", nullptr, SoftwareListChange::MadeAnew},
        {"a software-list file of no list", anew + "+softlist/readme.txt\r\n", nullptr, SoftwareListChange::MadeAnew},
        {"a software-list path out of its folder", anew + "+softlist/../mame.zv\r\n", nullptr, SoftwareListChange::MadeAnew},
        {"a software list taken away by a path", anew + "-softlist/..\r\n", "softlist/a2600.zv", SoftwareListChange::MadeAnew},
        {"a staged software-list file left out", QByteArray(anew).replace("+softlist/nes.zvrom\r\n", ""), nullptr,
         SoftwareListChange::MadeAnew},
    };
    for (const auto &c : cases) {
        for (int k = 0;; ++k) {
            StagedSwap s(c.change);
            WriteFile(s.games + QStringLiteral("../Zorvane.ini"), "mine");
            if (c.blocked)
                s.Block(QLatin1String(c.blocked));
            const std::string where = std::string(c.what) + ", damaged after " + std::to_string(k) + " changes";
            const ListSwapResult first = SwapInStagedList(s.staging, s.games, 1, k);
            if (!s.StagingKept())
                break;   // the swap had ended: no note left to damage
            WriteFile(s.staging + QStringLiteral(".swap"), c.note);
            const StaleStagingReport next = RemoveStaleStagingFolders();
            EXPECT_EQ(s.Folder(), s.OldList()) << where << ": " << Show(s.Folder());
            EXPECT_EQ(ReadFile(s.games + QStringLiteral("../Zorvane.ini")), "mine") << where;
            EXPECT_FALSE(QFileInfo::exists(s.staging)) << where;
            ASSERT_EQ(next.Messages.size(), 1) << where;
            EXPECT_TRUE(next.Messages[0].FullText().contains("was not complete and was removed: the games list stays as "
                                                             "it was. Create the games list again."))
                << where << ": " << next.Messages[0].FullText().toStdString();
            EXPECT_TRUE(RemoveStaleStagingFolders().Messages.isEmpty()) << where << ": said once";
            if (first.Outcome != ListSwapOutcome::Stopped)
                break;
        }
    }
}

// What cannot be put back is named, the note stays, and a later start that can goes on from there.
TEST(GamesListSwap, FilesThatCannotBePutBackAreNamedAndALaterStartEndsTheMix)
{
    StagedSwap s;
    s.Block(QStringLiteral("mame_listmedia.txt"));
    // Killed once the first old files the new list lacks were moved aside; then a folder takes the
    // place of one of them, so it cannot return when the next start finds the blocked file.
    ASSERT_EQ(SwapInStagedList(s.staging, s.games, 1, 6).Outcome, ListSwapOutcome::Stopped);
    ASSERT_TRUE(QFileInfo::exists(s.staging + QStringLiteral(".replaced/mame.zvsamples")));
    WriteFile(s.games + QStringLiteral("mame.zvsamples/in the way"), "x");
    const StaleStagingReport next = RemoveStaleStagingFolders();
    ASSERT_EQ(next.Messages.size(), 1);
    const QString text = next.Messages[0].FullText();
    EXPECT_TRUE(text.contains("File " + s.games + "mame_listmedia.txt could not be replaced, and these files could not be "
                              "put back: " + s.games + "mame.zvsamples."))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Create the games list again")) << text.toStdString();
    EXPECT_TRUE(s.StagingKept());
    QMap<QString, QByteArray> expected = s.OldList();
    expected.insert(QStringLiteral("mame.zvsamples"), "<folder>");
    EXPECT_EQ(s.Folder(), expected) << "every other old file is back: " << Show(s.Folder());

    s.Unblock();
    QDir(s.games + QStringLiteral("mame.zvsamples")).removeRecursively();
    EXPECT_TRUE(RemoveStaleStagingFolders().Messages.isEmpty());
    EXPECT_EQ(s.Folder(), s.NewList()) << Show(s.Folder());
}

// Two copies on one program folder. The first holds the list folder while it creates its list; a
// start of the second at any of its steps (the staging folder still being filled, the note
// written, the swap part way) leaves all of it as it stands, and the first ends with its new
// list whole. Had the first been killed there, the same start finishes the list or removes it.
TEST(GamesListSwap, AStartLeavesWhatARunningCopyHolds)
{
    const struct {
        const char *step;
        int cut;   // the swap stopped after that many changes; -1 no note yet, 0 none made
    } steps[] = {
        {"the staging folder being filled", -1},
        {"the note written", 0},
        {"the swap cut after 1 change", 1},
        {"the swap cut after 5 changes", 5},
        {"the swap cut after 12 changes", 12},
    };
    for (const SoftwareListChange change : {SoftwareListChange::Kept, SoftwareListChange::MadeAnew})
        for (const auto &step : steps)
            for (const bool running : {true, false}) {
                const std::string where = std::string(ChangeName(change)) + ", " + step.step + ", the first copy "
                                          + (running ? "running" : "killed");
                StagedSwap s(change);
                auto first = std::make_unique<FolderInUseLock>(s.games);
                ASSERT_EQ(first->GetState(), FolderInUseLock::State::Held);
                const QByteArray note = ReadFile(s.staging + QStringLiteral(".swap"));
                if (step.cut < 0) {
                    QFile::remove(s.staging + QStringLiteral(".swap"));
                } else if (step.cut > 0) {
                    ASSERT_EQ(SwapInStagedList(s.staging, s.games, 1, step.cut).Outcome, ListSwapOutcome::Stopped) << where;
                }
                if (!running)
                    first.reset();
                const QMap<QString, QByteArray> before = Everything(ProgramFolder + QStringLiteral("arcade/"));

                const StaleStagingReport second = RemoveStaleStagingFolders();
                EXPECT_TRUE(second.Messages.isEmpty()) << where << ": " << Texts(second.Messages).toStdString();
                if (!running) {
                    EXPECT_EQ(s.Folder(), step.cut < 0 ? s.OldList() : s.NewList()) << where << ": " << Show(s.Folder());
                    EXPECT_FALSE(QFileInfo::exists(s.staging)) << where;
                    continue;
                }
                EXPECT_EQ(second.Handled, 0) << where;
                const QMap<QString, QByteArray> after = Everything(ProgramFolder + QStringLiteral("arcade/"));
                EXPECT_TRUE(after == before) << where << ": nothing touched, but " << Show(after);
                // The first copy carries on to its end.
                if (step.cut < 0)
                    WriteFile(s.staging + QStringLiteral(".swap"), note);
                EXPECT_EQ(SwapInStagedList(s.staging, s.games, 1).Outcome, ListSwapOutcome::Finished) << where;
                EXPECT_EQ(s.Folder(), s.NewList()) << where << ": " << Show(s.Folder());
                first.reset();
                EXPECT_EQ(RemoveStaleStagingFolders().Handled, 0) << where << ": nothing left behind";
            }
}

// A start that finds another copy's swap decided (its note written, only renames left) waits,
// within its limit, for that swap to end: the lists it reads next are the new list whole, never
// a mix of the two.
TEST(GamesListSwap, AStartWaitsForASwapUnderWay)
{
    StagedSwap s(SoftwareListChange::MadeAnew);
    std::promise<void> held;
    std::thread first([&s, &held] {
        FolderInUseLock lock(s.games);
        held.set_value();
        EXPECT_EQ(SwapInStagedList(s.staging, s.games, 1).Outcome, ListSwapOutcome::Finished);
    });
    held.get_future().wait();
    const StaleStagingReport second = RemoveStaleStagingFolders(600000);
    QMap<QString, QByteArray> seen = s.Folder();
    first.join();
    seen.remove(QStringLiteral(".discarded_mame"));   // the first copy may still be removing it
    EXPECT_EQ(seen, s.NewList()) << Show(seen);
    EXPECT_TRUE(second.Messages.isEmpty());

    // A swap still under way when the wait ends is left alone, and the start says that the lists
    // it reads may be incomplete.
    StagedSwap t(SoftwareListChange::MadeAnew);
    FolderInUseLock hold(t.games);
    ASSERT_EQ(SwapInStagedList(t.staging, t.games, 1, 5).Outcome, ListSwapOutcome::Stopped);
    const QMap<QString, QByteArray> before = Everything(ProgramFolder + QStringLiteral("arcade/"));
    const StaleStagingReport late = RemoveStaleStagingFolders(100);
    EXPECT_TRUE(Everything(ProgramFolder + QStringLiteral("arcade/")) == before) << "nothing touched";
    ASSERT_EQ(late.Messages.size(), 1);
    EXPECT_EQ(late.Messages[0].Icon, ListCreationMessage::Warning);
    EXPECT_TRUE(late.Messages[0].FullText().contains("putting a new games list in place in " + QDir::cleanPath(t.games)))
        << late.Messages[0].FullText().toStdString();
    EXPECT_TRUE(RemoveStaleStagingFolders().Messages.isEmpty()) << "a start that does not wait says nothing";
}
