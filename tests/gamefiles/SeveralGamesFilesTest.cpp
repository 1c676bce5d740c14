// The files of several selected games: what is collected, which files a run takes, what the
// action refuses, what a delete changed, and removing console games from their list files.

#include "catalogue/GamesListItems.h"
#include "catalogue/GamesListLoader.h"
#include "core/ArcadeEmulatorRegistry.h"
#include "core/ArcadeSystems.h"
#include "gamefiles/RomAudit.h"
#include "gamefiles/SeveralGamesFiles.h"

#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds an arcade list item without a games list file. Passing a parent set in cloneOf gives icon
// 1 instead of 0, and passing a software list makes the item a game of that list. Merged is not
// set here, so a test whose clone has its ROMs in the parent's archive sets it on the returned
// item.
TEasyGameInfo Arcade(const QString &set, const QString &title, const QList<QByteArray> &rows, const QString &cloneOf = {},
                     const QString &list = {}, int system = ArcadeSystemMame)
{
    TEasyGameInfo item;
    item.ArcadeSystem = quint8(system);
    item.SetName = set;
    item.Title = title;
    item.CloneOf = cloneOf;
    item.SoftwareList = list;
    item.IconType = item.ShownIconType = cloneOf.isEmpty() ? 0 : 1;
    item.Availability = 0;
    ApplyGameRomList(item, SharedLines::FromLines(rows));
    // DiskCount is not set by hand in this helper, so it has to be read after ApplyGameRomList has
    // been given the rows.
    item.HasChd = item.DiskCount > 0 ? 1 : 0;
    return item;
}

// Builds a console list item. SetName holds the whole file name with its extension, since
// Library's ConsoleFile source appends it to the console folder as it stands.
TEasyGameInfo Console(const QString &file, const QString &title, int system = 5, int media = 1)
{
    TEasyGameInfo item;
    item.GameKind = 1;
    item.ConsoleSystem = quint8(system);
    item.MediaKind = quint8(media);
    item.SetName = file;
    item.Title = title;
    return item;
}

// The rows name a CRC, a SHA-1 and a size that the few bytes written by Library::Put don't match.
// The collecting tests therefore rest on where a file lies and what it is called, not on its
// contents.
const QByteArray RomRow = "000000<name>a.bin/><crc>00000011/><size>16/>";
const QByteArray ChdRow = "121000<name>disk.chd/><sha1>0123456789012345678901234567890123456789/>";

// A ROM folder, cfg and nvram folders and a console game folder in one temporary directory.
struct Library {
    // Declared first, so destroyed last: the folder on disk outlives the registry and the ROM
    // files object that were set up over it.
    QTemporaryDir dir;
    ArcadeEmulatorRegistry registry;
    QString roms, cfg, nvram, consoleFolder;
    // Owns the object that the RomFiles source hands out as a bare pointer. Standing after the
    // registry, it is destroyed before it.
    std::unique_ptr<RomFolderFiles> files;
    Library()
    {
        roms = dir.filePath("roms");
        cfg = dir.filePath("cfg");
        nvram = dir.filePath("nvram");
        consoleFolder = dir.filePath("genesis");
        for (const QString &f : {roms, cfg, nvram, consoleFolder})
            QDir().mkpath(f);
        registry.EmulatorFile[ArcadeSystemMame] = registry.EmulatorFile[ArcadeSystemHbmame] = QStringLiteral("/bin/sh");
        // MAME and HBMAME look in the same folder, so a set of the same name in both systems leads
        // to one and the same archive. The mixed copy test depends on this.
        registry.RomFolderList[ArcadeSystemMame] = registry.RomFolderList[ArcadeSystemHbmame] = {roms};
    }
    // The path is relative to the temporary directory. Without bytes of its own a file is one byte
    // long, which lets byte totals be checked by counting files.
    void Put(const QString &path, const QByteArray &bytes = "x") { WriteFile(dir.filePath(path), bytes); }
    // The callbacks capture this Library, so the sources must not be used after it is gone.
    SeveralGamesSources Sources()
    {
        SeveralGamesSources s;
        s.RomFiles = [this](int system) -> AuditFiles * {
            // Each call replaces the object made by the one before, so a returned pointer holds
            // only until RomFiles is called again, even for another system.
            files = std::make_unique<RomFolderFiles>(registry, system);
            return files.get();
        };
        s.SettingsFolders = [this](int) { return GameSettingsFolders{cfg, nvram}; };
        // A file that isn't on disk gives an empty path. That is how "lost.bin" comes to have no
        // files and drops out of an ordinary collection.
        s.ConsoleFile = [this](const TEasyGameInfo &g) {
            const QString path = consoleFolder + u'/' + g.SetName;
            return QFile::exists(path) ? path : QString();
        };
        return s;
    }
    // Takes the random temporary folder off a path, so that expectations can be written as fixed
    // text.
    QString Rel(const QString &path) const { return QDir(dir.path()).relativeFilePath(path); }
};

// Turns entries into one line per game, such as "pacman: roms/puckman.zip[merged]", so that a
// single comparison covers the order of the games, the order of their files and the merged marks.
QStringList Listed(const Library &lib, const std::vector<SeveralGamesEntry> &entries)
{
    QStringList out;
    for (const SeveralGamesEntry &e : entries) {
        QStringList files;
        for (const GameFileRow &r : e.Files)
            files << lib.Rel(r.Path) + (r.Merged ? "[merged]" : "");
        out << e.Game.SetName + ": " + files.join(", ");
    }
    return out;
}

// Resolves each reference through its two indexes, first the entry and then the row in that
// entry's Files. The references mean something only together with the same entries vector they
// were chosen from.
QStringList Chosen(const Library &lib, const std::vector<SeveralGamesEntry> &entries,
                   const std::vector<SeveralGamesFileRef> &refs)
{
    QStringList out;
    for (const SeveralGamesFileRef &ref : refs)
        out << entries[size_t(ref.Entry)].Game.SetName + ">" + lib.Rel(entries[size_t(ref.Entry)].Files[size_t(ref.Row)].Path);
    return out;
}

}   // namespace

TEST(SeveralGamesFiles, CollectsEachSelectedGameAndDropsGamesWithoutFiles)
{
    Library lib;
    lib.Put("roms/puckman.zip", "1234");
    lib.Put("roms/kinst/disk.chd", "12");
    lib.Put("roms/nes/smb.zip");
    lib.Put("cfg/puckman.cfg");
    lib.Put("cfg/smb.cfg");
    lib.Put("nvram/kinst.nv");
    lib.Put("genesis/sonic.bin", "123");
    // No pacman.zip is put on disk: the clone's only file is its parent's archive, which must be
    // listed under it with the merged mark.
    TEasyGameInfo merged = Arcade("pacman", "Pac-Man", {RomRow}, "puckman");
    merged.Merged = 1;
    const std::vector<TEasyGameInfo> items{
        Arcade("puckman", "Puck Man", {RomRow}),
        merged,
        Arcade("kinst", "Killer Instinct", {ChdRow}),
        Arcade("smb", "Super Mario Bros.", {RomRow}, {}, "nes"),
        Arcade("absent", "Absent", {RomRow}),
        Console("sonic.bin", "Sonic"),
        Console("lost.bin", "Lost"),
    };
    // Seven games are selected but five come back: "absent" has no archive and "lost.bin" no
    // console file.
    const std::vector<int> all{0, 1, 2, 3, 4, 5, 6};

    // Sorted by title; settings files only for a delete, never for a software-list game.
    EXPECT_EQ(Listed(lib, CollectSeveralGamesFiles(items, all, {GameFilesOperation::Delete, false}, lib.Sources())),
              QStringList({"kinst: roms/kinst/disk.chd, nvram/kinst.nv", "pacman: roms/puckman.zip[merged]",
                           "puckman: roms/puckman.zip, cfg/puckman.cfg", "sonic.bin: genesis/sonic.bin",
                           "smb: roms/nes/smb.zip"}));
    const std::vector<SeveralGamesEntry> copy =
        CollectSeveralGamesFiles(items, all, {GameFilesOperation::Copy, false}, lib.Sources());
    EXPECT_EQ(Listed(lib, copy), QStringList({"kinst: roms/kinst/disk.chd", "pacman: roms/puckman.zip[merged]",
                                              "puckman: roms/puckman.zip", "sonic.bin: genesis/sonic.bin",
                                              "smb: roms/nes/smb.zip"}));
    // Indexes follow the title order, not the order of items: Killer Instinct is 0, Pac-Man 1,
    // Puck Man 2 and Sonic 3. The four bytes are the "1234" put into puckman.zip, and Sonic's
    // three are "123".
    EXPECT_EQ(copy[2].ArchiveBytes, 4);
    EXPECT_EQ(copy[3].ConsoleBytes, 3);
    EXPECT_TRUE(copy[0].HasClass(GameFileClass::Chd) && !copy[0].HasClass(GameFileClass::Archive));

    // Only removing list lines: console games under their listed names, found or not.
    const std::vector<SeveralGamesEntry> lines =
        CollectSeveralGamesFiles(items, all, {GameFilesOperation::Delete, true}, lib.Sources());
    // The five arcade games are left out and both console games stay, "Lost" before "Sonic" by
    // title.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Game.Title, "Lost");
    // In this mode the row carries the bare listed name instead of a path in the console folder,
    // because a list line is removed and no file needs to exist.
    EXPECT_EQ(lines[1].Files.front().Path, "sonic.bin");
}

TEST(SeveralGamesFiles, ChoosesEachFileOnceByTheChosenTypes)
{
    Library lib;
    lib.Put("roms/puckman.zip");
    lib.Put("roms/galaxian.zip");
    lib.Put("roms/kinst.zip");
    lib.Put("roms/kinst/disk.chd");
    lib.Put("cfg/kinst.cfg");
    lib.Put("genesis/sonic.bin");
    TEasyGameInfo pacman = Arcade("pacman", "Pac-Man", {RomRow}, "puckman");
    pacman.Merged = 1;
    // The counterpart to pacman: this clone is merged as well, but its parent galaxian is not
    // among the selected games, so the parent's archive can only be taken through the clone.
    TEasyGameInfo galap = Arcade("galap", "Galaxian Part X", {RomRow}, "galaxian");
    galap.Merged = 1;
    const std::vector<TEasyGameInfo> items{Arcade("puckman", "Puck Man", {RomRow}), pacman, galap,
                                           Arcade("kinst", "Killer Instinct", {RomRow, ChdRow}), Console("sonic.bin", "Sonic")};
    const std::vector<SeveralGamesEntry> entries =
        CollectSeveralGamesFiles(items, {0, 1, 2, 3, 4}, {GameFilesOperation::Delete, false}, lib.Sources());

    // The four flags of a choice stand for archives, CHDs, settings files and console files, in
    // that order. The expected lines also name the owner: puckman.zip belongs to puckman although
    // Pac-Man sorts before it, while galaxian.zip stays with galap.
    struct Case {
        const char *what;
        GameFilesOperation operation;
        SeveralGamesChoice choice;
        QStringList expected;
    } cases[] = {
        {"ROM and CFG: the parent's archive goes with the parent, once", GameFilesOperation::Delete, {true, false, true, false},
         {"galap>roms/galaxian.zip", "kinst>roms/kinst.zip", "kinst>cfg/kinst.cfg", "puckman>roms/puckman.zip"}},
        {"CHD and the console file", GameFilesOperation::Delete, {false, true, false, true},
         {"kinst>roms/kinst/disk.chd", "sonic.bin>genesis/sonic.bin"}},
        {"a copy takes the console file and never settings files", GameFilesOperation::Copy, {false, true, true, false},
         {"kinst>roms/kinst/disk.chd", "sonic.bin>genesis/sonic.bin"}},
        {"nothing chosen", GameFilesOperation::Delete, {false, false, false, false}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Chosen(lib, entries, ChooseSeveralGamesFiles(entries, c.operation, c.choice)), c.expected) << c.what;

    // The clone whose parent is not selected is the one whose delete takes a parent's archive.
    const std::vector<SeveralGamesFileRef> chosen = ChooseSeveralGamesFiles(entries, GameFilesOperation::Delete, {});
    // puckman.zip is not reported, since its own game is selected and the file was chosen under
    // it. Deleting galaxian.zip would take it from a game outside the selection.
    EXPECT_EQ(Chosen(lib, entries, SharedSeveralGamesFiles(entries, chosen, GameFilesOperation::Delete)),
              QStringList({"galap>roms/galaxian.zip"}));
    EXPECT_TRUE(SharedSeveralGamesFiles(entries, chosen, GameFilesOperation::Copy).empty()) << "a copy takes nothing away";
    // Every file in this library is one byte long, so the byte total is also the number of files
    // counted into it.
    const SeveralGamesTotals totals = TotalSeveralGamesFiles(entries, chosen);
    EXPECT_EQ(totals.Archives, 3);
    EXPECT_EQ(totals.Settings, 1);
    EXPECT_EQ(totals.ConsoleFiles, 1);
    EXPECT_EQ(totals.Bytes(), 5);
}

// Both games find roms/shared.zip. The HBMAME game sorts first by its title, so simply giving the
// file to the first entry would choose the wrong owner; the MAME game must get it wherever it
// stands.
TEST(SeveralGamesFiles, MixedCopyGivesASharedFileToTheMameGame)
{
    Library lib;
    lib.Put("roms/shared.zip");
    const std::vector<TEasyGameInfo> items{Arcade("shared", "A Hack", {RomRow}, {}, {}, ArcadeSystemHbmame),
                                           Arcade("shared", "B Original", {RomRow})};
    const std::vector<SeveralGamesEntry> entries =
        CollectSeveralGamesFiles(items, {0, 1}, {GameFilesOperation::Copy, false}, lib.Sources());
    ASSERT_TRUE(IsMixedSeveralGamesSelection(entries));
    const std::vector<SeveralGamesFileRef> chosen = ChooseSeveralGamesFiles(entries, GameFilesOperation::Copy, {});
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(entries[size_t(chosen[0].Entry)].Game.ArcadeSystem, ArcadeSystemMame);
    // One entry alone has a single system, so it can't be mixed.
    EXPECT_FALSE(IsMixedSeveralGamesSelection({entries[0]}));
}

TEST(SeveralGamesFiles, RefusalsInTheirOrder)
{
    const QString dest = QDir::tempPath() + "/out";
    // Makes a free space callback that ignores the path and gives a fixed answer. A negative
    // number becomes nullopt, the case where the space could not be found out.
    auto free = [](qint64 bytes) {
        return [bytes](const QString &) { return bytes < 0 ? std::nullopt : std::optional<qint64>(bytes); };
    };
    const SeveralGamesChoice none{false, false, false, false};
    const SeveralGamesChoice rom{true, false, false, false};
    struct Case {
        const char *what;
        SeveralGamesMode mode;
        SeveralGamesChoice choice;
        bool arcade, console;
        QString destination;
        qint64 free;
        // Only the start of the message is compared, so the rest of it, such as the path after the
        // opening bracket, is left open.
        const char *starts;   // empty: accepted
    } cases[] = {
        {"delete with no type", {GameFilesOperation::Delete, false}, none, true, true, {}, 0, "    You haven't checked any file type to delete"},
        {"the console box is not shown without console games", {GameFilesOperation::Delete, false}, {false, false, false, true}, true, false, {}, 0, "    You haven't checked any file type"},
        {"delete of console files", {GameFilesOperation::Delete, false}, {false, false, false, true}, false, true, {}, 0, ""},
        {"removing list lines needs no type", {GameFilesOperation::Delete, true}, none, false, false, {}, 0, ""},
        {"copy of console games alone needs no arcade type", {GameFilesOperation::Copy, false}, none, false, true, dest, 100, ""},
        {"copy of arcade games with no type", {GameFilesOperation::Copy, false}, none, true, false, dest, 100, "    You haven't checked any file type to copy"},
        {"empty destination", {GameFilesOperation::Copy, false}, rom, true, false, "  ", 100, "    You haven't selected a destination folder. Use only full paths."},
        {"relative destination", {GameFilesOperation::Move, false}, rom, true, false, "out", 100, "    Could not detect the destination drive letter."},
        {"free space unknown", {GameFilesOperation::Copy, false}, rom, true, false, dest, -1, "    There was an error trying to detect the required free space in the destination path ("},
        {"free space equal to the files", {GameFilesOperation::Copy, false}, rom, true, false, dest, 10, "    Can't copy files. There is not enough free space"},
        {"free space above the files", {GameFilesOperation::Move, false}, rom, true, false, dest, 11, ""},
    };
    for (const Case &c : cases) {
        SeveralGamesCheck check;
        check.Mode = c.mode;
        check.Choice = c.choice;
        check.HasArcadeGames = c.arcade;
        check.HasConsoleGames = c.console;
        check.Destination = c.destination;
        // Fixed for all rows, so the free space column is read against 10: exactly 10 is refused
        // and 11 is accepted, which means the files must leave at least one byte over.
        check.Bytes = 10;
        check.FreeSpace = free(c.free);
        const QString refusal = SeveralGamesRefusal(check);
        // Accepted rows need a check of their own, because startsWith is true of an empty prefix
        // whatever the message says.
        if (*c.starts == 0)
            EXPECT_TRUE(refusal.isEmpty()) << c.what << ": " << refusal.toStdString();
        else
            EXPECT_TRUE(refusal.startsWith(QString::fromUtf8(c.starts))) << c.what << ": " << refusal.toStdString();
    }
}

// Works on entries filled by hand, with no files on disk: the result follows from the rows'
// classes, their Console mark and the success flags alone.
TEST(SeveralGamesFiles, DeletionsNameWhatToAuditAgain)
{
    std::vector<SeveralGamesEntry> entries(4);
    entries[0].Game = Arcade("pacman", "Pac-Man", {});
    entries[1].Game = Arcade("smb", "Super Mario Bros.", {}, {}, "nes");
    entries[2].Game = Arcade("vf2", "Virtua Fighter 2", {}, {}, {}, ArcadeSystemModel2);
    entries[3].Game = Console("sonic.bin", "Sonic");
    auto row = [](int fileClass) {
        GameFileRow r;
        r.Class = fileClass;
        return r;
    };
    entries[0].Files = {row(GameFileClass::Archive), row(GameFileClass::Settings)};
    entries[1].Files = {row(GameFileClass::Chd)};
    entries[2].Files = {row(GameFileClass::Settings), row(GameFileClass::Archive)};
    entries[3].Files = {row(GameFileClass::Archive)};
    // The row has the class of an arcade archive, so this mark is what keeps a deleted console
    // file from asking for an audit.
    entries[3].Files[0].Console = true;
    const std::vector<SeveralGamesFileRef> files{{0, 0}, {0, 1}, {1, 0}, {2, 0}, {2, 1}, {3, 0}};

    // The flags run parallel to files, one result for each delete. The fifth is false, so Virtua
    // Fighter 2 lost only its settings file and Model 2 is not named, while pacman's deleted
    // archive names MAME.
    SeveralGamesChanges changes = SeveralGamesDeletions(entries, files, {true, true, true, true, false, true});
    EXPECT_EQ(changes.Systems, std::vector<int>{ArcadeSystemMame}) << "a failed archive delete changes nothing";
    ASSERT_EQ(changes.SoftwareLists.size(), 1u) << "a software-list game's deleted CHD is audited again";
    EXPECT_EQ(changes.SoftwareLists[0], std::make_pair(int(ArcadeSystemMame), QString("nes")));
    // Here just the second, fourth and sixth deletes succeeded: two settings files and the console
    // file.
    EXPECT_FALSE(SeveralGamesDeletions(entries, files, {false, true, false, true, false, true}).Any())
        << "settings files and console files leave the audit as it is";
}

TEST(SeveralGamesFiles, RemovesTheFirstLineOfEachGameFromItsListFile)
{
    QTemporaryDir dir;
    const QString genesis = dir.filePath("genesis.txt"), nes = dir.filePath("nes.txt"), other = dir.filePath("other.txt"),
                  locked = dir.filePath("locked.txt");
    const QByteArray sonicKey = ConsoleGamesListKey(5, 1, "sonic.bin");
    // The key is the beginning of a list line: the system padded to three digits, the media kind
    // as one digit, then the file name. System 5 with media 1 gives "0051", and system 12 with
    // media 2 gives "0122".
    EXPECT_EQ(sonicKey, "0051<file>sonic.bin/>");
    EXPECT_EQ(ConsoleGamesListKey(12, 2, QString::fromUtf8("ゼルダ.fds")), QString::fromUtf8("0122<file>ゼルダ.fds/>").toUtf8());
    WriteFile(genesis, "0051<file>sonic.bin/><size>3/>\r\n0051<file>streets.bin/><size>4/>\r\n0051<file>sonic.bin/><size>3/>\r\n");
    WriteFile(nes, QString::fromUtf8("0122<file>ゼルダ.fds/><size>9/>\r\n0121<file>smb.nes/><size>1/>").toUtf8());
    WriteFile(other, "0301<file>keep.bin/>\r\n");
    WriteFile(locked, "0051<file>sonic.bin/>\r\n");
    // Made read-only after it is written, as the list must have its line before it is locked.
    QFile::setPermissions(locked, QFileDevice::ReadOwner);

    // The nes list is named twice with different keys, so both removals have to reach the same
    // file without one undoing the other.
    const ConsoleListsRemoval result = RemoveConsoleGamesFromListFiles({
        {genesis, sonicKey},
        {nes, ConsoleGamesListKey(12, 2, QString::fromUtf8("ゼルダ.fds"))},
        {nes, ConsoleGamesListKey(12, 1, "smb.nes")},
        {other, ConsoleGamesListKey(30, 1, "gone.bin")},
        {dir.filePath("missing.txt"), sonicKey},
        {locked, sonicKey},
    });
    // One line from the genesis list and two from the nes list. The key without a matching line,
    // the list that doesn't exist and the locked list add nothing.
    EXPECT_EQ(result.Removed, 3);
    EXPECT_EQ(ReadFile(genesis), "0051<file>streets.bin/><size>4/>\r\n0051<file>sonic.bin/><size>3/>\r\n")
        << "only the first matching line goes";
    EXPECT_EQ(ReadFile(nes), "") << "a last line without its line break goes too";
    EXPECT_EQ(ReadFile(other), "0301<file>keep.bin/>\r\n");
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.txt")));
    // Only a list that had a line to lose and could not be written is reported; the missing list
    // and the one without a match are passed over silently.
    ASSERT_EQ(result.Unwritten.size(), 1);
    EXPECT_TRUE(result.Unwritten[0].contains("locked.txt"));
    EXPECT_EQ(ReadFile(locked), "0051<file>sonic.bin/>\r\n") << "a read-only list stays as it was";
}
