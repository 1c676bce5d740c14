// Gathering the stored games lists into the one list the loader parses: the software-list pair
// with its status file spliced in, and console lists.
#include "core/Globals.h"
#include "catalogue/GamesListLoader.h"
#include "core/uCommonCustom.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/TestFiles.h"

namespace {
// Renders each gathered line through Compose, which replaces the content of one reused buffer, so
// the tests can compare whole lines of text. Each result is copied by fromUtf8 before the next
// round.
QStringList Composed(const GatheredLists &lists)
{
    QStringList out;
    QByteArray line;
    for (const GatheredLine &l : lists.Lines) {
        lists.Compose(l, line);
        out << QString::fromUtf8(line);
    }
    return out;
}
}   // namespace

TEST(GatherLists, SoftwareListPairSplicesStatusAndNamesTheList)
{
    QTemporaryDir dir;
    // The gather functions take no path, so the program folder has to point here before they run.
    ProgramFolderScope scope(dir.path() + "/");
    const QString folder = dir.path() + "/arcade/mame_softwarelist_games/";
    // No blank line or section parts the smb entry from the header, yet smb must be kept while x
    // and y are dropped. The header's title ends up in the softtitle tag, and the list name in
    // softfile.
    WriteFile(folder + "nes.zv", "[info_file]\r\ntitle=Nintendo Entertainment System cartridges\r\nx=1\r\ny=2\r\n"
                                 "smb=<title>Super Mario Bros./>\r\n\r\n[section]\r\nzelda=<title>Zelda/>\r\n");
    // "S1;" lands between "smb=" and its title tag. zelda has no status line and is still
    // gathered.
    WriteFile(folder + "nes.zvstatus", "smb=S1;\r\nsmb=ignored\r\n");

    GatheredLists lists;
    ASSERT_TRUE(GatherListPair(lists, 1, "nes"));
    const QString soft = "<softfile>nes/><softtitle>Nintendo Entertainment System cartridges/>";
    EXPECT_EQ(Composed(lists), (QStringList{"smb=S1;<title>Super Mario Bros./>" + soft, "zelda=<title>Zelda/>" + soft}))
        << "the first status line of a name wins; header, sections and empty lines are dropped";

    QFile::remove(folder + "nes.zvstatus");
    GatheredLists untouched;
    EXPECT_FALSE(GatherListPair(untouched, 1, "nes")) << "a missing status file gathers nothing";
    EXPECT_EQ(untouched.Count(), 0u);
}

TEST(GatherLists, ConsoleListDropsEmptyLines)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    const int system = 1;
    // One line ends in a bare LF and one in CRLF; neither ending may show in the result.
    WriteFile(dir.path() + "/console_computer/games/" + SystemGamesListFile(system), "a\n\nb\r\n");
    GatheredLists lists;
    EXPECT_TRUE(GatherConsoleList(lists, system));
    EXPECT_EQ(Composed(lists), (QStringList{"a", "b"}));
    EXPECT_FALSE(GatherConsoleList(lists, 2)) << "a system without a list file";
    EXPECT_FALSE(GatherConsoleList(lists, 0)) << "no system";
}
