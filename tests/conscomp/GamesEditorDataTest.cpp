#include "conscomp/GamesEditorData.h"

#include "common/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
EditorGame Game(int system, const QString &file, const QString &title, const QString &year = {})
{
    EditorGame g;
    g.System = system;
    g.MediaKind = 3;
    g.FileName = file;
    g.Title = title;
    g.Year = year;
    return g;
}
} // namespace

TEST(GamesEditorData, LoadingReadsOnlyGamesWithoutInfoAndSavingKeepsOtherGamesLines)
{
    QTemporaryDir dir;
    const auto fileFor = [&](int system) { return dir.filePath(QString("extra/%1.txt").arg(system)); };
    WriteFile(fileFor(39), "3<FILE>Zak.d64/><title>Zak McKracken/><year>1988/>\r\n"
                           "3<file>Lost.d64/><year>1990/>\r\n"
                           "3<file>Known.d64/><year>1111/>\r\n");
    std::vector<EditorGame> games = {Game(39, "zak.d64", "zak"), Game(39, "Known.d64", "Known", "1987"), Game(44, "Lotus.adf", "Lotus")};
    games[0].FileName = "Zak.d64";
    LoadEditorExtraData(games, fileFor);
    EXPECT_EQ(games[0].Title, "Zak McKracken");
    EXPECT_EQ(games[0].Year, "1988");
    EXPECT_EQ(games[1].Year, "1987");   // the list's own year wins; its line is not read

    // A title equal to the file name gets no title tag; the line of a game the editor does not
    // hold stays; Lotus gets its first line and a new file.
    games[0].Title = "Zak";
    games[2].Manufacturer = "Gremlin";
    ASSERT_TRUE(SaveEditorExtraData(games, fileFor, nullptr));
    EXPECT_EQ(ReadFile(fileFor(39)), "3<file>Lost.d64/><year>1990/>\r\n"
                                     "3<file>Zak.d64/><year>1988/>\r\n"
                                     "3<file>Known.d64/><year>1987/>\r\n");
    EXPECT_EQ(ReadFile(fileFor(44)), "3<file>Lotus.adf/><manuf>Gremlin/>\r\n");

    // Clearing every field of a system's games lasts.
    games[2].Manufacturer.clear();
    ASSERT_TRUE(SaveEditorExtraData(games, fileFor, nullptr));
    EXPECT_EQ(ReadFile(fileFor(44)), "");
    std::vector<EditorGame> again = {Game(44, "Lotus.adf", "Lotus")};
    LoadEditorExtraData(again, fileFor);
    EXPECT_EQ(again[0].Manufacturer, "");

    // A failed write is reported with its file.
    QStringList failed;
    games[2].Year = "1990";
    const auto blocked = [&](int) { return dir.filePath("extra/44.txt/x.txt"); };
    EXPECT_FALSE(SaveEditorExtraData({games[2]}, blocked, &failed));
    EXPECT_EQ(failed, QStringList{blocked(44)});
}
