// The program reads its own files under the rule it writes them by: in a folder others may write to,
// what another user put there (their link, file or folder) is not read or gone into, and counts as
// absent; the user is told once which file and why. Nothing it opens holds it: a named pipe where a
// file is expected is refused, whoever put it there.
#include "core/AtomicFileWriter.h"
#include "core/DataPaths.h"
#include "core/FirstRun.h"
#include "core/IniFile.h"
#include "core/LinkRuleOperations.h"
#include "core/RefusedLinkWrites.h"

#include "common/NamedPipes.h"
#include "common/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uint OtherUsersId = 65534;

void GiveToOtherUser(const QString &path)
{
    ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), OtherUsersId, OtherUsersId), 0) << path.toStdString();
}

}   // namespace

TEST(OwnFileReads, NothingAnotherUserPutInASharedFolderIsRead)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's files, folders and links";
    QTemporaryDir tmp, theirs;
    const QString program = tmp.path() + "/program";
    WriteFile(program + "/Zorvane.ini", "[Main]\r\nNightMode=1\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 01777), 0);
    WriteFile(theirs.filePath("settings.ini"), "[Main]\r\nNightMode=0\r\n");
    WriteFile(theirs.filePath("arcade/emulators.ini"), "[MAME]\r\nemu_FileName=/tmp/theirs.sh\r\n");

    const struct {
        const char *what;
        QString path;   // what the program reads
        std::function<void()> plant;
        QString named;   // what the refusal names
    } rows[] = {
        {"another user's file", program + "/zv_extras.ini",
         [&] {
             WriteFile(program + "/zv_extras.ini", "[Docs]\r\n");
             GiveToOtherUser(program + "/zv_extras.ini");
         },
         program + "/zv_extras.ini"},
        {"another user's link to their file", program + "/Zorvane.ini",
         [&] {
             QFile::remove(program + "/Zorvane.ini");
             ASSERT_TRUE(QFile::link(theirs.filePath("settings.ini"), program + "/Zorvane.ini"));
             GiveToOtherUser(program + "/Zorvane.ini");
         },
         program + "/Zorvane.ini"},
        {"a file in another user's folder", program + "/arcade/emulators.ini",
         [&] {
             WriteFile(program + "/arcade/emulators.ini", "[MAME]\r\nemu_FileName=/tmp/theirs.sh\r\n");
             GiveToOtherUser(program + "/arcade");
         },
         program + "/arcade"},
        {"a file behind another user's link to their folder", program + "/console_computer/emulators.ini",
         [&] {
             ASSERT_TRUE(QFile::link(theirs.filePath("arcade"), program + "/console_computer"));
             GiveToOtherUser(program + "/console_computer");
         },
         program + "/console_computer"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        row.plant();
        TakeUntoldRefusedLinkWrites();
        const OwnFileContent read = ReadOwnFile(row.path);
        EXPECT_FALSE(read.Data) << "not read";
        EXPECT_EQ(read.Error, EPERM);
        EXPECT_TRUE(read.ErrorText.contains("another user")) << read.ErrorText.toStdString();
        const IniFile ini(row.path);
        EXPECT_TRUE(ini.ReadSections().isEmpty()) << "an INI file there counts as none";
        const QList<RefusedLinkWrite> told = TakeUntoldRefusedLinkWrites();
        ASSERT_EQ(told.size(), 1) << "told once";
        EXPECT_EQ(told[0].File, row.path);
        EXPECT_TRUE(told[0].Read);
        EXPECT_TRUE(told[0].Reason.contains(row.named == row.path ? QStringLiteral("another user") : row.named))
            << told[0].Reason.toStdString();
        EXPECT_FALSE(ReachableForReading(row.path));
    }

    // Root's own files there are read; in a folder no one else may write to, anyone's are.
    WriteFile(program + "/favorites/Racing.txt", "pacman\r\n");
    EXPECT_EQ(ReadOwnFile(program + "/favorites/Racing.txt").Data, QByteArray("pacman\r\n"));
    GiveToOtherUser(program + "/favorites/Racing.txt");
    EXPECT_EQ(ReadOwnFile(program + "/favorites/Racing.txt").Data, QByteArray("pacman\r\n"));
    EXPECT_EQ(ReadOwnFile(program + "/missing.ini").Error, ENOENT);
    EXPECT_TRUE(TakeUntoldRefusedLinkWrites().isEmpty()) << "nothing refused there";
}

// A named pipe at a settings file (of the user's own, or another user's in a folder anyone may write
// to) never holds a read: it is refused as a pipe, and the INI file counts as empty.
TEST(OwnFileReads, ANamedPipeIsRefusedWithoutWaiting)
{
    QTemporaryDir tmp;
    const QString pipe = tmp.filePath("zv_extras.ini");
    ASSERT_TRUE(MakeNamedPipe(pipe));
    const OwnFileContent content = CallBeside("the read", {pipe}, [&pipe] { return ReadOwnFile(pipe); });
    EXPECT_FALSE(content.Data);
    EXPECT_TRUE(content.ErrorText.contains("named pipe")) << content.ErrorText.toStdString();
    EXPECT_EQ(CallBeside("an INI file's load", {pipe}, [&pipe] { return IniFile(pipe).ReadSections().size(); }), 0);
}

// Games lists in an "arcade" folder another user made in a program folder anyone may write to are
// none of the program's: the start is a first run, and the user is told of the folder.
TEST(OwnFileReads, ListsInAnotherUsersFolderMakeNoStartAfterTheFirst)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's folder";
    QTemporaryDir tmp;
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 01777), 0);
    const ProgramFolderScope scope(tmp.path() + '/');
    const QString folder = GamesListFolder(0, 1);
    for (const int kind : {ListKindGames, ListKindRoms, ListKindStatus})
        WriteFile(folder + GetEmulatorListFileName(1, kind), "pacman\r\n");
    EXPECT_FALSE(IsFirstRun()) << "root's own lists";
    GiveToOtherUser(tmp.path() + "/arcade");
    TakeUntoldRefusedLinkWrites();
    EXPECT_TRUE(IsFirstRun()) << "another user's lists";
    const QList<RefusedLinkWrite> told = TakeUntoldRefusedLinkWrites();
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.size(), 1) << "told once, for the folder";
    EXPECT_TRUE(told[0].Reason.contains(tmp.path() + "/arcade")) << told[0].Reason.toStdString();
}

// What lies behind another user's link, or in their folder, is told once with it: each file met
// there later counts as told with that one entry. A file refused for reading and then for writing
// before the user was told is one entry, told as both.
TEST(OwnFileReads, WhatLiesBehindARefusedPlaceIsToldOnceWithIt)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's links";
    QTemporaryDir tmp, theirs;
    const QString program = tmp.path() + "/program";
    QDir().mkpath(program);
    ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 01777), 0);
    WriteFile(theirs.filePath("arcade/emulators.ini"), "[MAME]\r\n");
    WriteFile(theirs.filePath("arcade/games/mame.zv"), "pacman\r\n");
    const QString arcade = program + "/arcade";
    ASSERT_TRUE(QFile::link(theirs.filePath("arcade"), arcade));
    GiveToOtherUser(arcade);
    TakeUntoldRefusedLinkWrites();

    EXPECT_FALSE(ReachableForReading(arcade));
    EXPECT_FALSE(ReadOwnFile(arcade + "/emulators.ini").Data);
    EXPECT_FALSE(ReadOwnFile(arcade + "/games/mame.zv").Data);
    EXPECT_FALSE(WriteFileAtomically(arcade + "/games/mame.zv", "galaga\r\n").ok);
    QList<RefusedLinkWrite> told = TakeUntoldRefusedLinkWrites();
    ASSERT_EQ(told.size(), 1) << "the link, once, for everything behind it";
    EXPECT_EQ(told[0].File, arcade);
    EXPECT_TRUE(told[0].Read);
    EXPECT_TRUE(told[0].Written) << "a write behind it came before the user was told";
    EXPECT_TRUE(WasRefusedLinkWriteTold(arcade + "/games/mame.zv")) << "no box of failed saves names it again";
    EXPECT_EQ(ReadFile(theirs.filePath("arcade/games/mame.zv")), "pacman\r\n");

    // Met later, behind the same link: told already.
    EXPECT_FALSE(ReadOwnFile(arcade + "/played_games/mame.txt").Data);
    EXPECT_TRUE(TakeUntoldRefusedLinkWrites().isEmpty());

    // Another user's file met first, then read and written again: one entry, as both.
    const QString extras = program + "/zv_extras.ini";
    WriteFile(extras, "[Docs]\r\n");
    GiveToOtherUser(extras);
    EXPECT_FALSE(ReadOwnFile(extras).Data);
    EXPECT_FALSE(WriteFileAtomically(extras, "[Docs]\r\nMine=1\r\n").ok);
    EXPECT_FALSE(ReadOwnFile(extras).Data);
    told = TakeUntoldRefusedLinkWrites();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].File, extras);
    EXPECT_TRUE(told[0].Read && told[0].Written);
}

// A file the program looks for and does not get is either missing (or unreadable) or kept from it
// by the rule: another user's file, or their link or folder on its way, whether or not anything is
// there behind it. Only the second is told here, once, as not read (where nothing is there, the
// link or folder it lies behind); the rest is left to the caller to tell, a named pipe included.
TEST(OwnFileReads, WhatTheRuleKeepsTheProgramFromIsNoMissingFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's files, folders and links";
    QTemporaryDir tmp, theirs;
    const QString program = tmp.path() + "/program";
    QDir().mkpath(program);
    ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 01777), 0);
    QDir().mkpath(theirs.filePath("icons"));
    const struct {
        const char *what;
        QString path;
        std::function<void()> plant;
        bool kept;
        QString told;   // the entry the user is told of ("" none)
    } rows[] = {
        {"a file that is not there", program + "/resources/main_icons/a.ico", [] {}, false, ""},
        {"the user's own file", program + "/zv_extras.ini", [&] { WriteFile(program + "/zv_extras.ini", "[Docs]\r\n"); },
         false, ""},
        {"another user's file", program + "/Zorvane.ini",
         [&] {
             WriteFile(program + "/Zorvane.ini", "[Main]\r\n");
             GiveToOtherUser(program + "/Zorvane.ini");
         },
         true, program + "/Zorvane.ini"},
        {"a file not there in another user's folder", program + "/console_computer/system_icons/01.ico",
         [&] {
             QDir().mkpath(program + "/console_computer");
             GiveToOtherUser(program + "/console_computer");
         },
         true, program + "/console_computer"},
        {"a file not there behind another user's link to their folder", program + "/resources/checkbox/a.ico",
         [&] {
             QDir().mkpath(program + "/resources");
             ASSERT_EQ(::chmod(QFile::encodeName(program + "/resources").constData(), 01777), 0);
             ASSERT_TRUE(QFile::link(theirs.filePath("icons"), program + "/resources/checkbox"));
             GiveToOtherUser(program + "/resources/checkbox");
         },
         true, program + "/resources/checkbox"},
        {"the user's own named pipe", program + "/lightmode.ini", [&] { ASSERT_TRUE(MakeNamedPipe(program + "/lightmode.ini")); },
         false, ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        row.plant();
        TakeUntoldRefusedLinkWrites();
        EXPECT_EQ(CallBeside("the look", {row.path}, [&row] { return KeptFromReading(row.path); }), row.kept);
        EXPECT_EQ(KeptFromReading(row.path), row.kept) << "asked again";
        const QList<RefusedLinkWrite> told = TakeUntoldRefusedLinkWrites();
        if (row.told.isEmpty()) {
            EXPECT_TRUE(told.isEmpty()) << told.value(0).File.toStdString();
            continue;
        }
        ASSERT_EQ(told.size(), 1) << "told once";
        EXPECT_EQ(told[0].File, row.told);
        EXPECT_TRUE(told[0].Read);
    }
}

// A named pipe where a file of the program's own belongs (the user's own) is told once as such,
// whether it is looked at, read or written; nothing waits on it.
TEST(OwnFileReads, ANamedPipeIsToldOnceAsSuch)
{
    QTemporaryDir tmp;
    const QString pipe = tmp.filePath("Zorvane.ini");
    ASSERT_TRUE(MakeNamedPipe(pipe));
    TakeUntoldRefusedLinkWrites();
    EXPECT_FALSE(CallBeside("a look", {pipe}, [&pipe] { return ReachableForReading(pipe); }));
    EXPECT_FALSE(CallBeside("the read", {pipe}, [&pipe] { return ReadOwnFile(pipe).Data; }));
    const FileWriteResult written = CallBeside("the write", {pipe}, [&pipe] { return WriteFileAtomically(pipe, "[Preferences]\r\n"); });
    EXPECT_FALSE(written.ok);
    EXPECT_TRUE(written.errorText.contains("named pipe")) << written.errorText.toStdString();
    const QList<RefusedLinkWrite> told = TakeUntoldRefusedLinkWrites();
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0].File, QDir::cleanPath(pipe));
    EXPECT_TRUE(told[0].Read && told[0].Written);
    EXPECT_EQ(told[0].Reason, NotRegularFileText(ErrorNamedPipe));
    EXPECT_TRUE(FilesNotToldOf({pipe}).isEmpty()) << "a box of failed saves does not tell it again";
    EXPECT_TRUE(ReachableForReading(tmp.path())) << "a folder is no file, and is reached";
}

// A folder on the way put in place between the check and the open (the judged one moved aside, a
// link to another user's folder in its place) is not gone into: the read takes nothing of theirs.
TEST(OwnFileReads, AFolderChangedAfterTheCheckIsNotGoneInto)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's link";
    QTemporaryDir tmp, theirs;
    const QString program = tmp.path() + "/program";
    WriteFile(program + "/arcade/emulators.ini", "[MAME]\r\nemu_FileName=/usr/games/mame\r\n");
    WriteFile(theirs.filePath("emulators.ini"), "[MAME]\r\nemu_FileName=/tmp/theirs.sh\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 0777), 0);   // anyone may rename in it
    TakeUntoldRefusedLinkWrites();
    bool swapped = false;
    const FileWriteCheckedForTests hook([&](const QString &) {
        if (std::exchange(swapped, true))
            return;
        ASSERT_TRUE(QFile::rename(program + "/arcade", program + "/arcade.old"));
        ASSERT_TRUE(QFile::link(theirs.path(), program + "/arcade"));
        GiveToOtherUser(program + "/arcade");
    });
    const OwnFileContent read = ReadOwnFile(program + "/arcade/emulators.ini");
    ASSERT_TRUE(swapped);
    EXPECT_FALSE(read.Data) << read.Data.value_or(QByteArray()).constData();
    EXPECT_EQ(read.Error, EPERM);
    EXPECT_FALSE(TakeUntoldRefusedLinkWrites().isEmpty()) << "told";
}

// A folder on the way removed and made again by another user between the check and the open: the
// file system may give the new folder the very number the judged one had, but it is theirs, and the
// read takes nothing of it.
TEST(OwnFileReads, AFolderMadeAgainByAnotherUserIsNotGoneInto)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make a folder as another user";
    QTemporaryDir tmp;
    const QString program = tmp.path() + "/program";
    const QString folder = program + "/played_games";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(program).constData(), 0777), 0);   // anyone may remove and make in it
    struct stat judged;
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &judged), 0);
    // Named before the other user's process starts: it makes nothing but system calls.
    const QByteArray folderName = QFile::encodeName(folder);
    const QByteArray theirFile = folderName + "/mame.txt";
    constexpr int Tries = 200;
    std::vector<QByteArray> aside;
    for (int i = 0; i < Tries; ++i)
        aside.push_back(QFile::encodeName(program) + "/aside" + QByteArray::number(i));
    TakeUntoldRefusedLinkWrites();
    bool swapped = false;
    int remade = -1;
    const FileWriteCheckedForTests hook([&](const QString &) {
        if (std::exchange(swapped, true))
            return;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setresgid(OtherUsersId, OtherUsersId, OtherUsersId) != 0
                || ::setresuid(OtherUsersId, OtherUsersId, OtherUsersId) != 0 || ::rmdir(folderName.constData()) != 0)
                ::_exit(2);
            // Made until one has the judged folder's number; each other one is put aside, so that
            // the next is given another.
            for (const QByteArray &place : aside) {
                struct stat st;
                if (::mkdir(folderName.constData(), 0755) != 0 || ::stat(folderName.constData(), &st) != 0)
                    ::_exit(2);
                if (st.st_ino == judged.st_ino) {
                    const int fd = ::open(theirFile.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
                    ::_exit(fd >= 0 && ::write(fd, "theirs\r\n", 8) == 8 && ::close(fd) == 0 ? 0 : 2);
                }
                if (::rename(folderName.constData(), place.constData()) != 0)
                    ::_exit(2);
            }
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        remade = WIFEXITED(status) ? WEXITSTATUS(status) : 2;
    });
    const OwnFileContent read = ReadOwnFile(folder + "/mame.txt");
    ASSERT_TRUE(swapped);
    ASSERT_NE(remade, 2) << "the other user's folder was not made";
    if (remade == 1)
        GTEST_SKIP() << "the file system gave the removed folder's number to none of " << Tries << " new folders";
    struct stat now;
    ASSERT_EQ(::stat(folderName.constData(), &now), 0);
    ASSERT_EQ(now.st_uid, OtherUsersId);
    EXPECT_FALSE(read.Data) << read.Data.value_or(QByteArray()).constData();
    EXPECT_EQ(read.Error, EPERM);
    EXPECT_FALSE(TakeUntoldRefusedLinkWrites().isEmpty()) << "told";
}
