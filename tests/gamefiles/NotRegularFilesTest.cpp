// What stands by a game file's name in a ROM folder may be no file at all: a named pipe (which
// nothing writes to) or a device. Nothing that lists, hashes or reads game files waits on it or
// takes it for a damaged file: it is refused at once, and where the user sees it, it is told as
// what it is.

#include "common/ArchiveTestHelpers.h"
#include "common/NamedPipes.h"
#include "common/RecordedMessages.h"
#include "common/TestFiles.h"

#include "catalogue/GamesListItems.h"
#include "core/ArcadeEmulatorRegistry.h"
#include "core/FileServices.h"
#include "core/IniFile.h"
#include "core/MessageDigests.h"
#include "gamefiles/ArchiveListing.h"
#include "gamefiles/ConsoleGamesLists.h"
#include "gamefiles/GameFilesEngine.h"
#include "gamefiles/RomAudit.h"
#include "gamefiles/RomAuditScan.h"
#include "gamefiles/ScanResults.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

TEST(NotRegularGameFiles, ListingsAndHeadersRefuseThemAtOnce)
{
    QTemporaryDir tmp;
    const QString folder = tmp.path() + "/roms/";
    QStringList pipes;
    for (const char *name : {"pacman.zip", "galaga.7z", "set/a.bin", "drive.chd"}) {
        ASSERT_TRUE(MakeNamedPipe(folder + name));
        pipes << folder + name;
    }
    WriteFile(folder + "set/b.bin", "b");
    // A device by an archive's name: endless zeros to read.
    ASSERT_TRUE(QFile::link("/dev/zero", folder + "zero.zip"));

    std::vector<ArchiveMember> members;
    QSet<quint32> crcs;
    QStringList sha1s;
    const struct {
        const char *what;
        std::function<bool()> lists;
    } rows[] = {
        {"a ZIP archive's members", [&] { return ListArchiveMembers(folder + "pacman.zip", members); }},
        {"a 7z archive's members", [&] { return ListArchiveMembers(folder + "galaga.7z", members); }},
        {"a ZIP archive's CRCs", [&] { return ListArchiveCrcs(folder + "pacman.zip", crcs); }},
        {"a 7z archive's SHA-1s", [&] { return ListArchiveSha1s(folder + "galaga.7z", sha1s); }},
        {"a ZIP archive's members and SHA-1s", [&] { return ListArchiveMembersAndSha1s(folder + "pacman.zip", members, sha1s, 1 << 20); }},
        {"a console game's ZIP archive", [&] { return ListArchiveNamesAndSizes(folder + "pacman.zip", members); }},
        {"a console game's 7z archive", [&] { return ListArchiveNamesAndSizes(folder + "galaga.7z", members); }},
        {"a device as a ZIP archive", [&] { return ListArchiveCrcs(folder + "zero.zip", crcs); }},
        {"a device as a console game", [&] { return ListArchiveNamesAndSizes(folder + "zero.zip", members); }},
    };
    for (const auto &row : rows)
        EXPECT_FALSE(CallBeside(row.what, pipes, row.lists)) << row.what << ": listed";

    // A set kept as a folder: what is no file there is no member, and is named to the caller.
    QStringList notRegular;
    EXPECT_TRUE(CallBeside("a set folder with a pipe among its files", pipes, [&] { return ListArchiveCrcs(folder + "set", crcs, &notRegular); }));
    EXPECT_EQ(crcs, QSet<quint32>{Crc32Of("b")});
    EXPECT_EQ(notRegular, QStringList{folder + "set/a.bin"});
    EXPECT_TRUE(CallBeside("a set folder's members", pipes, [&] { return ListArchiveMembers(folder + "set", members); }));
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].Name, "b.bin");

    int version = -1;
    QString hash;
    EXPECT_EQ(CallBeside("a CHD header", pipes, [&] { return ReadChdHeader(folder + "drive.chd", "ab", version, hash); }),
              ChdHeaderResult::NotAFile);
    RecordedMessages recorded;
    ShowChdHeaderError(ChdHeaderResult::NotAFile, folder + "drive.chd", 0);
    ASSERT_EQ(recorded.messages.size(), 1);
    const QString text = RecordedMessages::Text(recorded.messages[0]);
    EXPECT_TRUE(text.contains(folder + "drive.chd") && text.contains("It is a named pipe, not a file")) << text.toStdString();
}

// A copy of such a file (put in a game file's place after the tools listed it) fails at once, and
// its log says why, with no error number of the system's, as there is none. A move refuses it the
// same way, on one file system too, where a rename would open nothing; so does a link to one.
TEST(NotRegularGameFiles, ACopyOrAMoveFailsAtOnceAndItsLogSaysWhy)
{
    QTemporaryDir tmp, program;
    ProgramFolderScope scope(program.path() + "/");
    const QString pipe = tmp.path() + "/roms/pacman.zip";
    ASSERT_TRUE(MakeNamedPipe(pipe));
    const QString device = tmp.path() + "/roms/galaga.zip";
    ASSERT_TRUE(QFile::link("/dev/null", device));
    const struct {
        const char *what;
        QString path;
        bool move, across;
        const char *why;
    } rows[] = {
        {"a copy of a pipe", pipe, false, false, "It is a named pipe, not a file, so the program does not open it"},
        {"a move of a pipe across file systems", pipe, true, true, "It is a named pipe, not a file, so the program does not open it"},
        {"a move of a pipe on one file system", pipe, true, false, "It is a named pipe, not a file, so the program does not open it"},
        {"a move of a link to a device on one file system", device, true, false, "It is a device, not a file, so the program does not open it"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        SetMovesAcrossFileSystemsForTests(row.across);
        const QString target = tmp.path() + (row.move ? "/other/" : "/copies/");
        const GameFileActionResult r = CallBeside(row.what, {pipe}, [&] {
            return row.move ? MoveGameFile(row.path, target, false) : CopyGameFile(row.path, target, false);
        });
        SetMovesAcrossFileSystemsForTests(false);
        EXPECT_FALSE(r.Done);
        EXPECT_TRUE(r.LogLine.startsWith(QStringLiteral("[Error: ") + row.why + "] " + row.path)) << r.LogLine.toStdString();
        EXPECT_TRUE(QFileInfo(row.path).isSymLink() || QFileInfo::exists(row.path)) << "the source stays";
        EXPECT_FALSE(QFileInfo(target + QFileInfo(row.path).fileName()).isSymLink() || QFileInfo::exists(target + QFileInfo(row.path).fileName()))
            << "nothing at the target";
    }
}

// A set kept as a folder may hold what is no file among its ROMs. A copy takes the rest and names
// each such member with why, so that the run never ends with "No errors."; a move across file
// systems leaves them in the set's folder, which stays for them (nothing is removed that was not
// taken along); a move on one file system renames the folder whole, with them.
TEST(NotRegularGameFiles, ASetFoldersMembersThatAreNoFilesAreNamed)
{
    QTemporaryDir tmp, program;
    ProgramFolderScope scope(program.path() + "/");
    const QString set = tmp.path() + "/roms/galaga";
    const QString pipe = set + "/gg1_1b.3p", deeper = set + "/sub/pipe";
    WriteFile(set + "/gg1_2b.3m", "rom two");
    WriteFile(set + "/sub/rom", "rom three");
    ASSERT_TRUE(MakeNamedPipe(pipe));
    ASSERT_TRUE(MakeNamedPipe(deeper));
    const QString why = "It is a named pipe, not a file, so the program does not open it";

    const GameFileActionResult copy = CallBeside("a copy", {pipe, deeper}, [&] { return CopyGameFile(set, tmp.path() + "/copies/", false); });
    EXPECT_TRUE(copy.Done);
    EXPECT_EQ(ReadFile(tmp.path() + "/copies/galaga/gg1_2b.3m"), "rom two");
    EXPECT_EQ(ReadFile(tmp.path() + "/copies/galaga/sub/rom"), "rom three");
    EXPECT_EQ(copy.LeftOut, (QStringList{"[Error: " + why + "] " + pipe + " copy to " + tmp.path() + "/copies/galaga/gg1_1b.3p",
                                         "[Error: " + why + "] " + deeper + " copy to " + tmp.path() + "/copies/galaga/sub/pipe"}));
    GameFilesRunLog log(GameFilesOperation::Copy, "Copy", false);
    for (const QString &line : copy.LeftOut)
        log.AddError(line);
    EXPECT_EQ(log.ResultText(false), "Operation finished! Failed to process one or more files. ");

    SetMovesAcrossFileSystemsForTests(true);
    const GameFileActionResult across = CallBeside("a move across", {pipe, deeper}, [&] { return MoveGameFile(set, tmp.path() + "/moved/", false); });
    SetMovesAcrossFileSystemsForTests(false);
    EXPECT_TRUE(across.Done);
    EXPECT_EQ(ReadFile(tmp.path() + "/moved/galaga/gg1_2b.3m"), "rom two");
    EXPECT_EQ(across.LeftOut.size(), 2);
    EXPECT_TRUE(across.LeftOut.value(0).endsWith(pipe + " move to " + tmp.path() + "/moved/galaga/gg1_1b.3p")) << across.LeftOut.value(0).toStdString();
    QStringList stayed;
    for (QDirIterator it(set, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories); it.hasNext();)
        stayed << it.next().mid(set.size() + 1);
    stayed.sort();
    EXPECT_EQ(stayed, (QStringList{"gg1_1b.3p", "sub", "sub/pipe"})) << "the members left out stay, and nothing else";

    QDir().mkpath(tmp.path() + "/again");
    const GameFileActionResult renamed = MoveGameFile(set, tmp.path() + "/again/", false);
    EXPECT_TRUE(renamed.Done);
    EXPECT_TRUE(renamed.LeftOut.isEmpty());
    EXPECT_TRUE(QFileInfo(tmp.path() + "/again/galaga/gg1_1b.3p").exists() && !QFileInfo::exists(set)) << "renamed whole";
}

// A set kept as a folder may hold a named pipe by a ROM's name: the audit never opens it, takes that
// ROM as missing (the set's other files still count, where a failed listing would have shown the
// whole set as damaged), and tells the user once, at the scan's end, what it met and why. A named
// pipe by a CHD's name is no CHD: missing, not a bad dump. A named pipe in a set's archive's place
// leaves the set not found, and is told of too.
TEST(NotRegularGameFiles, TheAuditTakesThemAsMissingAndTellsWhy)
{
    QTemporaryDir tmp;
    ProgramFolderScope scope(tmp.path() + "/");
    const QString roms = tmp.path() + "/roms/";
    const QByteArray r1 = "puck rom one", r2 = "puck rom two";
    const QStringList pipes{roms + "puck/r1", roms + "puck/disk.chd", roms + "ghost.zip"};
    for (const QString &pipe : pipes)
        ASSERT_TRUE(MakeNamedPipe(pipe));
    WriteFile(roms + "puck/r2", r2);
    WriteFile(StatusFilePath(1), "puck=04200\r\nghost=04200\r\n");
    ArcadeEmulatorRegistry registry;
    registry.EmulatorFile[1] = "/bin/sh";
    registry.RomFolderList[1] = {roms};
    GamesListData list;
    TEasyGameInfo item;
    item.ArcadeSystem = 1;
    item.SetName = item.Title = "puck";
    item.IconType = item.ShownIconType = 4;
    item.Availability = 2;
    item.HasChd = 1;
    item.DiskCount = 1;
    const auto row = [](const char *name, const QByteArray &data) {
        return "000000<name>" + QByteArray(name) + "/><crc>" + QByteArray::number(Crc32Of(data), 16).rightJustified(8, '0')
               + "/><size>" + QByteArray::number(data.size()) + "/>";
    };
    const QByteArray sha1 = "0123456789abcdef0123456789abcdef01234567";
    ApplyGameRomList(item, SharedLines::FromLines({row("r1", r1), row("r2", r2), "121000<name>disk.chd/><sha1>" + sha1 + "/>"}));
    list.Items.push_back(item);
    TEasyGameInfo ghost = item;
    ghost.SetName = ghost.Title = "ghost";
    ghost.HasChd = 0;
    ghost.DiskCount = 0;
    ApplyGameRomList(ghost, SharedLines::FromLines({row("g1", "ghost rom")}));
    list.Items.push_back(ghost);

    RecordedMessages recorded;
    ScanGamesRequest request;
    request.ArcadeSystem = 1;
    request.Kind = ScanKindAll;
    request.ScanMode = 0;
    const ScanGamesResult result = CallBeside("a full scan", pipes, [&] { return ScanGames(list, registry, request); });
    EXPECT_TRUE(result.Ran);
    EXPECT_EQ(list.Items[0].Availability, 1) << "the set's folder is there, some of its files are not";
    const IniFile record(MissFilePath(1));
    EXPECT_EQ(record.ReadString("puck", Crc32Text(Crc32Of(r1)), ""), "0") << "the pipe's ROM is missing";
    EXPECT_EQ(record.ReadString("puck", Crc32Text(Crc32Of(r2)), ""), "") << "the folder's file counts";
    EXPECT_EQ(record.ReadString("puck", sha1, ""), "0") << "the CHD is missing, not a bad dump";
    ASSERT_EQ(recorded.messages.size(), 1) << "told once";
    EXPECT_EQ(recorded.messages[0].Title, "Scan games.");
    const QString text = RecordedMessages::Text(recorded.messages[0]);
    for (const QString &pipe : pipes)
        EXPECT_TRUE(text.contains(pipe)) << text.toStdString();
    EXPECT_TRUE(text.contains("It is a named pipe, not a file, so the program does not open it.")) << text.toStdString();
    EXPECT_EQ(list.Items[1].Availability, 2) << "a pipe is no set";

    // A scan that meets no such file says nothing.
    for (const QString &pipe : pipes)
        QFile::remove(pipe);
    recorded.messages.clear();
    ScanGames(list, registry, request);
    EXPECT_TRUE(recorded.messages.isEmpty());
}

// A console games list that is a named pipe is not waited on: the removal of a game from it fails
// and says why.
TEST(NotRegularGameFiles, AConsoleGamesListThatIsAPipe)
{
    QTemporaryDir tmp;
    const QString list = tmp.filePath("nes.zv");
    ASSERT_TRUE(MakeNamedPipe(list));
    const ConsoleListRemovalResult r =
        CallBeside("a removal from the list", {list}, [&] { return RemoveGamesFromConsoleList(list, {"0121<file>A.zip/>"}); });
    EXPECT_EQ(r.Outcome, ConsoleListRemoval::WriteFailed);
    EXPECT_TRUE(r.ErrorText.contains("named pipe")) << r.ErrorText.toStdString();
}
