// The console side reads its own files (the games' extra data, flip lists, played games, the games
// lists it converts at the start) as it writes them: another user's file in a folder others may
// write to counts as absent and is never rewritten from what was not read; a named pipe in the
// place of one holds nothing.
#include "conscomp/ConsoleFileMigrations.h"
#include "conscomp/GamesEditorData.h"
#include "conscomp/MultiFloppyGames.h"
#include "core/DataPaths.h"
#include "core/RefusedLinkWrites.h"

#include "common/NamedPipes.h"
#include "common/QtPrinters.h"
#include "common/TestFiles.h"

#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

TEST(ConsoleOwnFiles, AnotherUsersFileOrAPipeIsNeitherReadNorRewritten)
{
    const bool root = geteuid() == 0;
    for (const bool pipe : {false, true}) {
        if (!pipe && !root)
            continue;   // another user's files need root
        SCOPED_TRACE(pipe ? "a named pipe" : "another user's file");
        QTemporaryDir dir;
        const QString program = dir.path() + "/program/";
        const ProgramFolderScope scope(program);
        const QString extra = GetGamesExtraDataFileName(39);
        const QString played = GetSystemPlayedGamesFileName(39);
        const QString flipList = program + "console_computer/game_cfg/Commodore 64/zak.vfl";
        const QStringList files = {extra, played, flipList};
        for (const QString &file : files) {
            const QString folder = QFileInfo(file).absolutePath();
            QDir().mkpath(folder);
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
            if (pipe) {
                ASSERT_TRUE(MakeNamedPipe(file));
                continue;
            }
            WriteFile(file, file == extra  ? "3X<file>Zak.d64/><year>1988/>\r\n"
                            : file == played ? "<file>Zak.d64/>3X 2;3;4\r\n"
                                             : "UNIT 8\r\n/games/theirs.d64\r\n");
            ASSERT_EQ(::lchown(QFile::encodeName(file).constData(), 65534, 65534), 0);
        }
        QMap<QString, QByteArray> before;
        for (const QString &file : files)
            before[file] = pipe ? QByteArray() : ReadFile(file);
        TakeUntoldRefusedLinkWrites();

        // Each step beside the test: one that waits on a pipe fails the test and stops it.
        ConsoleMigrationReport report;
        ASSERT_NO_FATAL_FAILURE(report = CallBeside("the start's conversions", files, MigrateConsoleFiles));
        EXPECT_EQ(report.ChangedFiles, 0);
        EXPECT_TRUE(report.Ok()) << report.FailedFiles.join(", ").toStdString();

        EditorGame zak;
        zak.System = 39;
        zak.MediaKind = 3;
        zak.FileName = "Zak.d64";
        zak.Title = "Zak";
        std::vector<EditorGame> games{zak};
        ASSERT_NO_FATAL_FAILURE(CallBeside("the extra data's load", files, [&] { LoadEditorExtraData(games, [&](int) { return extra; }); }));
        EXPECT_TRUE(games[0].Year.isEmpty()) << "no line of theirs is taken";
        games[0].Year = "1988";
        QStringList failed;
        bool saved = true;
        ASSERT_NO_FATAL_FAILURE(
            saved = CallBeside("the extra data's save", files, [&] { return SaveEditorExtraData(games, [&](int) { return extra; }, &failed); }));
        EXPECT_FALSE(saved);
        EXPECT_EQ(failed, QStringList{extra});

        QStringList disks;
        ASSERT_NO_FATAL_FAILURE(disks = CallBeside("the flip list's read", files, [&] { return ReadFlipList(flipList); }));
        EXPECT_TRUE(disks.isEmpty());

        for (const QString &file : files) {
            EXPECT_EQ(QFileInfo(file).isFile(), !pipe) << file.toStdString() << " is left as it stands";
            if (!pipe) {
                EXPECT_EQ(ReadFile(file), before[file]) << file.toStdString();
            }
        }
        if (!pipe) {
            QStringList told;
            for (const RefusedLinkWrite &t : TakeUntoldRefusedLinkWrites())
                if (t.Read)
                    told << t.File;
            told.sort();
            QStringList expected = files;
            expected.sort();
            EXPECT_EQ(told, expected) << "each file told once as not read";
        }
    }
}
