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
// its log says why.
TEST(NotRegularGameFiles, ACopyFailsAtOnceAndItsLogSaysWhy)
{
    QTemporaryDir tmp, program;
    ProgramFolderScope scope(program.path() + "/");
    const QString pipe = tmp.path() + "/roms/pacman.zip";
    ASSERT_TRUE(MakeNamedPipe(pipe));
    // A move within one file system renames, opening nothing: across two it copies.
    SetMovesAcrossFileSystemsForTests(true);
    for (const bool move : {false, true}) {
        const GameFileActionResult r = CallBeside(move ? "a move" : "a copy", {pipe}, [&] {
            return move ? MoveGameFile(pipe, tmp.path() + "/other/", false) : CopyGameFile(pipe, tmp.path() + "/copies/", false);
        });
        EXPECT_FALSE(r.Done);
        EXPECT_TRUE(r.LogLine.contains("It is a named pipe, not a file, so the program does not open it")) << r.LogLine.toStdString();
    }
    SetMovesAcrossFileSystemsForTests(false);
    EXPECT_TRUE(QFileInfo::exists(pipe)) << "the move left its source";
}

// A set kept as a folder may hold a named pipe by a ROM's name: the audit never opens it, takes that
// ROM as missing (the set's other files still count, where a failed listing would have shown the
// whole set as damaged), and tells the user once, at the scan's end, what it met and why. A named
// pipe by a CHD's name is no CHD: missing, not a bad dump.
TEST(NotRegularGameFiles, TheAuditTakesThemAsMissingAndTellsWhy)
{
    QTemporaryDir tmp;
    ProgramFolderScope scope(tmp.path() + "/");
    const QString roms = tmp.path() + "/roms/";
    const QByteArray r1 = "puck rom one", r2 = "puck rom two";
    const QStringList pipes{roms + "puck/r1", roms + "puck/disk.chd"};
    for (const QString &pipe : pipes)
        ASSERT_TRUE(MakeNamedPipe(pipe));
    WriteFile(roms + "puck/r2", r2);
    WriteFile(StatusFilePath(1), "puck=04200\r\n");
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
    EXPECT_TRUE(text.contains(roms + "puck/r1")) << text.toStdString();
    EXPECT_TRUE(text.contains("It is a named pipe, not a file, so the program does not open it.")) << text.toStdString();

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
