// The large-screen (4K) arrangement of the dialogs that a run, the image tool bar and the games
// list open: each opened with the mode on, at the sizes a user sees (window, point sizes of its
// text, rows and columns, bottom panel and buttons).

#include "core/Globals.h"
#include "ui/arcade/uArcadeMultiSlotGames.h"
#include "ui/arcade/uArcadeRunExtraParameters.h"
#include "ui/arcade/uArcadeSoftwareListSelectMachineToRunGame.h"
#include "ui/arcade/uDaphneSettings.h"
#include "ui/arcade/uSEGAModel2EmulatorSettings.h"
#include "ui/arcade/uSupermodelSettings.h"
#include "ui/arcade/uZiNcSettings.h"
#include "ui/columns/uColumnsEditor.h"
#include "ui/filters/uSelectFilterSystem.h"
#include "ui/gamefiles/uDeleteMultipleGamesFiles.h"
#include "ui/imagesettings/uImageSelectors.h"
#include "ui/mameopts/uMAMESettings.h"
#include "ui/mameopts/uMAMESettings_SimpleMode.h"
#include "appearance/TAdvOfficeCheckBoxEx.h"
#include "appearance/TBitBtnEx.h"
#include "common/ModeScopes.h"
#include "common/ProgramLookScopes.h"
#include "common/TestFiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QCheckBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <tuple>

namespace {

MachineChoice ChooserMachine(int n)
{
    MachineChoice m;
    m.title = QStringLiteral("Machine %1").arg(n);
    m.name = QStringLiteral("machine%1").arg(n);
    m.manufacturer = QStringLiteral("Maker");
    m.refresh = MachineChooserRateText(QStringLiteral("60.098476"));
    m.cloneOf = n % 2 ? QString() : QStringLiteral("machine%1").arg(n - 1);
    m.saveState = QStringLiteral("Unsupported");
    return m;
}

GameRecord SlotGame(int n)
{
    GameRecord g;
    g.ArcadeSystem = 1;
    g.SetName = QStringLiteral("ng%1").arg(n);
    g.Title = QStringLiteral("Neo-Geo game %1").arg(n);
    g.Year = QStringLiteral("1994");
    g.Players = QStringLiteral("2");
    return g;
}

int RowHeight(QTreeWidget *list)
{
    return list->topLevelItemCount() > 0 ? list->visualItemRect(list->topLevelItem(0)).height() : -1;
}

// Every control shows its text at the mode's size: none keeps the normal 9 points (samples of a
// font the user chooses excepted).
void ExpectNoSmallText(QWidget &window, int least, const QStringList &samples = {})
{
    for (QWidget *w : window.findChildren<QWidget *>()) {
        if (samples.contains(w->objectName()))
            continue;
        const bool text = qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w) || qobject_cast<QTreeWidget *>(w)
                       || qobject_cast<QListWidget *>(w);
        if (text && !w->isHidden() && w->font().pointSize() < least)
            ADD_FAILURE() << w->metaObject()->className() << " " << w->objectName().toStdString() << " at "
                          << w->font().pointSize() << " points";
    }
}

}   // namespace

// The software-list machine chooser: client 2184 by 1211, 16 points, rows 37 high, its column
// widths (the first narrowed by a vertical scroll bar), every column's text within its column, a
// bottom panel 71 high with 168 by 45 buttons, the large check marks of the program's style, seen
// whole on the dark window, and no horizontal scrolling.
TEST(LargeScreenDialogs, MachineChooser)
{
    const UltraHDModeScope mode(1);
    const ProgramLookScope look(true);
    QTemporaryDir dir;
    for (const int machines : {3, 60}) {
        SCOPED_TRACE(machines);
        TFormArcadeSoftwareListMachineToRunGame w(nullptr, dir.filePath("zv_extras.ini"));
        w.CurrentMachine = QStringLiteral("machine2");   // its row bold
        for (int n = 1; n <= machines; ++n)
            w.AddMachine(ChooserMachine(n));
        w.Prepare();
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(w.size(), QSize(2184, 1211));
        EXPECT_LE(w.minimumSizeHint().width(), 2184) << "the controls fit the window";
        EXPECT_EQ(w.font().pointSize(), 16);
        ExpectNoSmallText(w, 16);
        EXPECT_GE(w.LabelGameTitle->font().pointSize(), 16);
        QTreeWidget *list = w.MachinesListView;
        EXPECT_EQ(list->header()->font().pointSize(), 16);
        EXPECT_EQ(list->topLevelItem(0)->font(0).pointSize(), 16) << "the machines' own fonts";
        EXPECT_EQ(RowHeight(list), 37);
        const bool bar = list->verticalScrollBar()->isVisible();
        EXPECT_EQ(bar, machines == 60);
        const int barWidth = bar ? list->verticalScrollBar()->width() : 0;
        // The designed widths; a column whose text needs more at the large font (the full
        // refresh rate, the "Save State" caption) takes it from the machine column.
        const int widths[] = {880, 250, 465, 145, 250, 138};
        int sum = 0;
        for (int c = 0; c <= 5; ++c) {
            sum += list->columnWidth(c);
            if (c > 0) {
                EXPECT_GE(list->columnWidth(c), widths[c]) << c;
            }
        }
        EXPECT_EQ(list->columnWidth(2), 465) << "a column with room keeps its width";
        // No text runs into the next column: each, in its row's font, fits its column with the
        // cell's margins.
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const QTreeWidgetItem *item = list->topLevelItem(row);
            for (int c = 0; c <= 5; ++c) {
                const int text = QFontMetrics(item->font(c)).horizontalAdvance(item->text(c));
                EXPECT_GE(list->columnWidth(c), text + 6) << "row " << row << " column " << c << ": "
                                                           << item->text(c).toStdString() << " is cut";
            }
        }
        EXPECT_EQ(list->topLevelItem(0)->text(3), "60.098476 Hz") << "the full rate in the large arrangement";
        EXPECT_GE(list->columnWidth(5), list->header()->fontMetrics().horizontalAdvance(QStringLiteral("Save State")) + 6);
        EXPECT_EQ(sum, 880 + 250 + 465 + 145 + 250 + 138 - barWidth);
        EXPECT_GE(list->columnWidth(6), 34);
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0) << "every column in view";
        EXPECT_EQ(list->iconSize().height(), 32);
        EXPECT_EQ(w.PanelBottom->height(), 71);
        for (QPushButton *b : {w.ButtonYes, w.ButtonNo, w.ButtonResetToCurrent})
            EXPECT_EQ(b->size(), QSize(168, 45)) << b->text().toStdString();
        for (QCheckBox *b : {w.ShowAvailableMachinesOnly, w.HidePreliminaryMachines}) {
            EXPECT_GE(b->height(), 36) << b->text().toStdString();
            const QRect mark = VisibleMark(b);
            EXPECT_GE(mark.width(), 21) << b->text().toStdString() << ": the unticked box is seen whole";
            EXPECT_GE(mark.height(), 21) << b->text().toStdString();
        }
        w.done(7);
    }
}

// The multi-slot window: 16 points, rows 37 high, the slot and status columns 35 and 34, the
// title at least 950 and taking what the others leave, the others never below their least
// widths, room for the ten slots of the largest machine, a 71-pixel bottom panel; the Neo-Geo
// machines at their columns. Outside the mode the title still fills the list.
TEST(LargeScreenDialogs, MultiSlotGames)
{
    for (const int large : {1, 0}) {
        SCOPED_TRACE(large ? "large" : "normal");
        const UltraHDModeScope mode(large);
        TFormArcadeMultiSlotGames w;
        w.SetMachine(QStringLiteral("neogeo"), 6);
        for (int n = 1; n <= 8; ++n)
            w.AddGame(SlotGame(n));
        // The six machines of the shipped file.
        QList<MultiSlotMachineInfo> boards{{QStringLiteral("neogeo"), QStringLiteral("Neo-Geo MV-6F"), QStringLiteral("1990"), 6,
                                            QStringLiteral("NEO-B1"), QStringLiteral("Six-slot cabinet board, the default machine")}};
        for (const int slots : {4, 2, 1, 1})
            boards.append({QStringLiteral("ng_mv%1f").arg(slots), QStringLiteral("Neo-Geo MV-%1F").arg(slots),
                           QStringLiteral("1990"), slots, QStringLiteral("NEO-B1"), QStringLiteral("A board")});
        // The longest name and chipset last, below the rows a list not yet shown would measure.
        boards.append({QStringLiteral("ng_mv1fz"), QStringLiteral("Neo-Geo MV-1FZ"), QStringLiteral("1990"), 1,
                       QStringLiteral("NEO-B1 and NEO-ZMC2"), QStringLiteral("Single-slot board")});
        // Each machine with its status picture, as the games list gives it.
        QPixmap picture(16, 16);
        picture.fill(Qt::red);
        w.SetNeoGeoMachines(boards, QStringLiteral("neogeo"), [&picture](const QString &) { return QIcon(picture); });
        w.show();
        QApplication::processEvents();
        QTreeWidget *list = w.GamesList;
        int sum = 0;
        for (int c = 0; c < list->columnCount(); ++c)
            if (!list->isColumnHidden(c))
                sum += list->columnWidth(c);
        EXPECT_EQ(sum, list->viewport()->width()) << "the title takes the rest of the list";
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
        // "Change" shows every Neo-Geo machine without scrolling in the games' place, and the
        // window keeps its size; choosing brings the games back.
        const QSize size = w.size();
        w.ShowMachinePanel();
        QApplication::processEvents();
        QTreeWidget *machines = w.MultiSlotMachines;
        EXPECT_TRUE(machines->viewport()->rect().contains(machines->visualItemRect(machines->topLevelItem(5))));
        EXPECT_FALSE(list->isVisible());
        EXPECT_EQ(w.size(), size);
        if (large) {
            EXPECT_EQ(RowHeight(machines), 37);
            const int machineColumns[] = {488, 100, 150};
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(machines->columnWidth(c), machineColumns[c]) << c;
            // Video chipset and name keep at least the large widths when their texts are short.
            EXPECT_GE(machines->columnWidth(3), 400);
            EXPECT_GE(machines->columnWidth(4), 250);
            EXPECT_EQ(machines->font().pointSize(), 16);
            for (QPushButton *b : {w.ButtonChangePanelNeoGeoMVS, w.ButtonOkMultiSlotMachines, w.ButtonCancelMultiSlotMachines})
                EXPECT_EQ(b->size(), QSize(168, 45)) << b->text().toStdString();
        }
        // Every machine's texts whole in their columns (the notes, the last one, take the rest):
        // as wide as the list itself measures them, with the pictures, now that every row shows.
        const QAbstractItemView *machinesView = machines;
        for (int c = 0; c + 1 < machines->columnCount(); ++c)
            EXPECT_GE(machines->columnWidth(c), machinesView->sizeHintForColumn(c)) << "column " << c << " cuts its texts";
        for (int row = 0; row < machines->topLevelItemCount(); ++row) {
            const QTreeWidgetItem *item = machines->topLevelItem(row);
            for (int c = 0; c + 1 < machines->columnCount(); ++c) {
                const QFont font = item->data(c, Qt::FontRole).isValid() ? item->font(c) : machines->font();
                EXPECT_EQ(font.pointSize(), machines->font().pointSize()) << "row " << row << " column " << c;
                EXPECT_GT(machines->columnWidth(c), QFontMetrics(font).horizontalAdvance(item->text(c)) + 4)
                    << item->text(c).toStdString() << " fits its column";
            }
        }
        w.AcceptMachine();
        QApplication::processEvents();
        EXPECT_TRUE(list->isVisible());
        if (!large)
            continue;
        EXPECT_EQ(w.font().pointSize(), 16);
        ExpectNoSmallText(w, 16);
        EXPECT_EQ(RowHeight(list), 37);
        EXPECT_EQ(list->columnWidth(0), 35);
        EXPECT_GE(list->columnWidth(1), 950);
        EXPECT_EQ(list->columnWidth(7), 34);
        const int least[] = {75, 100, 80, 85, 60};
        for (int c = 2; c <= 6; ++c) {
            if (!list->isColumnHidden(c)) {
                EXPECT_GE(list->columnWidth(c), least[c - 2]) << c;
            }
        }
        EXPECT_GE(list->viewport()->height(), 10 * 37) << "ten slots without scrolling";
        EXPECT_EQ(w.PanelBottom->height(), 71);
        for (QPushButton *b : {w.ButtonUp, w.ButtonDown, w.ButtonRemoveFromList, w.ButtonOk, w.ButtonNo})
            EXPECT_EQ(b->size(), QSize(168, 45)) << b->text().toStdString();
        EXPECT_LE(w.width(), 3840);
        EXPECT_LE(w.height(), 2160);
        w.done(2);
    }
}

// The layout and category selectors: every tile in view (7 by 4 layouts, 6 by 3 categories) with
// no scroll bar, the title and the buttons at 16 points.
TEST(LargeScreenDialogs, ImageSelectors)
{
    const UltraHDModeScope mode(1);
    const ImageAppearance appearance;
    TFormImageLayoutSelector layouts(appearance, 0);
    TFormImageCategorySelector categories(appearance, 0);
    const struct {
        QDialog *window;
        QListWidget *list;
        QLabel *title;
        int across;
        int rows;
    } cases[] = {
        {&layouts, layouts.LayoutsListView, layouts.LabelLayoutTitle, 7, 4},
        {&categories, categories.CategoriesListView, categories.LabelSystemTitle, 6, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window->windowTitle().toStdString());
        c.window->show();
        QApplication::processEvents();
        QList<int> tops;
        int across = 0;
        const int first = c.list->visualItemRect(c.list->item(0)).top();
        for (int i = 0; i < c.list->count(); ++i) {
            const QRect tile = c.list->visualItemRect(c.list->item(i));
            if (!tops.contains(tile.top()))
                tops << tile.top();
            across += tile.top() == first ? 1 : 0;
            EXPECT_TRUE(c.list->viewport()->rect().contains(tile)) << "tile " << i << " needs scrolling";
        }
        EXPECT_EQ(across, c.across);
        EXPECT_EQ(tops.size(), c.rows);
        EXPECT_FALSE(c.list->verticalScrollBar()->isVisible());
        EXPECT_EQ(c.list->iconSize(), QSize(128, 128));
        EXPECT_EQ(c.title->font().pointSize(), 16);
        EXPECT_EQ(c.title->font().bold(), true);
        ExpectNoSmallText(*c.window, 16);
        c.window->reject();
    }
}

// The columns editor: 16 points, rows 37 high and all of them in view, columns 324 and 70.
TEST(LargeScreenDialogs, ColumnsEditor)
{
    const UltraHDModeScope mode(1);
    TFormColumnsEditor w(ColumnsProfile::Defaults());
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.font().pointSize(), 16);
    ExpectNoSmallText(w, 16);
    QTreeWidget *list = w.ColumnsListView;
    EXPECT_EQ(RowHeight(list), 37);
    EXPECT_EQ(list->columnWidth(0), 324);
    EXPECT_EQ(list->columnWidth(1), 70);
    const QRect last = list->visualItemRect(list->topLevelItem(list->topLevelItemCount() - 1));
    EXPECT_TRUE(list->viewport()->rect().contains(last)) << "every column's row without scrolling";
    w.reject();
}

// The MAME option editors and the four emulator settings windows: the window at 16 points (not
// 16 pixels), the header's title at 18, no control left at the normal size, check box rows 36
// high, and every page whole without scrolling.
TEST(LargeScreenDialogs, OptionEditorsAtSixteenPoints)
{
    const UltraHDModeScope mode(1);
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    WriteFile(dir.filePath("mame.ini"), "rompath roms\r\n");
    EmulatorSettingsContext context;
    context.exePath = dir.filePath("emulator");
    context.defaultsFile = dir.filePath("emulator.ini");
    const struct {
        const char *name;
        std::function<std::unique_ptr<QDialog>()> open;
        QSize size;
    } cases[] = {
        {"full MAME editor",
         [&] {
             auto editor = std::make_unique<TFormMAMESettings>();
             editor->State.MainOptionFile = dir.filePath("mame.ini");
             editor->State.ExePath = dir.filePath("mame");
             return std::unique_ptr<QDialog>(std::move(editor));
         },
         {1677, 1459}},
        {"simple MAME editor",
         [&] {
             auto editor = std::make_unique<TFormMAMESettings_SimpleMode>();
             editor->State.MainOptionFile = dir.filePath("mame.ini");
             return std::unique_ptr<QDialog>(std::move(editor));
         },
         {1121, 1105}},
        {"Supermodel", [&] { return std::unique_ptr<QDialog>(std::make_unique<TFormSupermodelSettings>(context)); }, {1677, 1551}},
        {"Daphne", [&] { return std::unique_ptr<QDialog>(std::make_unique<TFormDaphneSettings>(context)); }, {}},
        {"ZiNc", [&] { return std::unique_ptr<QDialog>(std::make_unique<TFormZiNcSettings>(context)); }, {1677, 1206}},
        {"SEGA Model 2", [&] { return std::unique_ptr<QDialog>(std::make_unique<TFormSEGAModel2EmulatorSettings>(context)); },
         {1377, 1096}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QDialog> w = c.open();
        w->show();
        QApplication::processEvents();
        EXPECT_EQ(w->font().pointSize(), 16);
        EXPECT_EQ(w->font().pixelSize(), -1) << "a point size, which follows the screen";
        ExpectNoSmallText(*w, 14, {QStringLiteral("DebuggerFont")});
        if (auto *title = w->findChild<QLabel *>(QStringLiteral("LabelGameTitle"))) {
            EXPECT_EQ(title->font().pointSize(), 18);
        }
        for (TAdvOfficeCheckBoxEx *box : w->findChildren<TAdvOfficeCheckBoxEx *>())
            EXPECT_GE(box->minimumHeight(), 36) << box->objectName().toStdString();
        if (!c.size.isEmpty()) {
            EXPECT_EQ(w->size(), c.size);
        }
        // Every page shows whole at the large font: nothing to scroll.
        auto *pages = w->findChild<QStackedWidget *>();
        for (int page = 0; page < (pages ? pages->count() : 1); ++page) {
            if (pages)
                pages->setCurrentIndex(page);
            QApplication::processEvents();
            // A caption shows whole, on one line or wrapped.
            for (TAdvOfficeCheckBoxEx *box : w->findChildren<TAdvOfficeCheckBoxEx *>()) {
                if (box->isVisible()) {
                    EXPECT_TRUE(box->width() >= box->sizeHint().width()
                                || (box->WordWrap() && box->height() >= box->heightForWidth(box->width())))
                        << "page " << page << ": " << box->Caption().toStdString() << " is cut";
                }
            }
            for (QScrollArea *area : w->findChildren<QScrollArea *>()) {
                if (!area->isVisible())
                    continue;
                EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0) << "page " << page << " " << area->objectName().toStdString();
                EXPECT_EQ(area->verticalScrollBar()->maximum(), 0) << "page " << page << " " << area->objectName().toStdString();
            }
        }
        w->reject();
    }
}

// The systems quick filter: 16 points, 128-pixel system tiles, and a bottom panel 100 high whose
// hint stands over the buttons: Apply and Cancel the large dialogs' 168 by 45 pair at the panel's
// top 45, the other buttons as high and each wide enough for its caption; with the quick filter
// on ("Disable Quick Filter" shown) and off.
TEST(LargeScreenDialogs, SystemsQuickFilter)
{
    const UltraHDModeScope mode(1);
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        GamesFilterSettings settings;
        TFormSelectFilterSystemSimple w(settings, enabled);
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(w.font().pointSize(), 16);
        ExpectNoSmallText(w, 16);
        EXPECT_EQ(w.ConsCompSystemsListView->iconSize(), QSize(128, 128));
        auto *panel = w.findChild<QWidget *>(QStringLiteral("PanelBottom"));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->height(), 100);
        for (TBitBtnEx *b : {w.ButtonOk, w.ButtonCancel}) {
            EXPECT_EQ(b->size(), QSize(168, 45)) << b->text().toStdString();
            EXPECT_EQ(b->mapTo(panel, QPoint(0, 0)).y(), 45) << b->text().toStdString();
        }
        EXPECT_LT(w.ButtonOk->x(), w.ButtonCancel->x());
        EXPECT_EQ(w.ResetToMachineTypeSystemsMegaFilter->isVisible(), enabled);
        for (TBitBtnEx *b : panel->findChildren<TBitBtnEx *>()) {
            if (!b->isVisible())
                continue;
            EXPECT_EQ(b->height(), 45) << b->text().toStdString();
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString() << " is cut";
            EXPECT_EQ(b->font().pointSize(), 16) << b->text().toStdString();
        }
        auto *hint = w.findChild<QLabel *>(QStringLiteral("LabelMultiSelect"));
        ASSERT_NE(hint, nullptr);
        EXPECT_LE(hint->mapTo(panel, QPoint(0, hint->height())).y(), 45) << "the hint over the buttons";
        EXPECT_TRUE(panel->rect().contains(QRect(w.ButtonCancel->mapTo(panel, QPoint(0, 0)), w.ButtonCancel->size())));
        w.reject();
    }
}

// Windows that open on their own over a large dialog take its font too: the several-games tool's
// pop-up menu, and the memory-card page's file chooser and pop-up menu of the extra run options.
TEST(LargeScreenDialogs, PopUpsAndChooserAtSixteenPoints)
{
    const UltraHDModeScope mode(1);
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");

    SeveralGamesEntry entry;
    entry.Game.ArcadeSystem = 1;
    entry.Game.SetName = QStringLiteral("galaga");
    entry.Game.Title = QStringLiteral("Galaga");
    TFormDeleteMultipleGamesFiles tool(SeveralGamesMode{GameFilesOperation::Delete, false}, QStringLiteral("Delete Selected Games Files"),
                                       {entry}, DefaultGameFileToolOptions(GameFilesOperation::Delete));
    tool.show();
    QApplication::processEvents();
    Q_EMIT tool.ListGames->customContextMenuRequested(QPoint(10, 10));
    ASSERT_NE(tool.PopupGames, nullptr);
    EXPECT_TRUE(tool.PopupGames->isVisible());
    EXPECT_EQ(tool.PopupGames->font().pointSize(), 16);
    EXPECT_TRUE(tool.PopupGames->actions().contains(tool.ActionRemove));
    tool.PopupGames->hide();
    tool.reject();

    WriteFile(dir.filePath("mame/mame"), "#!/bin/sh\n");
    WriteFile(dir.filePath("games/mame_memcard_support.ini"), "[neogeo]\nneo\nmemcard\n");
    RunExtraRequest request;
    request.executable = dir.filePath("mame/mame");
    request.game.SetName = QStringLiteral("mslug");
    request.game.Title = QStringLiteral("Metal Slug");
    request.memcardSupportFile = dir.filePath("games/mame_memcard_support.ini");
    request.memcardSection = QStringLiteral("neogeo");
    request.mameVersion = 251;
    TFormArcadeRunGameExtraMAME window(request);
    window.Enabled_InsertMemoryCard->setChecked(true);
    window.ShowPage(2);
    window.show();
    QApplication::processEvents();
    QPushButton *select = nullptr;
    for (QPushButton *b : window.findChildren<QPushButton *>())
        if (b->text() == QLatin1String("Select") && b->isEnabled())
            select = b;
    ASSERT_NE(select, nullptr);
    int chooserFont = 0;
    QSize chooserSize;
    int chooserToolIcons = 0;
    int chooserPlacesWidth = 0, chooserPlacesNeeded = 1;   // the places list's, and its longest name's
    QSize chooserButton;   // the smallest of Open and Cancel
    QString chooserTitle;
    // Looked at once it shows, however long it takes to come.
    QTimer chooserShows;
    QObject::connect(&chooserShows, &QTimer::timeout, [&] {
        if (auto *chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            chooserShows.stop();
            chooserFont = chooser->font().pointSize();
            chooserSize = chooser->size();
            const QList<QToolButton *> tools = chooser->findChildren<QToolButton *>();
            chooserToolIcons = tools.isEmpty() ? 0 : 1000;
            for (const QToolButton *tool : tools)
                if (tool->isVisible())
                    chooserToolIcons = std::min(chooserToolIcons, tool->iconSize().height());
            if (const auto *places = chooser->findChild<QListView *>(QStringLiteral("sidebar")))
                std::tie(chooserPlacesWidth, chooserPlacesNeeded) = std::pair(places->viewport()->width(), places->sizeHintForColumn(0));
            chooserButton = QSize(1000, 1000);
            for (const QDialogButtonBox *box : chooser->findChildren<QDialogButtonBox *>())
                for (const QAbstractButton *b : box->buttons())
                    if (b->isVisible())
                        chooserButton = chooserButton.boundedTo(b->size());
            chooserTitle = chooser->windowTitle();
            chooser->reject();
        }
    });
    chooserShows.start(20);
    select->click();
    EXPECT_EQ(chooserTitle, "Select a memory card file for SLOT 1");
    EXPECT_EQ(chooserFont, 16);
    EXPECT_GE(chooserSize.width(), 1200) << "the file list's columns show whole at 16 points";
    EXPECT_GE(chooserToolIcons, 32) << "the tool buttons take the large icons";
    EXPECT_GE(chooserPlacesWidth, chooserPlacesNeeded) << "the places list shows its names whole";
    EXPECT_GE(chooserButton.width(), 168) << "Open and Cancel as the other large dialogs' buttons";
    EXPECT_GE(chooserButton.height(), 45);
    int popupFont = 0;
    QTimer popupShows;
    QObject::connect(&popupShows, &QTimer::timeout, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            popupShows.stop();
            popupFont = popup->font().pointSize();
            popup->close();
        }
    });
    popupShows.start(20);
    Q_EMIT window.MemoryCardListView->customContextMenuRequested(QPoint(10, 10));
    EXPECT_EQ(popupFont, 16);
    window.done(7);
}
