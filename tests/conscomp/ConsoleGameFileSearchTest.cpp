#include "conscomp/ConsoleGameFileSearch.h"
#include "common/NamedPipes.h"
#include "common/RecordedMessages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void Touch(const QString &path, const QByteArray &text = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

} // namespace

TEST(ConsoleGameFileSearch, FoldersInListOrderWithTheirTrees)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const QString ini = root + "/sysgamefolders.ini";
    // Super Nintendo (1) cartridges: two folders, an empty entry between them, and a last folder
    // without its ";" that is kept. Sega 32X (16) discs: one folder.
    Touch(ini, ("[Super Nintendo]\r\nROM=" + root + "/a;;" + root + "/b;tail\r\n"
                "[Sega 32X]\r\nISO=" + root + "/discs;\r\n").toUtf8());
    EXPECT_EQ(ReadSystemGameFolders(ini, 1, 1), (QStringList{root + "/a", "", root + "/b", "tail"}));
    EXPECT_TRUE(ReadSystemGameFolders(ini, 1, 2).isEmpty());
    EXPECT_TRUE(HasGameFoldersForMedia(1, 1, ini));
    EXPECT_FALSE(HasGameFoldersForMedia(4, 1, ini));

    Touch(root + "/b/Smb.sfc");
    Touch(root + "/a/z/deep/smb.sfc");
    Touch(root + "/a/b/smb.sfc");
    QString path;
    // The first folder wins, and inside it the sub-folders in name order; an exact name first,
    // then one that differs only in case.
    ASSERT_TRUE(FindGameFileInFolders("smb.sfc", 1, path, false, false, 1, ini));
    EXPECT_EQ(path, root + "/a/b/smb.sfc");
    ASSERT_TRUE(FindFileInFolderTree(root + "/b/", "smb.sfc", path, false));
    EXPECT_EQ(path, root + "/b/Smb.sfc");
    EXPECT_FALSE(FindGameFileInFolders("zelda.sfc", 1, path, false, false, 1, ini));
    EXPECT_FALSE(FindGameFileInFolders("../b/Smb.sfc", 1, path, false, false, 1, ini)) << "a name never leaves the folders";
    EXPECT_FALSE(FindGameFileInFolders("smb.sfc", 4, path, false, false, 1, ini));

    // A disc image gives its index sheet when asked.
    Touch(root + "/discs/game/doom.bin");
    Touch(root + "/discs/game/doom.cue");
    ASSERT_TRUE(FindGameFileInFolders("doom.bin", 16, path, false, false, 2, ini));
    EXPECT_EQ(path, root + "/discs/game/doom.bin");
    ASSERT_TRUE(FindGameFileInFolders("doom.bin", 16, path, false, true, 2, ini));
    EXPECT_EQ(path, root + "/discs/game/doom.cue");

    // A link to a folder is not followed.
    QDir().mkpath(root + "/elsewhere");
    Touch(root + "/elsewhere/linked.sfc");
    QFile::link(root + "/elsewhere", root + "/b/link");
    EXPECT_FALSE(FindFileInFolderTree(root + "/b/", "linked.sfc", path, false));
}

TEST(ConsoleGameFileSearch, BusyNoticeOnlyAroundASearchThatWasAskedToShowIt)
{
    QTemporaryDir dir;
    Touch(dir.path() + "/a/smb.sfc");
    const QStringList folders{dir.path() + "/a"};
    const QString shown = "Execute Game|Searching game file, please wait...";
    const struct {
        QStringList folders;
        QString name;
        bool showNotice;
        bool found;
        QStringList notices;
    } cases[] = {
        {folders, "smb.sfc", true, true, {shown, "close"}},
        {folders, "zelda.sfc", true, false, {shown, "close"}},
        {folders, "smb.sfc", false, true, {}},
        {{}, "smb.sfc", true, false, {}},
    };
    for (const auto &c : cases) {
        RecordedMessages recorded;
        QString path;
        EXPECT_EQ(FindGameFileInFolderList(c.folders, c.name, path, c.showNotice, false, 1), c.found);
        EXPECT_EQ(recorded.notices, c.notices) << c.name.toStdString() << " " << c.showNotice;
        EXPECT_TRUE(recorded.messages.isEmpty());
    }
}

// What stands under the game's name and is no file (here named pipes) is named when no file is
// found: the first one met, in the folders' order and their trees' order; never when a file is
// found, even in a later folder.
TEST(ConsoleGameFileSearch, WhatIsNoFileIsNamedOnlyWhenNoFileIsFound)
{
    QTemporaryDir dir;
    const QString a = dir.path() + "/a", b = dir.path() + "/b";
    ASSERT_TRUE(MakeNamedPipe(a + "/sub/smb.sfc"));
    ASSERT_TRUE(MakeNamedPipe(b + "/smb.sfc"));
    ASSERT_TRUE(MakeNamedPipe(a + "/Zelda.sfc"));
    Touch(b + "/zelda.sfc");
    QDir().mkpath(a + "/metroid.sfc");
    const struct {
        QString name;
        bool found;
        QString notAFile;
    } cases[] = {
        {"smb.sfc", false, a + "/sub/smb.sfc"},
        {"zelda.sfc", true, ""},
        {"metroid.sfc", false, ""},
        {"kirby.sfc", false, ""},
    };
    for (const auto &c : cases) {
        QString path, notAFile = "left over";
        EXPECT_EQ(FindGameFileInFolderList({a, b}, c.name, path, false, false, 1, &notAFile), c.found) << c.name.toStdString();
        EXPECT_EQ(notAFile, c.notAFile) << c.name.toStdString();
    }
}
