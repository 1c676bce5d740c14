/*
 * Builds real main windows and checks how they follow the night and light modes: colours, fonts,
 * menus, splitter bars and the windows shown during a refresh. Tests that make a window first
 * point the program folder at a temporary directory and hold a ModeGuard, because the mode lives
 * in process-wide flags shared by all tests. For the colours, DistinctSets supplies a theme whose
 * two halves cannot be confused, a switch is triggered, and ReadBack collects what the controls
 * then show for comparison with a Shown value. The flags are set before the window is built or the
 * menu triggered, since both work from the current mode.
 */
#include "core/BusyGuard.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "ui/common/uMessageBox.h"
#include "ui/common/uStatus.h"
#include "appearance/ControlTheme.h"
#include "appearance/OwnerDrawnMenus.h"
#include "appearance/TEditEx.h"
#include "appearance/TPanelEx.h"
#include "appearance/TShadowLabel.h"
#include "appearance/TSplitterEx.h"
#include "appearance/ThemeState.h"
#include "appearance/uApplyFilterMsgBox.h"
#include "ui/gameslist/GamesDetailsView.h"
#include "ui/gameslist/GamesListModel.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uMainTheme.h"
#include "catalogue/GamesListItems.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/TestFiles.h"

namespace {

// The process-wide mode flags and palette come back after each test.
struct ModeGuard {
    // The initialisers copy the flags when the guard is made, so it has to be declared before a
    // test assigns them. Declared ahead of TFormMain, it is also destroyed after the window, so
    // the palette is restored with no test window left to follow it.
    quint8 night = NightModeEnabled;
    quint8 uhd = UltraHD4KMode;
    ~ModeGuard()
    {
        // Flags first: UpdateThemePalette is given no mode and has to find the restored one in
        // them.
        NightModeEnabled = night;
        UltraHD4KMode = uhd;
        UpdateThemePalette();
        ApplyApplicationPalette(night != 0);
    }
};

// Colour sets in which every checked colour differs between the modes; solid status bars so that
// a painted pixel shows the colour itself.
ThemeSettings DistinctSets()
{
    ThemeSettings s;
    // Values such as 0x102030 have three different bytes, so a swap of red and blue on the way to
    // the control fails the comparison too.
    s.night.NightModeToolBarBkTopColor = 0x102030;
    s.night.NightModeGamesListStatusBarGradientBar = false;
    s.night.NightModeGamesListStatusBarTopColor = 0x112233;
    s.night.NightModeGamesListStatusBarFontColor = 0x445566;
    s.night.NightModeGamesBackgroundColor = 0x0A0B0C;
    s.night.NightModeGamesBackgroundImageEnable = false;
    s.night.NightModeGamesListSplitterSingleColor = 0x203040;
    s.night.NightModeGamesSelectionTopColor = 0x0000C0;
    s.night.NightModeImageBorderColor = 0x050607;
    s.night.NightModeCheckBoxRadioButtonProfile = QStringLiteral("Windows Theme");
    s.night.NightModeSearchGamesPanelEditBoxBackgroundColor = 0x0F1F2F;
    s.light.ToolBarWindowsTheme = false;
    s.light.ToolBarBkTopColor = 0xA0B0C0;
    s.light.GamesListStatusBarGradientBar = false;
    s.light.GamesListStatusBarTopColor = 0xCCDDEE;
    s.light.GamesListStatusBarFontColor = 0x332211;
    s.light.GamesBackgroundColor = 0xF0F1F2;
    s.light.GamesListSplitterStyleSelector = 1;   // single colour
    s.light.GamesListSplitterSingleColor = 0x708090;
    s.light.GamesSelectionTopColor = 0xC0C000;
    s.light.ImageBorderColor = 0x0D0E0F;
    s.light.SearchGamesPanelEditBoxBackgroundColor = 0xE0E1E2;
    return s;
}

// What the window shows of a mode, read back from its parts.
struct Shown {
    // Filled by position, so the order here must match both the return in ReadBack and the
    // expected values in the test. The defaulted comparison covers all ten members, so one
    // EXPECT_EQ checks the whole window.
    quint32 toolBarTop, statusBarPixel, statusLabel, splitterSingle, listBase, listHighlight, imagesPanel, searchEdit;
    bool searchEditFrame, filterWindowsMatch;
    bool operator==(const Shown &) const = default;
};

// Most colours are asked of the controls, but the status bar is also painted and sampled, which
// catches a colour that is stored and never drawn. The filter windows are compared with
// NightModeEnabled itself, so filterWindowsMatch is expected to be true in both modes.
Shown ReadBack(TFormMain &main)
{
    auto *toolBar = qobject_cast<TPanelEx *>(main.PanelToolBar);
    auto *statusBar = qobject_cast<TPanelEx *>(main.StatusBarPanel);
    // findChild searches at any depth and returns the first match, so the caller needs a
    // TShadowLabel somewhere under the status bar.
    auto *label = statusBar->findChild<TShadowLabel *>();
    auto *splitter = qobject_cast<TSplitterExArea *>(main.SplitterMain);
    // The right end of the bar, clear of the label's text.
    QCoreApplication::sendPostedEvents();
    // The events sent just before bring pending layout work up to date; grab() then renders the
    // widget into a pixmap, so nothing covering it on the screen can affect the pixel.
    const QImage painted = statusBar->grab().toImage();
    // Taken from the size of the image, not of the widget, so it stays inside at any device pixel
    // ratio. An image of 800 by 24 gives the point (797, 12).
    const QPoint clear(painted.width() - 3, painted.height() / 2);
    // The Active group is named in the reads below, so the result does not depend on whether the
    // test window has the focus.
    const QPalette list = main.GamesListView->palette();
    auto *title = main.findChild<TEditEx *>(QStringLiteral("FilterGameTitle_ToolBar"));
    const QWidget *driverStatus = main.findChild<QWidget *>(QStringLiteral("FormArcadeFiltersDriverStatus"));
    const QWidget *extra = main.findChild<QWidget *>(QStringLiteral("FormArcadeFiltersExtra"));
    EXPECT_TRUE(title && driverStatus && extra) << "the tool bar and the filter windows are made with the window";
    return {toolBar->Color1(),
            QColorToThemeColor(painted.pixelColor(clear)),
            label->FontColor(),
            splitter->Bar(1)->Appearance().SingleColor(),
            QColorToThemeColor(list.color(QPalette::Active, QPalette::Base)),
            QColorToThemeColor(list.color(QPalette::Active, QPalette::Highlight)),
            qobject_cast<TPanelEx *>(main.PanelImages)->Color1(),
            title->Color(),
            title->UseCustomBorder(),
            FilterWindowMatchesMode(driverStatus, NightModeEnabled) && FilterWindowMatchesMode(extra, NightModeEnabled)};
}

}   // namespace

TEST(MainTheme, FrameIsMadeOfTheProgramsOwnControls)
{
    QTemporaryDir dir;
    // QTemporaryDir gives a path without a closing slash, so one is added. The directory is
    // declared first and therefore removed last, after the window and the scope are gone.
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    ModeGuard guard;
    TFormMain main;
    for (QWidget *panel : {main.PanelToolBar, main.PanelSide, main.PanelGamesArea, main.StatusBarPanel, main.PanelImages})
        EXPECT_NE(qobject_cast<TPanelEx *>(panel), nullptr) << panel->objectName().toStdString();
    auto *splitter = qobject_cast<TSplitterExArea *>(main.SplitterMain);
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->count(), 3);
    // Three panes have two bars between them. They are numbered as QSplitter numbers its handles,
    // where 0 is the hidden one before the first pane, so the loop checks 1 and 2.
    for (int i = 1; i < splitter->count(); ++i)
        EXPECT_NE(splitter->Bar(i), nullptr) << "bar " << i;
    EXPECT_EQ(splitter->Bar(1)->Align(), TSplitterEx::alLeft);
    EXPECT_EQ(splitter->Bar(2)->Align(), TSplitterEx::alRight);
}

TEST(MainTheme, MenuSwitchesTheWholeWindowAndBack)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    ModeGuard guard;
    NightModeEnabled = 1;
    TFormMain main;
    main.Theme = DistinctSets();
    // The layout gives the label to StatusBarPanel, which deletes it. It is added before
    // ApplyNightMode so that the switch has a label to colour.
    auto *total = new TShadowLabel(QStringLiteral("9999 games"));   // a status bar text, as the views make it
    total->SetTransparent(true);
    main.StatusBarPanel->layout()->addWidget(total);
    // A new window still counts as starting, and in that state the menu item changes the flag
    // alone; without this line the switches below would leave the colours as they are.
    main.StartupInProgress = false;
    main.resize(800, 600);
    main.show();
    // The argument is not the mode: NightModeEnabled is 1 here and the night colours are expected
    // straight afterwards.
    main.ApplyNightMode(false);

    // The last two values are the search box's own border, present at night only, and the match of
    // the filter windows, wanted in both modes.
    const Shown night{0x102030, 0x112233, 0x445566, 0x203040, 0x0A0B0C, 0x0000C0, 0x050607, 0x0F1F2F, true, true};
    const Shown light{0xA0B0C0, 0xCCDDEE, 0x332211, 0x708090, 0xF0F1F2, 0xC0C000, 0x0D0E0F, 0xE0E1E2, false, true};
    EXPECT_EQ(ReadBack(main), night);
    // trigger() toggles the item, so a wrong starting state would turn every expectation below
    // around; hence ASSERT.
    ASSERT_TRUE(main.MenuEnableNightMode->isChecked());

    main.MenuEnableNightMode->trigger();   // the user unticks "Enable Night Mode"
    EXPECT_EQ(NightModeEnabled, 0);
    EXPECT_EQ(ReadBack(main), light);
    EXPECT_EQ(main.ThemeColors, ComposeMainWindowColors(main.Theme, false));
    // In light mode the application palette must be the style's own again, with no night colour
    // left in it.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window),
              QApplication::style()->standardPalette().color(QPalette::Window))
        << "standard controls (message box, status window settings) follow";
    EXPECT_EQ(ThemePalette[0], ThemePaletteSets[0][0]);

    main.MenuEnableNightMode->trigger();
    EXPECT_EQ(ReadBack(main), night) << "night, light and night again restores every colour";

    // The message box's own "Night Mode" check box switches the window and the menu item too.
    NightModeEnabled = 0;
    // The flag is set by hand and the hook called directly, so this checks only the window's
    // answer to the hook. The next read must show light although the menu item was not used.
    MessageBoxHooks().NightModeChanged(false);
    EXPECT_FALSE(main.MenuEnableNightMode->isChecked());
    EXPECT_EQ(ReadBack(main), light);
}

TEST(MainTheme, WhileStartingOnlyTheFlagChanges)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    ModeGuard guard;
    NightModeEnabled = 1;
    TFormMain main;
    main.Theme = DistinctSets();
    main.ApplyNightMode(false);
    ASSERT_TRUE(main.StartupInProgress);
    // The tool bar colours of the two sets are 0x102030 and 0xA0B0C0, so a switch carried out too
    // early would move this value to the light one.
    const quint32 before = qobject_cast<TPanelEx *>(main.PanelToolBar)->Color1();
    main.MenuEnableNightMode->trigger();
    EXPECT_EQ(NightModeEnabled, 0);
    EXPECT_EQ(qobject_cast<TPanelEx *>(main.PanelToolBar)->Color1(), before);
}

TEST(MainTheme, ReadOnlyProfileIsLeftAloneWhenTheSwitchedColoursAreSaved)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    ModeGuard guard;
    NightModeEnabled = 1;
    TFormMain main;
    main.StartupInProgress = false;
    const QString light = dir.filePath(QStringLiteral("ini_files/lightmode.ini"));
    // An empty string means success, for loading here and for saving below.
    ASSERT_TRUE(LoadThemeSettings(main.Theme, light).isEmpty());
    const QString profile = GetNightModeProfileFile(main.Theme.NightModeProfile);
    QFile f(profile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Read after loading, so that anything written up to this point belongs to the reference and
    // only a later write makes a difference.
    const QByteArray bytes = f.readAll();
    f.close();
    // setPermissions replaces the whole set of permissions, so naming the owner's read right alone
    // removes every write right.
    QFile::setPermissions(profile, QFileDevice::ReadOwner);
    ASSERT_TRUE(IniFile::IsReadOnly(profile)) << "no owner write bit is read-only, for root too";

    // Gives the save something new to write; with unchanged colours, equal bytes would prove
    // nothing.
    main.Theme.night.NightModeToolBarBkTopColor = 0x0A0B0C;
    // Two triggers go from night to light and back, so the save runs in the starting mode after
    // real switches.
    main.MenuEnableNightMode->trigger();
    main.MenuEnableNightMode->trigger();
    EXPECT_TRUE(SaveThemeSettings(main.Theme, light).isEmpty()) << "a read-only file is not a failure";
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    EXPECT_TRUE(QFile::exists(light)) << "the light colours are still saved";
}

TEST(MainTheme, RefreshShowsTheStatusWindowOrTheBusyBox)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    ModeGuard guard;
    TFormMain main;
    TFormStatus status;
    const QPointer<TFormStatus> savedStatus = FormStatus;
    // FormStatus is shared by the process and now points at a local object, so it must be put back
    // before the test returns. The checks in the loop are EXPECT, not ASSERT, so that a failure
    // still reaches the restoring line.
    FormStatus = &status;
    struct Case {
        // Inputs first, then the windows expected while the work runs.
        const char *what;
        bool reload, grouped, starting, busy;
        bool statusDuringLoad, boxDuringFilter;
    };
    // The busy row asks for a reload in the grouped view, so either window would have a reason to
    // appear if being busy did not prevent it.
    const Case cases[] = {
        {"reload shows the status window", true, false, false, false, true, false},
        {"filter in the grouped view shows the busy box", false, true, false, false, false, true},
        {"filter in a flat view shows nothing", false, false, false, false, false, false},
        {"nothing while starting", false, true, true, false, false, false},
        {"nothing while busy", true, true, false, true, false, false},
    };
    for (const Case &c : cases) {
        main.StartupInProgress = c.starting;
        main.GamesModel->SetGrouped(c.grouped);
        bool statusSeen = false, boxSeen = false;
        // These stand in for the real loading and filtering. Visibility is noted inside them
        // because both windows are closed again by the time RefreshGamesList returns.
        main.Refresher.Reload = [&] { statusSeen = status.isVisible(); };
        main.Refresher.ApplyFilters = [&] { boxSeen = FormApplyFilterMsgBox()->isVisible(); };
        {
            // The guard exists only for a busy case and ends with this block, so the next case
            // does not inherit the busy state.
            std::unique_ptr<BusyGuard> busy(c.busy ? new BusyGuard : nullptr);
            main.RefreshGamesList(c.reload);
        }
        EXPECT_EQ(statusSeen, c.statusDuringLoad) << c.what;
        EXPECT_EQ(boxSeen, c.boxDuringFilter) << c.what;
        EXPECT_FALSE(FormApplyFilterMsgBox()->isVisible()) << c.what << ": closed afterwards";
        EXPECT_FALSE(status.isVisible()) << c.what << ": the status window opened here is closed here";
    }
    FormStatus = savedStatus;
}

TEST(MainTheme, MenusTakeTheBaseFontSizeOfTheMode)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    ModeGuard guard;
    TFormMain main;
    // Large first, then normal, so the second pass also proves that sizes already raised to 16
    // come back down to 9.
    for (quint8 uhd : {quint8(1), quint8(0)}) {
        UltraHD4KMode = uhd;
        main.UpdateMenuFontSizes();
        // findChildren goes through all levels, so sub-menus are checked as well as the top ones.
        for (QMenu *menu : main.findChildren<QMenu *>()) {
            if (menu->objectName().isEmpty())   // the bar's own overflow menu
                continue;
            EXPECT_EQ(menu->font().pointSize(), uhd ? 16 : 9) << menu->objectName().toStdString();
        }
        EXPECT_EQ(main.MainMenu->font().pointSize(), uhd ? 16 : 9);
    }
    // On a large screen 9 becomes 16 while 20 stays 20: small sizes are raised, larger ones kept.
    // On a normal screen 11 stays 11, neither raised to 16 nor set to the menus' 9.
    ThemeFont small{0, QStringLiteral("Segoe UI"), 9, 1};
    UltraHD4KMode = 1;
    EXPECT_EQ(GamesListHeaderFont(small).pointSize(), 16) << "large screens raise small header fonts";
    EXPECT_TRUE(GamesListHeaderFont(small).bold());
    small.size = 20;
    EXPECT_EQ(GamesListHeaderFont(small).pointSize(), 20);
    UltraHD4KMode = 0;
    small.size = 11;
    EXPECT_EQ(GamesListHeaderFont(small).pointSize(), 11);
}

TEST(MainTheme, SplitterStyleIndexesOutOfRangeTakeTheSolidStyle)
{
    // Declared before the bar, so the bar is destroyed first and leaves its parent; the other
    // order would have the parent delete an object on the stack.
    QSplitter parent;
    TSplitterEx bar(Qt::Horizontal, &parent);
    struct Case {
        int index;
        TSplitterEx::TTMSStyle style;
    };
    // The valid index 6 comes first and leaves a style that is not solid, so -1 really has to
    // change it.
    for (const Case &c : {Case{6, TSplitterEx::tsOffice2007Luna}, Case{-1, TSplitterEx::tsSolidColor},
                          Case{17, TSplitterEx::tsSolidColor}, Case{99, TSplitterEx::tsSolidColor}}) {
        ApplyGamesListSplitterTheme(&bar, c.index, 0x123456, 0x654321, true);
        EXPECT_EQ(bar.Style(), c.style) << c.index;
    }
    // A changed single colour shows even when the style stays the same.
    ApplyGamesListSplitterTheme(&bar, 1, 0x111111, 0x222222, false);
    // The bar was already solid with 0x123456 after index 99, and index 1 is solid too, so only
    // the colour tells the two calls apart.
    EXPECT_EQ(bar.Appearance().Color(), 0x111111u);
    EXPECT_EQ(bar.GripStyle(), TSplitterEx::sgNone);
}

// Every switch of the mode (the menu item, the message box's "Night Mode" check box) takes the
// games list's fonts of the new mode with the colours: a normal game is never drawn in the other
// mode's text colour (white rows on the light list).
TEST(MainTheme, EverySwitchTakesTheListFontsOfTheMode)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    ModeGuard guard;
    NightModeEnabled = 1;
    UpdateThemePalette();
    TFormMain main;
    main.StartupInProgress = false;
    // The fonts as the start-up reads them for Night Mode.
    main.State.Display.Fonts = GamesListFontSet(true, false);
    main.State.Display.FontsNight = true;
    main.State.DisplayLoaded = main.State.Display;
    main.ApplyGameFonts();
    auto list = std::make_shared<GamesListData>();
    TEasyGameInfo game;
    game.SetName = game.Title = QStringLiteral("pacman");
    game.ArcadeSystem = 1;
    list->Items.push_back(game);
    TGroupInfo group;
    // The group carries the game's set name and a count of 1, making a list of one group with one
    // game.
    group.SetName = group.Title = game.SetName;
    group.Count = 1;
    list->Groups.push_back(group);
    // The window and the model share the same list, so index 0 passed to ShowVisibleGames means
    // the same game in both.
    main.Games = list;
    main.GamesModel->SetGames(list);
    main.ShowVisibleGames({0});
    auto rowIsLight = [&main] {
        // Asks the model for the colour the view would draw with. Lightness runs from 0 for black
        // to 255 for white, and a row without a valid colour counts as not light.
        const QColor text = main.GamesModel->data(main.GamesModel->index(0, 0), Qt::ForegroundRole).value<QColor>();
        return text.isValid() && text.lightness() > 128;
    };
    ASSERT_TRUE(rowIsLight()) << "light text on the night list";

    const struct {
        const char *route;
        std::function<void()> click;
    } routes[] = {
        {"menu item", [&main] { main.MenuEnableNightMode->trigger(); }},
        {"message box", [] {
             // A new box is made for each click. As click() toggles, the second box must open with
             // night mode unticked for the mode to return to night.
             TFormMessageBox box(false);
             box.show();
             box.NightMode->click();
         }},
    };
    for (const auto &r : routes) {
        // Each route is used twice, to light and back to night, so the next one starts from the
        // same state.
        r.click();
        EXPECT_EQ(NightModeEnabled, 0) << r.route;
        EXPECT_FALSE(rowIsLight()) << r.route << ": dark text on the light list";
        EXPECT_FALSE(main.MenuEnableNightMode->isChecked()) << r.route;
        r.click();
        EXPECT_EQ(NightModeEnabled, 1) << r.route;
        EXPECT_TRUE(rowIsLight()) << r.route << ": light text on the night list again";
        EXPECT_TRUE(main.MenuEnableNightMode->isChecked()) << r.route;
    }
}

// The sub-menus of the games list pop-up (Copy/Move, Scan Games ...) are part of it: on a large
// screen as in the normal mode their items are painted as the pop-up's are, at its font and row
// height.
TEST(MainTheme, GamesListPopUpSubMenusLookLikeThePopUp)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    ModeGuard guard;
    for (quint8 uhd : {quint8(1), quint8(0)}) {
        SCOPED_TRACE(uhd ? "large screen" : "normal screen");
        UltraHD4KMode = uhd;
        TFormMain main;
        main.UpdateMenuFontSizes();
        QMenu *popup = main.PopupMenuGamesList;
        ASSERT_NE(popup, nullptr);
        auto *copyMove = main.findChild<QMenu *>(QStringLiteral("PopupCopyMoveGamesFiles"));
        ASSERT_NE(copyMove, nullptr);
        // The pop-up is never opened here, so its signal is sent by hand; directly connected slots
        // have finished when the line returns.
        Q_EMIT popup->aboutToShow();   // what the pop-up does as it opens
        QAction *itemOfPopUp = main.ActionByName("PopupDeleteSelectedGames");
        ASSERT_NE(itemOfPopUp, nullptr);
        // The height of an ordinary item in the pop-up itself is the measure for all its
        // sub-menus.
        const int popUpRow = popup->actionGeometry(itemOfPopUp).height();
        for (QAction *action : popup->actions()) {
            QMenu *sub = action->menu();
            if (!sub || sub->actions().isEmpty())
                continue;
            SCOPED_TRACE(action->text().toStdString());
            // Compares pointers, so the sub-menu must use the very same style object, not just one
            // of the same kind.
            EXPECT_EQ(sub->style(), popup->style()) << "painted as the pop-up";
            EXPECT_EQ(sub->font().pointSize(), popup->font().pointSize());
            QAction *first = nullptr;
            // Finds the first ordinary item, since separators and items with a hint may have
            // another height. When a sub-menu has no such item, its row height is not compared.
            for (QAction *a : sub->actions())
                if (!a->isSeparator() && MenuItemHint(a).isEmpty())
                    first = first ? first : a;
            if (!first)
                continue;
            EXPECT_EQ(sub->actionGeometry(first).height(), popUpRow) << "the row of " << first->text().toStdString();
        }
        // The loop passes over empty sub-menus, so this one is also checked by name.
        EXPECT_EQ(copyMove->style(), popup->style());
    }
}
