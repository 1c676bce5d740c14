/*
 * Checks how old lines of the console games lists, the extra data and the played games are turned
 * into their new form, first as texts in memory and then as files on disk. The text test hands a
 * converter a byte array that it edits in place, and compares both the text and the returned flag.
 * The file test points the global ProgramFolder at a temporary folder before it asks for any path,
 * writes four files there, runs MigrateConsoleFiles and reads them back. As ProgramFolder is
 * shared with the rest of the program, the test puts the old value back at its end.
 */
#include "core/DataPaths.h"
#include "core/Globals.h"
#include "conscomp/ConsoleFileMigrations.h"
#include "catalogue/GameExtraData.h"
#include "catalogue/PlayedGames.h"
#include "core/uCommonCustom.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct MigrationCase {
    const char *name;
    bool (*migrate)(QByteArray &);
    const char *before;
    // A null sets two expectations at once: the converter returns false and the text still equals
    // before.
    const char *after;   // nullptr: unchanged
};

}  // namespace

TEST(ConsoleFileMigrations, TextConversions)
{
    // The cases also pin the direction of the walk, from the last line up. With the lines X, new,
    // Z just the Z goes, since the new line in the middle ends the walk before it reaches X; a new
    // last line therefore leaves the old one above it as it is.
    const MigrationCase cases[] = {
        // Console games lists: the fifth character goes; the walk stops at a line in the new form.
        {"console list, all old", MigrateConsoleGamesListText, "0011X<file>a.zip/>\r\n0012Y<file>b.zip/>\r\n",
         "0011<file>a.zip/>\r\n0012<file>b.zip/>\r\n"},
        {"console list, last line new", MigrateConsoleGamesListText,
         "0011X<file>a.zip/>\r\n0011<file>b.zip/>\r\n", nullptr},
        {"console list, new line in the middle", MigrateConsoleGamesListText,
         "0011X<file>a.zip/>\r\n0011<file>b.zip/>\r\n0011Z<file>c.zip/>\r\n\r\n",
         "0011X<file>a.zip/>\r\n0011<file>b.zip/>\r\n0011<file>c.zip/>\r\n\r\n"},
        {"console list, short line left alone", MigrateConsoleGamesListText, "001\n0011X<file>a/>\n",
         "001\n0011<file>a/>\n"},
        {"console list, LF only and no final line end", MigrateConsoleGamesListText, "0011X<file>a/>",
         "0011<file>a/>"},
        // Extra data: the second character goes.
        {"extra data", MigrateGamesExtraDataText, "1X<file>a.zip/><title>A/>\r\n",
         "1<file>a.zip/><title>A/>\r\n"},
        {"extra data, already new", MigrateGamesExtraDataText, "1<file>a.zip/><title>A/>\r\n", nullptr},
        // Played games: the second character after the first "/>" goes unless it is a blank.
        {"played, old", MigratePlayedGamesText, "<file>a.zip/>1X 3;100;200\r\n<file>b.zip/>2Y 1;5;6\r\n",
         "<file>a.zip/>1 3;100;200\r\n<file>b.zip/>2 1;5;6\r\n"},
        {"played, new lines kept", MigratePlayedGamesText, "<file>a.zip/>1 3;100;200\r\n", nullptr},
        {"played, a line in neither form keeps its count", MigratePlayedGamesText, "<file>a.zip/>13;100\r\n",
         nullptr},
        {"played, a line without the field end stops", MigratePlayedGamesText,
         "<file>a.zip/>1X 3\r\nbroken\r\n<file>b.zip/>1Y 3\r\n",
         "<file>a.zip/>1X 3\r\nbroken\r\n<file>b.zip/>1 3\r\n"},
        {"played, UTF-8 character removed whole", MigratePlayedGamesText, "<file>a/>1\xC3\xA9 3\n",
         "<file>a/>1 3\n"},
        {"empty text", MigrateConsoleGamesListText, "", nullptr},
    };
    for (const MigrationCase &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray text(c.before);
        const bool changed = c.migrate(text);
        EXPECT_EQ(changed, c.after != nullptr);
        EXPECT_EQ(text, QByteArray(c.after ? c.after : c.before));
    }
}

TEST(ConsoleFileMigrations, FilesRewrittenOnlyWhenChanged)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString saved = ProgramFolder;
    ProgramFolder = dir.path() + QLatin1Char('/');

    // A failed ASSERT_TRUE leaves just this lambda, not the test. The file is closed when the
    // lambda ends, so the text is on disk before the migration reads it.
    auto write = [](const QString &path, const QByteArray &text) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // The marker text keeps a missing file apart from an empty one in the comparisons below.
    auto read = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    };
    const QString oldList = GamesListFolder(2, 0) + SystemGamesListFile(1);
    const QString newList = GamesListFolder(2, 0) + SystemGamesListFile(2);
    const QString played = GetSystemPlayedGamesFileName(3);
    const QString extra = GetGamesExtraDataFileName(4);
    write(oldList, "0011X<file>a.sfc/><size>1/>\r\n");
    write(newList, "0021<file>b.gba/><size>1/>\r\n");
    write(played, "<file>c.nes/>1X 2;3;4\r\n");
    write(extra, "1X<file>d.md/><title>D/>\r\n");
    // Taken before the run, because a rewrite with the same bytes would pass the text comparison
    // and show in the time alone.
    const QDateTime untouched = QFileInfo(newList).lastModified();

    const ConsoleMigrationReport report = MigrateConsoleFiles();
    EXPECT_TRUE(report.Ok());
    // Four files were written and one was in the new form already, which leaves the old list, the
    // played games and the extra data.
    EXPECT_EQ(report.ChangedFiles, 3);
    EXPECT_EQ(read(oldList), "0011<file>a.sfc/><size>1/>\r\n");
    EXPECT_EQ(read(newList), "0021<file>b.gba/><size>1/>\r\n");
    EXPECT_EQ(QFileInfo(newList).lastModified(), untouched);
    EXPECT_EQ(read(played), "<file>c.nes/>1 2;3;4\r\n");
    EXPECT_EQ(read(extra), "1<file>d.md/><title>D/>\r\n");

    // A second run finds nothing to do.
    EXPECT_EQ(MigrateConsoleFiles().ChangedFiles, 0);
    // The checks in the test's own body since the change are EXPECTs, which do not leave the test,
    // so a failed one still gets here. An ASSERT added in between could leave the global pointing
    // at a deleted folder.
    ProgramFolder = saved;
}
