// Deleting, copying and moving game files in a temporary folder: only the chosen file changes,
// and a failed copy or move loses nothing.

#include "gamefiles/GameFilesEngine.h"

#include "core/ArcadeSystems.h"
#include "core/FileServices.h"
#include "core/LeftoverTemporaryFiles.h"
#include "core/RefusedLinkWrites.h"
#include "core/uCommonCustom.h"

#include "common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Folder {
    // The program folder that records the partial copies.
    QTemporaryDir program;
    ProgramFolderScope scope{program.path() + u'/'};
    QTemporaryDir dir;
    QString Path(const QString &relative) const { return dir.filePath(relative); }
    QString Put(const QString &relative, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(Path(relative)).absolutePath());
        WriteFile(Path(relative), bytes);
        return Path(relative);
    }
    // Every entry below the folder, temporary files included.
    QStringList Entries() const
    {
        QStringList out;
        QDir root(dir.path());
        for (const QFileInfo &info : QDir(dir.path()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            if (info.isDir())
                for (const QString &name : QDir(info.filePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
                    out << root.relativeFilePath(info.filePath() + u'/' + name);
            else
                out << info.fileName();
        out.sort();
        return out;
    }
};

struct AcrossDevices {
    AcrossDevices() { SetMovesAcrossFileSystemsForTests(true); }
    ~AcrossDevices() { SetMovesAcrossFileSystemsForTests(false); }
};

struct CopyLimit {
    explicit CopyLimit(qint64 bytes) { SetCheckedCopyLimitForTests(bytes); }
    ~CopyLimit() { SetCheckedCopyLimitForTests(-1); }
};

}   // namespace

// A copy whose partial copy cannot be recorded (a program folder that cannot be written) is not
// made: nothing is left beside the target, and the log says that the record was the trouble.
TEST(GameFilesEngine, ACopyWithoutARecordOfItsPartialIsRefusedAndSaysWhy)
{
    Folder f;
    const QString source = f.Put("roms/pacman.zip", "pacman bytes");
    f.Put("roms/folderset/a.bin", "a");
    // A program folder that is a file takes no records, for an ordinary user or for root.
    WriteFile(f.Path("program"), "not a folder");
    ProgramFolderScope unwritable(f.Path("program") + u'/');
    AcrossDevices across;   // a move copies
    const QString notADirectory = QStringLiteral("[Error %1: ").arg(ENOTDIR);
    const struct {
        const char *what;
        std::function<GameFileActionResult()> act;
        QString action;
    } cases[] = {
        {"a copy", [&] { return CopyGameFile(source, f.Path("out"), false); }, source + " copy to " + f.Path("out/pacman.zip")},
        {"a move", [&] { return MoveGameFile(source, f.Path("out"), false); }, source + " move to " + f.Path("out/pacman.zip")},
        {"a folder set's copy", [&] { return CopyGameFile(f.Path("roms/folderset"), f.Path("out"), false); },
         f.Path("roms/folderset") + " copy to " + f.Path("out/folderset")},
    };
    for (const auto &c : cases) {
        const GameFileActionResult r = c.act();
        EXPECT_FALSE(r.Done) << c.what;
        const QStringList lines = r.LogLine.split(u'\n');
        ASSERT_EQ(lines.size(), 2) << c.what << ": " << r.LogLine.toStdString();
        EXPECT_TRUE(lines[0].startsWith(notADirectory)) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains("] record the partial copy in " + f.Path("program/partial_copies/"))) << lines[0].toStdString();
        EXPECT_TRUE(lines[1].endsWith("] " + c.action)) << lines[1].toStdString();
        EXPECT_EQ(f.Entries(), (QStringList{"program", "roms/folderset", "roms/pacman.zip"})) << c.what << ": nothing beside the target";
    }
    // A later failure of another kind says nothing of the record.
    const GameFileActionResult missing = CopyGameFile(f.Path("roms/none.zip"), f.Path("out"), false);
    EXPECT_FALSE(missing.LogLine.contains("record")) << missing.LogLine.toStdString();
    EXPECT_EQ(ReadFile(source), "pacman bytes");
}

TEST(GameFilesEngine, TargetFolders)
{
    struct Case {
        const char *what;
        GameFileTarget target;
        bool systemFolder;
        const char *expected;
    } cases[] = {
        {"arcade archive", {false, "MAME", -1, {}, false}, false, "/d/"},
        {"arcade archive, system folder", {false, "MAME", -1, {}, false}, true, "/d/MAME/"},
        {"software-list CHD", {false, "MAME", -1, "nes", true}, true, "/d/MAME/nes/chd_files/"},
        {"console disc", {true, "Sega Saturn", 2, {}, false}, true, "/d/Sega Saturn/disc/"},
        {"console without media kind", {true, "Sega Saturn", -1, {}, false}, false, "/d/"},
        {"a system name with slashes is one folder", {true, "Atari 400/800/XL", 3, {}, false}, true,
         "/d/Atari 400-800-XL/flop/"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GameFileTargetFolder(QStringLiteral("/d"), c.target, c.systemFolder), QString::fromUtf8(c.expected)) << c.what;
}

// The shipped note on where copies go names each system's folder as the tools make it.
TEST(GameFilesEngine, SystemsFoldersNoteNamesEveryFolder)
{
    const QString note = QString::fromUtf8(
        ReadFile(QStringLiteral(ZV_TEST_DATA_DIR "/../../data/docs/console_computer/special_rules/systemsfolders.txt")));
    ASSERT_FALSE(note.isEmpty());
    for (int system = 1; system <= ConsoleSystemCount; ++system) {
        const QString name = SystemDisplayName(system);
        EXPECT_TRUE(note.contains(QStringLiteral("  ") + GameFileSystemFolderName(name) + QStringLiteral("\r\n")))
            << name.toStdString();
    }
    for (int system = 1; system < ArcadeSystemCount; ++system)
        EXPECT_TRUE(note.contains(QStringLiteral("  ") + ArcadeSystemKey(system) + QStringLiteral("\r\n")));
}

TEST(GameFilesEngine, ActsOnlyOnTheChosenFile)
{
    Folder f;
    const QString chosen = f.Put("roms/pacman.zip", "pacman bytes");
    f.Put("roms/galaga.zip", "galaga");
    f.Put("roms/folderset/a.bin", "a");

    ASSERT_TRUE(CopyGameFile(chosen, f.Path("out"), false).Done);
    EXPECT_EQ(ReadFile(f.Path("out/pacman.zip")), "pacman bytes");
    EXPECT_EQ(f.Entries(), (QStringList{"out/pacman.zip", "roms/folderset", "roms/galaga.zip", "roms/pacman.zip"}));

    // Without overwriting an existing target the copy and the move both fail and change nothing.
    WriteFile(f.Path("out/pacman.zip"), "older");
    const GameFileActionResult copy = CopyGameFile(chosen, f.Path("out"), false);
    EXPECT_FALSE(copy.Done);
    EXPECT_TRUE(copy.LogLine.endsWith(chosen + " copy to " + f.Path("out/pacman.zip"))) << copy.LogLine.toStdString();
    EXPECT_FALSE(MoveGameFile(chosen, f.Path("out"), false).Done);
    EXPECT_EQ(ReadFile(f.Path("out/pacman.zip")), "older");
    EXPECT_EQ(ReadFile(chosen), "pacman bytes");

    // Copying a file onto itself is refused rather than emptying it.
    EXPECT_FALSE(CopyGameFile(chosen, f.Path("roms"), true).Done);
    EXPECT_EQ(ReadFile(chosen), "pacman bytes");

    ASSERT_TRUE(MoveGameFile(chosen, f.Path("moved"), false).Done);
    ASSERT_TRUE(MoveGameFile(f.Path("roms/folderset"), f.Path("moved"), false).Done) << "a folder set moves whole";
    ASSERT_TRUE(DeleteGameFile(f.Path("out/pacman.zip")).Done);
    EXPECT_EQ(f.Entries(), (QStringList{"moved/folderset", "moved/pacman.zip", "roms/galaga.zip"}));

    const GameFileActionResult missing = DeleteGameFile(f.Path("roms/none.zip"));
    EXPECT_FALSE(missing.Done);
    EXPECT_TRUE(missing.LogLine.startsWith("[Error 2: ")) << missing.LogLine.toStdString();
    EXPECT_TRUE(missing.LogLine.endsWith("] delete " + f.Path("roms/none.zip")));
}

TEST(GameFilesEngine, MoveAcrossFileSystemsLosesNothing)
{
    AcrossDevices across;
    Folder f;
    const QByteArray bytes(300000, 'z');
    const QString source = f.Put("roms/kinst.chd", bytes);

    {
        CopyLimit full(100000);   // the target fills up part way through
        const GameFileActionResult r = MoveGameFile(source, f.Path("target"), true);
        EXPECT_FALSE(r.Done);
        EXPECT_TRUE(r.LogLine.contains("move to")) << r.LogLine.toStdString();
    }
    EXPECT_EQ(ReadFile(source), bytes) << "the source stays whole";
    EXPECT_EQ(f.Entries(), (QStringList{"roms/kinst.chd"})) << "no partial target or temporary file";

    if (geteuid() != 0) {   // the owner of every file ignores permissions
        QDir().mkpath(f.Path("locked"));
        QFile::setPermissions(f.Path("locked"), QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_FALSE(MoveGameFile(source, f.Path("locked"), true).Done);
        EXPECT_EQ(ReadFile(source), bytes);
        QFile::setPermissions(f.Path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    ASSERT_TRUE(MoveGameFile(source, f.Path("target"), true).Done);
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_EQ(ReadFile(f.Path("target/kinst.chd")), bytes);
}

TEST(GameFilesEngine, DeleteDoesNotFollowLinks)
{
    Folder f;
    f.Put("keep/precious.bin", "keep me");
    f.Put("set/a.bin", "a");
    ASSERT_TRUE(QFile::link(f.Path("keep"), f.Path("set/link")));
    ASSERT_TRUE(DeleteGameFile(f.Path("set")).Done);
    EXPECT_FALSE(QFileInfo::exists(f.Path("set")));
    EXPECT_EQ(ReadFile(f.Path("keep/precious.bin")), "keep me");
}

// A set kept as a link to a folder: a copy is a real folder of its files, a delete removes the
// link only, a move takes the files to the target and the link out of the ROM folder; the
// files the link points to are never touched.
TEST(GameFilesEngine, LinkedFolderSets)
{
    Folder f;
    f.Put("store/galaga/gg1.bin", "one");
    f.Put("store/galaga/gg2.bin", "two");
    QDir().mkpath(f.Path("roms"));
    const QString link = f.Path("roms/galaga");
    ASSERT_TRUE(QFile::link(f.Path("store/galaga"), link));

    const GameFileActionResult copy = CopyGameFile(link, f.Path("copied"), false);
    ASSERT_TRUE(copy.Done) << copy.LogLine.toStdString();
    EXPECT_FALSE(QFileInfo(f.Path("copied/galaga")).isSymLink());
    EXPECT_EQ(ReadFile(f.Path("copied/galaga/gg1.bin")), "one");
    EXPECT_EQ(ReadFile(f.Path("copied/galaga/gg2.bin")), "two");

    AcrossDevices across;   // a rename would only have moved the link
    const GameFileActionResult move = MoveGameFile(link, f.Path("moved"), false);
    ASSERT_TRUE(move.Done) << move.LogLine.toStdString();
    EXPECT_FALSE(QFileInfo(link).isSymLink()) << "the link left the ROM folder";
    EXPECT_EQ(ReadFile(f.Path("moved/galaga/gg2.bin")), "two");
    EXPECT_EQ(ReadFile(f.Path("store/galaga/gg1.bin")), "one") << "the linked files stay";

    ASSERT_TRUE(QFile::link(f.Path("store/galaga"), link));
    ASSERT_TRUE(DeleteGameFile(link).Done);
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadFile(f.Path("store/galaga/gg2.bin")), "two");
}

// A copy that fails leaves neither a partial file nor the folders it made for it.
TEST(GameFilesEngine, FailedCopyLeavesNoFolder)
{
    Folder f;
    const QString source = f.Put("roms/kinst.chd", QByteArray(300000, 'k'));
    CopyLimit full(1000);
    EXPECT_FALSE(CopyGameFile(source, f.Path("out/MAME/chd_files"), false).Done);
    EXPECT_FALSE(QFileInfo::exists(f.Path("out"))) << "no empty destination folder";
    QDir().mkpath(f.Path("kept"));
    AcrossDevices across;
    EXPECT_FALSE(MoveGameFile(source, f.Path("kept/MAME"), false).Done);
    EXPECT_TRUE(QFileInfo(f.Path("kept")).isDir()) << "a folder that was there stays";
    EXPECT_FALSE(QFileInfo::exists(f.Path("kept/MAME")));
    EXPECT_EQ(ReadFile(source), QByteArray(300000, 'k'));
}

TEST(GameFilesEngine, RunLogTexts)
{
    GameFilesRunLog copy(GameFilesOperation::Copy, "Copy Games Files", false);
    for (int i = 0; i < 3; ++i)
        copy.AddError(QStringLiteral("[Error 2: No such file or directory] copy /r/%1.zip").arg(i));
    const QStringList lines = copy.Text().split('\n');
    EXPECT_EQ(lines.value(0), "3 Operation errors [Copy Games Files]");
    EXPECT_EQ(lines.value(1), "Overwrite files disabled.");
    EXPECT_EQ(lines.value(2), "");
    EXPECT_EQ(copy.ResultText(false), "Operation finished! Failed to process one or more files. ");

    const GameFilesRunLog none(GameFilesOperation::Delete, "Delete", false);
    EXPECT_EQ(none.ResultText(true), "Operation canceled by user! No errors. ");
    EXPECT_TRUE(none.Text().isEmpty());
}

// A destination behind another user's link in a folder others may write to is refused by the link
// rule: the log says so, naming the link, rather than the system's bare "Operation not permitted".
TEST(GameFilesEngine, ARefusalOfTheLinkRuleIsLoggedWithItsReason)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make another user's link";
    Folder f;
    const QString source = f.Put("roms/pacman.zip", "pacman bytes");
    const QString shared = f.Path("shared");
    QDir().mkpath(shared);
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    QDir().mkpath(f.Path("theirs"));
    const QString link = shared + "/out";
    ASSERT_TRUE(QFile::link(f.Path("theirs"), link));
    ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
    TakeUntoldRefusedLinkWrites();

    const struct {
        const char *what;
        std::function<GameFileActionResult()> act;
    } rows[] = {
        {"a copy into a folder to make behind the link", [&] { return CopyGameFile(source, link + "/MAME/", false); }},
        {"a move into a folder to make behind the link", [&] { return MoveGameFile(source, link + "/MAME/", false); }},
        {"a copy into the linked folder itself", [&] { return CopyGameFile(source, link + "/", false); }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const GameFileActionResult r = row.act();
        EXPECT_FALSE(r.Done);
        EXPECT_TRUE(r.LogLine.startsWith(QStringLiteral("[Error %1: It is a link that another user could have put there").arg(EPERM)))
            << r.LogLine.toStdString();
        EXPECT_FALSE(r.LogLine.contains("Operation not permitted")) << r.LogLine.toStdString();
    }
    EXPECT_EQ(ReadFile(source), "pacman bytes");
    EXPECT_TRUE(QDir(f.Path("theirs")).isEmpty()) << "nothing written through the link";
    const QString createLine = CopyGameFile(source, link + "/MAME/", false).LogLine.section(u'\n', 0, 0);
    EXPECT_TRUE(createLine.endsWith("] create folder " + link + "/MAME/")) << createLine.toStdString();
}
