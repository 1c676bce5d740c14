/*
 * Checks how the list of console and computer systems is filled: which rows show, which one is
 * selected and what kind text and picture a row carries. The mode decides what makes a system
 * visible: a games list on disk, or a game folder reported by the caller. Rows are hidden rather
 * than left out, so their number stays the same while the visible ones change. The same rules are
 * then checked once more through a real tree view.
 */
#include "core/DataPaths.h"
#include "core/Globals.h"
#include "ui/conscomp/ConsoleSystemsList.h"
#include "core/uCommonCustom.h"

#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Rows do not stand in order of system number, so a row has to be looked up by its system; -1
// means that it is not there.
int RowOf(const ConsoleSystemsListFill &fill, int system)
{
    for (int i = 0; i < int(fill.Rows.size()); ++i)
        if (fill.Rows[size_t(i)].System == system)
            return i;
    return -1;
}

}  // namespace

TEST(ConsoleSystemsList, RowsVisibilityAndSelection)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString saved = ProgramFolder;
    ProgramFolder = dir.path() + QLatin1Char('/');
    QDir().mkpath(GamesListFolder(2, 0));
    // Two systems get a list, so three rows are shown below: these two and "All Systems".
    for (int system : {3, 39}) {
        QFile list(GamesListFolder(2, 0) + SystemGamesListFile(system));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("0031<file>a.nes/><size>1/>\r\n");
    }

    // Games-list mode: only systems with a list (and "All Systems") show.
    const ConsoleSystemsListFill lists = ConsoleSystemsListRows(39, ConsoleSystemsListMode::WithGamesList, 0);
    // All 66 systems plus "All Systems" are present, most of them hidden. The fill by game folders
    // further down has 66 rows, without that first entry.
    ASSERT_EQ(lists.Rows.size(), 67u);
    EXPECT_EQ(lists.Rows[0].Caption, "All Systems");
    int shown = 0;
    for (const ConsoleSystemsListRow &row : lists.Rows)
        shown += row.Visible ? 1 : 0;
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(lists.SelectedRow, RowOf(lists, 39));
    EXPECT_EQ(lists.Rows[size_t(RowOf(lists, 39))].KindText, "      computer");

    // A hidden or unknown system to select falls back to the first shown row.
    const ConsoleSystemsListFill hidden = ConsoleSystemsListRows(21, ConsoleSystemsListMode::WithGamesList, 1);
    ASSERT_GE(hidden.SelectedRow, 0);
    EXPECT_EQ(hidden.Rows[size_t(hidden.SelectedRow)].System, 39) << "Commodore 64 sorts before Nintendo 8-bit";
    // The two numbers that are no system differ: -1 selects the first row, while an unknown 500
    // selects nothing when every system is shown.
    EXPECT_EQ(ConsoleSystemsListRows(-1, ConsoleSystemsListMode::All, 0).SelectedRow, 0);
    EXPECT_EQ(ConsoleSystemsListRows(500, ConsoleSystemsListMode::All, 0).SelectedRow, -1);

    // Game folders come from the caller; Atari 2600 is a console first.
    const ConsoleSystemsListFill folders =
        ConsoleSystemsListRows(5, ConsoleSystemsListMode::WithGameFolders, 1, [](int s) { return s == 5; });
    ASSERT_EQ(folders.Rows.size(), 66u);
    EXPECT_EQ(folders.SelectedRow, RowOf(folders, 5));
    EXPECT_EQ(folders.Rows[size_t(folders.SelectedRow)].KindText, "      console");
    EXPECT_FALSE(folders.Rows[size_t(RowOf(folders, 3))].Visible);

    // The numbered form: second image set, no kind, nothing selected.
    const ConsoleSystemsListFill numbered = ConsoleSystemsListRows(3, ConsoleSystemsListMode::Numbered, 1);
    EXPECT_EQ(numbered.SelectedRow, -1);
    EXPECT_EQ(numbered.Rows[size_t(RowOf(numbered, 3))].ImageIndex, 8);
    EXPECT_TRUE(numbered.Rows[0].KindText.isEmpty());

    // The view form hides the rows and selects the system.
    QTreeView view;
    // Mode and options are those of the first fill, so row numbers found in it also hold for the
    // view's model.
    FillConsoleSystemsList(&view, 3, ConsoleSystemsListMode::WithGamesList, 0);
    ASSERT_EQ(view.model()->rowCount(), 67);
    const int row = RowOf(lists, 3);
    EXPECT_EQ(view.currentIndex().row(), row);
    EXPECT_EQ(view.currentIndex().data(Qt::UserRole).toInt(), 3);
    EXPECT_TRUE(view.isRowHidden(RowOf(lists, 21), QModelIndex()));
    ProgramFolder = saved;
}
