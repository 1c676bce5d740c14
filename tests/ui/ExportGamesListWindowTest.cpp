/*
 * Exercises the window that exports a games list to a file, using a few hand-made games and a
 * temporary folder instead of a real catalogue. The first test switches formats, exports through a
 * replaced file prompt and compares the bytes written, then closes the window and opens a second
 * one on the same ini file to see which options survive. The exports and the close must run in
 * that order, since the later checks read what they left behind. The second test lays the window
 * out in both sizes and measures the format captions.
 */
#include "catalogue/GamesListItems.h"
#include "core/ArcadeSystems.h"
#include "core/IniFile.h"
#include "ui/gamefiles/uArcadeExportGamesList.h"

#include "common/MessageBoxAnswers.h"
#include "common/ModeScopes.h"
#include "common/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QGroupBox>
#include <QTemporaryDir>
#include <QFontMetrics>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

namespace {

// The system and kind are narrowed to quint8, so 255, given to the console game, is the largest
// value that arrives unchanged.
TEasyGameInfo Item(const QString &set, int system, const QString &title, int gameKind = 0)
{
    TEasyGameInfo item;
    item.SetName = set;
    item.ArcadeSystem = quint8(system);
    item.Title = title;
    item.GameKind = quint8(gameKind);
    return item;
}

}   // namespace

// The window walks the shown order, asks for the file only when there is something to write,
// writes the chosen format and keeps its options when it closes.
TEST(ExportGamesListWindow, ExportsTheShownOrderAndKeepsItsOptions)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("zv_extras.ini"));
    GamesListData data;
    data.Items = {Item("galaga", ArcadeSystemMame, "Galaga"), Item("sonic.bin", 255, "Sonic", 1),
                  Item("scud", ArcadeSystemSupermodel, "Scud Race"), Item("pacman", ArcadeSystemMame, "Pac-Man, \"Plus\"")};
    ExportGamesSource source;
    source.Games = &data;
    // These are positions in Items: 3, 1, 0 means pacman, sonic.bin, galaga. Scud, at 2, is left
    // out, so it would show up in the output if an export ignored this order.
    source.VisibleOrder = {3, 1, 0};

    MessageBoxAnswers answers;
    int asked = 0;
    QStringList startFolders;
    std::vector<bool> csv;
    const QString out = dir.filePath(QStringLiteral("list.txt"));
    {
        TFormArcadeExportGamesList window(source, ini);
        // Stands in for the file dialog and captures the locals by reference, so they are declared
        // outside the window's block. It returns the same path each time, so the second export
        // replaces the first one's file.
        window.AskFileName = [&](const QString &folder, bool asCsv) {
            ++asked;
            startFolders << folder;
            csv.push_back(asCsv);
            return out;
        };
        // isVisibleTo tells whether the group would appear if the window were shown, which lets
        // the test run without showing it.
        EXPECT_TRUE(window.GroupGameInfo->isVisibleTo(&window)) << "full format shows the info list";

        window.ChooseMode(ExportFormatMode::FullSelected);
        EXPECT_FALSE(window.ExportGamesList());
        EXPECT_EQ(asked, 0) << "nothing selected: no dialog, no file";

        window.ChooseMode(ExportFormatMode::ShortVisible);
        EXPECT_FALSE(window.GroupGameInfo->isVisibleTo(&window));
        ASSERT_TRUE(window.ExportGamesList());
        EXPECT_EQ(ReadFile(out), QByteArray("pacman=mame\r\ngalaga=mame\r\n")) << "console game skipped, shown order kept";

        window.ChooseMode(ExportFormatMode::FullVisible);
        window.CheckExcelFormat->setChecked(true);
        for (int i = 0; i < window.ListGameInfo->topLevelItemCount(); ++i) {
            QTreeWidgetItem *info = window.ListGameInfo->topLevelItem(i);
            // The id comes from the item's data, not its row. Ids 0 and 8 give the Title and Game
            // Name columns expected below.
            const int id = info->data(0, Qt::UserRole + 2).toInt();
            info->setCheckState(0, id == 0 || id == 8 ? Qt::Checked : Qt::Unchecked);
        }
        ASSERT_TRUE(window.ExportGamesList());
        // Each quote inside a field is doubled and the field is quoted, so the comma in Pac-Man,
        // "Plus" doesn't split it into two columns.
        EXPECT_EQ(ReadFile(out), QByteArray("\"Title\",\"Game Name\"\r\n\"Pac-Man, \"\"Plus\"\"\",\"pacman\"\r\n"
                                            "\"Galaga\",\"galaga\"\r\n"));

        window.CheckSystems[ArcadeSystemDaphne]->setChecked(false);
        window.reject();
    }
    // The dialog starts in the user's documents, then where the last list went; comma-separated
    // values are offered as such; each export says it is done.
    ASSERT_EQ(startFolders.size(), 2);
    EXPECT_NE(startFolders[0], QCoreApplication::applicationDirPath());
    EXPECT_TRUE(startFolders[0] == QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                || startFolders[0] == QDir::homePath())
        << startFolders[0].toStdString();
    EXPECT_EQ(startFolders[1], dir.path());
    EXPECT_EQ(csv, (std::vector<bool>{false, true}));
    // Three exports were tried but two boxes are expected: the one with nothing selected returns
    // false silently.
    ASSERT_EQ(answers.texts.size(), 2) << answers.texts.join('\n').toStdString();
    EXPECT_TRUE(answers.texts[0].contains("The games list was exported: 2 games written to")) << answers.texts[0].toStdString();
    EXPECT_TRUE(answers.texts[1].contains(out));
    const IniFile saved(ini);
    // The fallback is 1, so reading 0 proves the key was really written; a missing key would fail
    // here.
    EXPECT_EQ(saved.ReadInteger("ExportArcadeGames", "ExportAllGamesOption_Daphne", 1), 0);
    EXPECT_EQ(saved.ReadInteger("ExportArcadeGames", "GameInfoToExport_CheckedItem03", 1), 0);

    TFormArcadeExportGamesList again(source, ini);
    EXPECT_FALSE(again.CheckSystems[ArcadeSystemDaphne]->isChecked()) << "options come back at the next opening";
    EXPECT_EQ(again.StartFolder(), dir.path()) << "the last folder used is kept";
    // The first window was left on FullVisible, so the format is not among the options that come
    // back.
    EXPECT_EQ(again.ChosenMode(), ExportFormatMode::FullAll);
}

// Every caption of the format list is whole, the chosen one in bold too, in both sizes.
TEST(ExportGamesListWindow, FormatCaptionsAreWhole)
{
    QTemporaryDir dir;
    GamesListData data;
    ExportGamesSource source;
    source.Games = &data;
    for (const int large : {0, 1}) {
        SCOPED_TRACE(large ? "large" : "normal");
        // Declared before the window, so the size mode is in force while the window is built and
        // until it is destroyed.
        const UltraHDModeScope mode(large);
        TFormArcadeExportGamesList window(source, dir.filePath(QStringLiteral("zv_extras.ini")));
        window.show();
        // Lets pending layout events run, so the cell rectangles measured below are the final
        // ones.
        QApplication::processEvents();
        auto *list = window.findChild<QTreeWidget *>(QStringLiteral("ListViewFormats"));
        ASSERT_NE(list, nullptr);
        // Room kept free on both sides of the text: a style margin of 2 gives 2 * (2 + 1) = 6
        // pixels.
        const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
        for (QTreeWidgetItemIterator it(list); *it; ++it) {
            // The view draws an item's font resolved against its own.
            QFont bold = (*it)->font(0).resolve(list->font());
            // Every caption is measured in bold, since whichever is chosen needs the wider room.
            bold.setBold(true);
            const QRect cell = list->visualItemRect(*it);
            // The view elides a text whose exact width is over its room by any fraction.
            EXPECT_GE(cell.width() - margins, QFontMetricsF(bold).horizontalAdvance((*it)->text(0)))
                << "\"" << (*it)->text(0).toStdString() << "\" is cut";
            // QRect's right() is the last pixel inside: a cell at 0 that is 300 wide ends at 299,
            // which just fits a 300-pixel viewport.
            EXPECT_LE(cell.right(), list->viewport()->width() - 1) << (*it)->text(0).toStdString();
        }
        window.close();
    }
}
