#include "core/DataPaths.h"
#include "core/Globals.h"
#include "catalogue/GamesListSwap.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

// A program folder whose arcade games folder holds an old MAME list and, staged beside it, a new
// one with its note, as list creation leaves them just before the swap; and files of other lists
// and of no list, which no swap may touch.
class StagedSwap {
public:
    StagedSwap() : scope(dir.path() + QLatin1Char('/'))
    {
        games = GamesListFolder(0, 1);
        staging = games + QStringLiteral(".creating_mame/");
        for (const char *name : OldFiles)
            WriteFile(games + name, QByteArray("old ") + name);
        for (const char *name : Others)
            WriteFile(games + name, QByteArray("other ") + name);
        QStringList made;
        for (const char *name : NewFiles) {
            WriteFile(staging + name, QByteArray("new ") + name);
            made += QLatin1String(name);
        }
        // An emulator output still in the staging folder is not part of the list.
        WriteFile(staging + QStringLiteral("mame_listxml.xml"), "<mame>");
        // The note as list creation writes it; written to disk once, then copied (the write syncs).
        static QByteArray note;
        if (note.isEmpty()) {
            EXPECT_TRUE(WriteListSwapNote(staging, made));
            note = ReadFile(staging + QStringLiteral(".swap"));
        }
        WriteFile(staging + QStringLiteral(".swap"), note);
    }

    // A target of the new list that cannot be replaced: a folder with a file inside stands in its
    // place (and the old file, if any, is gone).
    void Block(const QString &name)
    {
        QFile::remove(games + name);
        WriteFile(games + name + QStringLiteral("/in the way"), "x");
        blocked = name;
    }
    void Unblock()
    {
        QDir(games + blocked).removeRecursively();
        blocked.clear();
    }

    // Every entry of the list folder with its content ("<folder>" for a folder), the staging
    // folder left out: leftovers of a swap show up here.
    QMap<QString, QByteArray> Folder() const
    {
        QMap<QString, QByteArray> entries;
        for (const QFileInfo &info : QDir(games).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            if (info.fileName() != QLatin1String(".creating_mame"))
                entries.insert(info.fileName(), info.isDir() ? QByteArray("<folder>") : ReadFile(info.filePath()));
        return entries;
    }
    QMap<QString, QByteArray> OldList() const { return Expected(OldFiles, "old "); }
    QMap<QString, QByteArray> NewList() const { return Expected(NewFiles, "new "); }
    bool StagingKept() const { return QFileInfo::exists(staging + QStringLiteral(".swap")); }

    // The old list: files the new one replaces, files it has no counterpart for (a multi-cartridge
    // list among them) and the last scan's missing files.
    static constexpr const char *OldFiles[] = {"mame.zv",        "mame.zvrom",         "mame.zvstatus",
                                               "mame.zvsamples", "mame.miss",          "mame_crc32collision.txt",
                                               "mame_listslots.txt", "mame_multicart_neogeo.ini", "mame_multicart_stv.ini"};
    static constexpr const char *NewFiles[] = {"mame.zv",           "mame.zvrom",         "mame.zvstatus",
                                               "mame_biossets.ini", "mame_maincpu.ini",   "mame_listslots.txt",
                                               "mame_listmedia.txt", "mame_multicart_neogeo.ini"};
    // Another system's list, the audit's own file, and the software lists' requirements, which a
    // new list without its own leaves to them.
    static constexpr const char *Others[] = {"hbmame.zv", "hbmame_multicart_stv.ini", "daphne.zv", "mame_romsnodump.txt",
                                             "mame.zvsoftlistreq", "readme.txt"};

    QTemporaryDir dir;
    ProgramFolderScope scope;
    QString games, staging, blocked;

private:
    template <size_t N>
    QMap<QString, QByteArray> Expected(const char *const (&names)[N], const char *prefix) const
    {
        QMap<QString, QByteArray> entries;
        for (const char *name : names)
            entries.insert(QLatin1String(name), QByteArray(prefix) + name);
        for (const char *name : Others)
            entries.insert(QLatin1String(name), QByteArray("other ") + name);
        if (!blocked.isEmpty())
            entries.insert(blocked, "<folder>");
        return entries;
    }
};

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

}   // namespace

// A kill at any point of the swap (k changes made), and again at any point of the next start's
// try (j changes), leaves what the start after finishes: the new list whole, the multi-cartridge
// lists included, and nothing of the old one or of the swap beside it.
TEST(GamesListSwap, AKillAtAnyPointIsFinishedByTheNextStart)
{
    int points = 0;
    for (int k = 0;; ++k) {
        bool ended = false;
        for (int j = 0;; ++j) {
            StagedSwap s;
            const ListSwapResult first = SwapInStagedList(s.staging, s.games, 1, k);
            if (first.Outcome != ListSwapOutcome::Stopped) {
                EXPECT_EQ(first.Outcome, ListSwapOutcome::Finished);
                EXPECT_EQ(s.Folder(), s.NewList()) << Show(s.Folder());
                ended = true;
                break;
            }
            const ListSwapResult second = SwapInStagedList(s.staging, s.games, 1, j);
            const StaleStagingReport third = RemoveStaleStagingFolders();
            const std::string where = "killed after " + std::to_string(k) + " and " + std::to_string(j) + " changes";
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
    EXPECT_GT(points, 100) << "every file's moves are points of their own";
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

// A file that cannot be replaced, wherever it comes in the swap, puts back every file already
// moved: the old list is whole and the new one waits staged. A kill anywhere in that swap or in
// putting things back leaves what each later start deals with the same way, saying so each time,
// until the obstacle is gone and a start puts the new list in place.
TEST(GamesListSwap, AFailedRenameLeavesTheOldListWholeUntilALaterStartFinishes)
{
    for (const char *name : StagedSwap::NewFiles) {
        for (int k = 0;; ++k) {
            StagedSwap s;
            s.Block(QLatin1String(name));
            const std::string where = std::string(name) + " blocked, killed after " + std::to_string(k) + " changes";
            const ListSwapResult first = SwapInStagedList(s.staging, s.games, 1, k);
            if (first.Outcome != ListSwapOutcome::Stopped) {
                EXPECT_EQ(first.Outcome, ListSwapOutcome::RolledBack) << name;
                EXPECT_EQ(first.Blocked, s.games + name);
                const QString text = Texts(ListSwapMessages(1, first, false));
                EXPECT_TRUE(text.contains(s.games + name + " could not be replaced: the games list stays as it was."))
                    << text.toStdString();
            }
            const StaleStagingReport next = RemoveStaleStagingFolders();
            EXPECT_EQ(s.Folder(), s.OldList()) << where << ": " << Show(s.Folder());
            ASSERT_EQ(next.Messages.size(), 1) << where << ": one try per start, one message";
            EXPECT_TRUE(next.Messages[0].FullText().contains(s.games + name + " could not be replaced"))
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

// A note the swap cannot trust (of another form, naming a file that is missing, a file of no list
// or of another list, or leaving out a staged file) never breaks all or nothing: whether it was
// damaged before the swap began or after a kill cut the swap short, the next start puts back
// every old file and removes the staged list, tells the user to create it again, and touches no
// file that is not the list's own. A target that cannot be replaced changes nothing of that.
TEST(GamesListSwap, ADamagedNoteLeavesTheOldListWholeAndSaysToCreateItAgain)
{
    const QByteArray valid = [] {
        QByteArray text;
        for (const char *name : StagedSwap::NewFiles)
            text += QByteArray("+") + name + "\r\n";
        return text;
    }();
    const struct {
        const char *what;
        QByteArray note;
        const char *blocked;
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
    };
    for (const auto &c : cases) {
        for (int k = 0;; ++k) {
            StagedSwap s;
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
