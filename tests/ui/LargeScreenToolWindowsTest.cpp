// The large-screen (4K) arrangement of the console settings windows and the game file tools: each
// window, opened with the mode on, at the sizes a user sees (window, fonts, icons, rows, buttons).

#include "catalogue/GamesListItems.h"
#include "conscomp/SystemSettings.h"
#include "core/ArcadeSystems.h"
#include "core/Globals.h"
#include "gamefiles/SeveralGamesFiles.h"
#include "media/icons/ProgramIcons.h"
#include "ui/conscomp/uConsCompEmulatorsSetup.h"
#include "ui/conscomp/uConsCompGamesFolders.h"
#include "ui/conscomp/uConsCompSystemSelector.h"
#include "ui/gamefiles/uCopyMoveGameFiles.h"
#include "ui/gamefiles/uDeleteGameFiles.h"
#include "ui/gamefiles/uDeleteMultipleGamesFiles.h"
#include "ui/gamefiles/uDeleteMultipleGamesViewFiles.h"

#include "common/TestFiles.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The system number that the emulators setup and games folders cases pass to their windows.
constexpr int Genesis = 4;

// Turns the global large-screen flag on for one scope and puts back whatever value it had. The
// destructor does the restoring, so a fatal assertion that returns early from the test still
// leaves the flag as the next test expects it.
class LargeScreenScope {
public:
    LargeScreenScope() : old_(UltraHD4KMode) { UltraHD4KMode = 1; }
    ~LargeScreenScope() { UltraHD4KMode = old_; }
    // Not copyable: a copy's destructor would write its saved value into the global a second time,
    // at the end of the copy's own life.
    LargeScreenScope(const LargeScreenScope &) = delete;
    LargeScreenScope &operator=(const LargeScreenScope &) = delete;

private:
    quint8 old_;
};

// Searches every level below the window for a button with exactly this caption and returns the
// first match. Null when there is none, which the test asserts against before it reads the button.
QPushButton *ButtonCaptioned(QWidget &window, const QString &caption)
{
    for (QPushButton *b : window.findChildren<QPushButton *>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

// One arcade game with its archive, as the several-games tool lists it.
std::vector<SeveralGamesEntry> OneArcadeGame(const QString &folder)
{
    SeveralGamesEntry entry;
    entry.Item = 0;
    entry.Game.ArcadeSystem = ArcadeSystemMame;
    entry.Game.SetName = QStringLiteral("galaga");
    entry.Game.Title = QStringLiteral("Galaga");
    GameFileRow row;
    row.Class = GameFileClass::Archive;
    // Only the path is made here; the test writes the file itself, one byte long, to agree with
    // the row's Size and the entry's ArchiveBytes.
    row.Path = folder + QStringLiteral("/roms/galaga.zip");
    row.Size = 1;
    entry.Files.push_back(row);
    entry.ArchiveBytes = 1;
    return {entry};
}

// One row of the test's table: how to open a window and what to expect of it. The common loop
// skips a check whose field is empty, null, zero or negative, and what is particular to one window
// goes into more.
struct LargeWindowCase {
    const char *window;
    std::function<std::unique_ptr<QWidget>()> open;
    // Width and height are judged separately: a default QSize(), which Qt makes -1 by -1, checks
    // neither.
    QSize client;                // a 0 height: only the width is the mode's
    const char *view;            // the list whose pictures are checked
    // Zero or less skips the check, as -1 does for the several-games tool, whose picture is
    // checked by its painted pixels instead.
    int icons;                   // their side
    QSize cells;                 // the list's grid; empty: none
    QStringList buttons;         // at 168 by 45 (at least, for buttons that hold longer captions)
    std::function<void(QWidget &)> more;
};

} // namespace

TEST(LargeScreenToolWindows, OpenAtTheModesSizes)
{
    // Set before any window is made and, being declared first, undone after everything else here
    // is gone.
    LargeScreenScope mode;
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    ConsoleSystemSettings settings;
    ResetSystemSettings(settings);
    std::vector<SeveralGamesEntry> games = OneArcadeGame(dir.path());
    WriteFile(games[0].Files[0].Path, "x");
    // Filled by the several-games case's icon hook as the list paints, then read by that case's
    // own checks.
    QList<int> iconSizesAsked;

    // Sizes are written as sums to show their parts. The first window is 11 * 156 + 16 + 20 + 1000
    // = 2752 wide, with eleven grid cells across and the 1000-wide settings panel, and 6 * 243 +
    // 16 = 1474 high, with six rows of cells. The lambdas capture the test's locals by reference,
    // so the table must not outlive the test.
    const LargeWindowCase cases[] = {
        {"emulators setup", [&] { return std::make_unique<TFormConsCompEmulatorsSetup>(settings, Genesis); },
         QSize(11 * 156 + 16 + 20 + 1000, 6 * 243 + 16), "Systems", 128, QSize(156, 243), {"Apply", "Abort"},
         [](QWidget &w) {
             EXPECT_EQ(w.findChild<QLabel *>("LabelSystemTitle")->font().pointSize(), 22);
             EXPECT_EQ(w.findChild<QWidget *>("PanelSystemSettings")->width(), 1000);
             EXPECT_EQ(w.findChild<QLabel *>("EmuIcon")->size(), QSize(48, 48));
             EXPECT_EQ(w.findChild<QLabel *>("VirtualDriveIcon")->size(), QSize(48, 48));
         }},
        {"games folders", [&] { return std::make_unique<TFormConsCompGamesFolders>(settings, Genesis); },
         QSize(11 * 156 + 16 + 20 + 1000, 6 * 243 + 16), "Systems", 128, QSize(156, 243), {"Apply", "Abort"},
         [](QWidget &w) {
             auto &folders = static_cast<TFormConsCompGamesFolders &>(w);
             // A folder has to be added first: for a list without rows sizeHintForRow(0) gives -1,
             // and there would be no row height to compare with 37.
             folders.AddFolder(1, "/games/genesis");
             auto *list = w.findChild<QListWidget *>("FolderROM");
             EXPECT_EQ(list->size(), QSize(794, 159));
             EXPECT_EQ(list->sizeHintForRow(0), 37);
             EXPECT_EQ(w.findChild<QLabel *>("IconMedia_ROM")->size(), QSize(32, 32));
             EXPECT_EQ(w.findChild<QPushButton *>("ButtonAddFolder_ROM")->size(), QSize(89, 36));
             EXPECT_EQ(w.findChild<QWidget *>("PanelBottom")->height(), 71);
         }},
        {"systems selector", [&] { return std::make_unique<TFormConsCompSystemSelector>(2, 0, std::function<bool(int)>(), nullptr); },
         QSize(2200, 5 * 243 + 16 + 71), "Systems", 128, QSize(156, 243), {"Help", "Confirm", "Abort"},
         [](QWidget &w) {
             // Fourteen cells of 156 take 2184 of the selector's 2200 width; its height, 5 * 243 +
             // 16 + 71 = 1302, holds five rows and the 71-high bottom panel.
             auto *list = w.findChild<QListWidget *>("Systems");
             EXPECT_EQ(list->count(), ConsoleSystemCount + 1);
             EXPECT_EQ(w.findChild<QWidget *>("PanelBottom")->height(), 71);
             // Every system in view, fourteen a row in five rows, with the large scroll bars.
             w.show();
             QApplication::processEvents();
             const int firstTop = list->visualItemRect(list->item(0)).top();
             int firstRow = 0;
             for (int i = 0; i < list->count(); ++i) {
                 // The cell is in viewport coordinates, like the viewport's own rect, so one that
                 // is partly scrolled off fails the test for being contained.
                 const QRect cell = list->visualItemRect(list->item(i));
                 EXPECT_TRUE(list->viewport()->rect().contains(cell)) << list->item(i)->text().toStdString() << " is cut";
                 // Counts the items level with the first one, which gives the length of the first
                 // row.
                 firstRow += cell.top() == firstTop ? 1 : 0;
             }
             EXPECT_EQ(firstRow, 14);
         }},
        {"copy and move progress", [&] {
             return std::make_unique<TFormCopyMoveGameFiles>(GameFilesOperation::Copy, "Copy", std::vector<GameFilesJob>(),
                                                             dir.filePath("out"), false, true);
         },
         QSize(1360, 815), nullptr, 0, QSize(), {"Cancel"}, {}},
        {"one-game tool", [&] {
             TEasyGameInfo game;
             game.ArcadeSystem = ArcadeSystemMame;
             game.SetName = QStringLiteral("galaga");
             game.Title = QStringLiteral("Galaga");
             return std::make_unique<TFormDeleteGameFiles>(GameFilesOperation::Delete, "Delete Selected Games Files", game,
                                                           games[0].Files, DefaultGameFileToolOptions(GameFilesOperation::Delete));
         },
         QSize(1360, 0), nullptr, 0, QSize(), {"Help", "Delete Files", "Cancel"},
         [](QWidget &w) {
             EXPECT_EQ(w.findChild<QLabel *>("LabelGameTitle")->font().pointSize(), 19);
             // The header's pictures come at a standard size, so none is drawn small in its box.
             for (const char *picture : {"ImageStatusIcon", "ImageEmulatorIcon"})
                 EXPECT_EQ(w.findChild<QLabel *>(picture)->size(), QSize(68, 68)) << picture;
             for (const char *box : {"CheckBoxROM", "CheckBoxCHD", "CheckBoxCFG"}) {
                 EXPECT_GE(w.findChild<QWidget *>(box)->minimumHeight(), 36) << box;
                 EXPECT_EQ(w.findChild<QWidget *>(box)->font().pointSize(), 16) << box;
             }
         }},
        {"several-games tool", [&] {
             // The icon hook is set after construction but before the window is shown, so the
             // painting checked below goes through it.
             auto tool = std::make_unique<TFormDeleteMultipleGamesFiles>(SeveralGamesMode{GameFilesOperation::Delete, false},
                                                                         "Delete Selected Games Files", games,
                                                                         DefaultGameFileToolOptions(GameFilesOperation::Delete));
             // The program's standard icons exist at their list sizes only.
             tool->StandardIcon = [&iconSizesAsked](int, int size) {
                 iconSizesAsked << size;
                 // Any other size yields a null picture, so a tile that asked for one would have
                 // no red in it and fail the pixel check below.
                 if (std::find(StandardIconSizes.begin(), StandardIconSizes.end(), size) == StandardIconSizes.end())
                     return QPixmap();
                 QPixmap p(size, size);
                 p.fill(Qt::red);
                 return p;
             };
             return tool;
         },
         QSize(), "ListViewGames", -1, QSize(), {"Help", "Delete Files", "Cancel"},
         [&iconSizesAsked](QWidget &w) {
             auto *list = w.findChild<QListWidget *>("ListViewGames");
             EXPECT_EQ(list->gridSize().height(), 80);
             w.show();
             QApplication::processEvents();
             // Grabbing the viewport paints it into an image at once, so the check does not depend
             // on when the window system would have painted it.
             const QImage tiles = list->viewport()->grab().toImage();
             ASSERT_FALSE(iconSizesAsked.isEmpty()) << "a tile shows its status picture";
             EXPECT_EQ(iconSizesAsked.first(), 68);
             const QRect tile = list->visualItemRect(list->item(0));
             // Samples the middle of the picture: 4 in from the tile's left edge, then 34, half of
             // 68. A tile that starts at x 0 is read at x 38, halfway down its height.
             EXPECT_EQ(tiles.pixelColor(tile.left() + 4 + 34, tile.center().y()), QColor(Qt::red)) << "the status picture is drawn";
             for (const char *box : {"CheckBoxROM", "CheckBoxCHD", "CheckBoxCFG"})
                 EXPECT_GE(w.findChild<QWidget *>(box)->minimumHeight(), 36) << box;
         }},
        {"several-games file view", [&] {
             return std::make_unique<TFormDeleteMultipleGamesViewFiles>(games, std::vector<int>{0}, GameFilesOperation::Delete,
                                                                        SeveralGamesChoice{true, true, true, true});
         },
         QSize(1400, 0), "ListViewFiles", 68, QSize(), {"Close", "Show Only Files to Delete"},
         [](QWidget &w) {
             auto *tree = w.findChild<QTreeWidget *>("ListViewFiles");
             // The tree has two levels, a top-level item with its files below it. Both carry an
             // item font of 18, while the tree's own font stays at the window's 16.
             const QTreeWidgetItem *group = tree->topLevelItem(0);
             EXPECT_EQ(group->font(0).pointSize(), 18);
             EXPECT_EQ(group->child(0)->font(0).pointSize(), 18);
             EXPECT_EQ(tree->font().pointSize(), 16);
             // The index of the first file, child 0 of top-level row 0. Its row must be at least
             // 98 high, 30 more than its 68-pixel picture.
             const QModelIndex row = tree->model()->index(0, 0, tree->model()->index(0, 0));
             EXPECT_GE(tree->sizeHintForIndex(row).height(), 98);
         }},
    };
    for (const LargeWindowCase &c : cases) {
        SCOPED_TRACE(c.window);
        std::unique_ptr<QWidget> w = c.open();
        // The least size the layout can do with. A window can have the right size and still be too
        // small for its controls, which the comparisons with this value catch.
        const QSize least = w->minimumSizeHint();
        if (c.client.width() > 0) {
            EXPECT_EQ(w->width(), c.client.width());
            EXPECT_LE(least.width(), w->width()) << "the controls fit the window";
        }
        if (c.client.height() > 0) {
            EXPECT_EQ(w->height(), c.client.height());
            EXPECT_LE(least.height(), w->height()) << "the controls fit the window";
        }
        EXPECT_EQ(w->font().pointSize(), 16);
        if (c.view) {
            auto *view = w->findChild<QAbstractItemView *>(c.view);
            // Fatal here means the whole test ends and later cases do not run, though the open
            // window and the scopes are still cleaned up.
            ASSERT_NE(view, nullptr);
            if (c.icons > 0) {
                EXPECT_EQ(view->iconSize(), QSize(c.icons, c.icons));
            }
            if (!c.cells.isEmpty()) {
                // The cast is not checked, so cells may be given only for a view that is a
                // QListView; the tree of the file view leaves them empty.
                EXPECT_EQ(static_cast<QListView *>(view)->gridSize(), c.cells);
            }
        }
        for (const QString &caption : c.buttons) {
            QPushButton *b = ButtonCaptioned(*w, caption);
            ASSERT_NE(b, nullptr) << caption.toStdString();
            EXPECT_GE(b->width(), 168) << caption.toStdString();
            EXPECT_EQ(b->height(), 45) << caption.toStdString();
            EXPECT_EQ(b->font().pointSize(), 16) << caption.toStdString();
        }
        // Calling an empty std::function throws, and the copy and move case has none.
        if (c.more)
            c.more(*w);
    }
}
