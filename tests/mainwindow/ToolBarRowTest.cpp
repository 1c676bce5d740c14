// The tool bar row holds its buttons and the search box whole: nothing of them lies under the
// games list's header, past the window's or the games panel's edge or over another control, at a
// full HD and at a 4K screen, in light and in Night Mode, with and without the CPU filter panel,
// at every tool bar size, spanning the window or bound to the games panel, maximised or not, at
// the start that changed it and at the next. A row too narrow for its controls goes on to a second
// line (the search edit first gives up width), also once the large-screen mode is left; the
// picture panel's tool bar cuts none of its buttons.
// Only a real X server with a window manager sizes and places the window the way a user's
// desktop does, so the checks run there, in a child process with a private Xvfb and openbox.
#include "core/DataPaths.h"
#include "core/Globals.h"
#include "appearance/TAdvOfficeCheckBoxEx.h"
#include "appearance/TBitBtnEx.h"
#include "appearance/TComboBox2Ex.h"
#include "appearance/TEditEx.h"
#include "appearance/TImageList.h"
#include "appearance/TSpeedButtonEx.h"
#include "mainwindow/MainFilters.h"
#include "mainwindow/uMain.h"
#include "ui/filters/uArcadeFiltersExtra.h"
#include "ui/gameslist/GamesDetailsView.h"
#include "ui/setupguide/uCleanInstallGuide.h"

#include "common/MessageBoxAnswers.h"
#include "common/StartedProgram.h"

#include <QAction>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr const char *ChildMarker = "ZV_TOOLBAR_ROW_CHILD";

// A widget's rectangle on the screen.
QRect OnScreen(const QWidget *w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// Everything of the row the user reads or clicks: the shown buttons, the search box with its
// buttons and, while it shows, the CPU filter panel's controls.
QList<QWidget *> RowControls(const TFormMain &main)
{
    const TMainFilters &f = *main.GameFiltersUi;
    QList<QWidget *> controls;
    for (QWidget *button : f.ToolBarButtons->findChildren<TSpeedButtonEx *>(Qt::FindDirectChildrenOnly))
        if (button->isVisibleTo(f.ToolBarButtons))
            controls << button;
    if (f.PanelSearchGames_ToolBar->isVisibleTo(f.ToolBarButtons))
        for (QWidget *w : f.PanelSearchGames_ToolBar->findChildren<QWidget *>())
            if (w->isVisibleTo(f.PanelSearchGames_ToolBar) && (w->inherits("QLineEdit") || w->inherits("TSpeedButtonEx")))
                controls << w;
    if (f.PanelFilterCPU->isVisibleTo(main.PanelToolBar))
        for (QWidget *w : {static_cast<QWidget *>(f.FilterCPU), static_cast<QWidget *>(f.FilterCPUList),
                           static_cast<QWidget *>(f.ButtonFilterCPUApply), static_cast<QWidget *>(f.ButtonFilterCPUReset),
                           static_cast<QWidget *>(f.FilterCPU_ButtonClose)})
            controls << w;
    return controls;
}

// What of the picture panel's tool bar is cut: a button narrower than it can be drawn (a button with
// a long caption may shrink to its picture), or one past the bar's end.
QStringList CutImageToolBarButtons(const TFormMain &main)
{
    QStringList cut;
    const QWidget *bar = main.findChild<QWidget *>(QStringLiteral("PanelToolBarImages"));
    if (!bar || !bar->isVisible())
        return cut;
    for (const QToolButton *b : bar->findChildren<QToolButton *>()) {
        if (!b->isVisible())
            continue;
        // The arrows have the size the mode sets; the others are as wide as their content.
        if (b->minimumWidth() == 0 && b->width() < b->minimumSizeHint().width())
            cut << QStringLiteral("%1 \"%2\" of the picture tool bar is %3 px wide, its content %4 px")
                       .arg(b->objectName(), b->text())
                       .arg(b->width())
                       .arg(b->minimumSizeHint().width());
        else if (b->geometry().right() > bar->contentsRect().right())
            cut << QStringLiteral("%1 of the picture tool bar is cut off at its end").arg(b->objectName());
    }
    return cut;
}

// What of the row is cut: by the header below it, by a panel of the row not high enough or wide
// enough for it, by the window's edge, or by another control lying over it.
QStringList CutControls(const TFormMain &main)
{
    QStringList cut;
    const QHeaderView *header = main.GamesListView->header();
    if (!header->isVisible())
        return {QStringLiteral("the list header does not show")};
    const int headerTop = OnScreen(header).top();
    const QList<QWidget *> controls = RowControls(main);
    if (controls.size() < 10)
        cut << QStringLiteral("only %1 controls show in the row").arg(controls.size());
    for (QWidget *w : controls) {
        const QRect r = OnScreen(w);
        QString why;
        if (r.bottom() >= headerTop)
            why = QStringLiteral("reaches %1 px under the header").arg(r.bottom() - headerTop + 1);
        for (const QWidget *p = w->parentWidget(); why.isEmpty() && p && p != main.centralWidget(); p = p->parentWidget())
            if (OnScreen(p).top() > r.top() || OnScreen(p).bottom() < r.bottom())
                why = QStringLiteral("is cut by %1 (%2 px high)").arg(p->objectName(), QString::number(p->height()));
            else if (OnScreen(p).right() < r.right())
                why = QStringLiteral("is cut at the right by %1 (%2 px missing)")
                          .arg(p->objectName(), QString::number(r.right() - OnScreen(p).right()));
        if (why.isEmpty() && OnScreen(main.centralWidget()).right() < r.right())
            why = QStringLiteral("is cut at the window's edge (%1 px missing)").arg(r.right() - OnScreen(main.centralWidget()).right());
        if (!why.isEmpty())
            cut << QStringLiteral("%1 (%2 px high, top %3) %4")
                       .arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
                       .arg(r.height())
                       .arg(r.top() - OnScreen(main.PanelToolBar).top())
                       .arg(why);
    }
    // A row narrower than its controls never squeezes them over each other.
    for (qsizetype i = 0; i < controls.size(); ++i)
        for (qsizetype j = i + 1; j < controls.size(); ++j)
            if (OnScreen(controls[i]).intersects(OnScreen(controls[j])))
                cut << QStringLiteral("%1 lies over %2").arg(controls[j]->objectName(), controls[i]->objectName());
    return cut + CutImageToolBarButtons(main);
}

void ExpectWhole(const TFormMain &main, const char *when)
{
    const QStringList cut = CutControls(main);
    EXPECT_TRUE(cut.isEmpty()) << when << ":\n  " << cut.join(QStringLiteral("\n  ")).toStdString();
}

// Ticks "Enable Main CPU Filter" in "Miscellaneous Filters" and applies it.
void EnableCpuFilterFromItsWindow(TFormMain &main)
{
    TMainFilters &f = *main.GameFiltersUi;
    f.BeforeModal = [](QDialog *dialog) {
        auto *extra = qobject_cast<TFormArcadeFiltersExtra *>(dialog);
        if (!extra)
            return;
        QTimer::singleShot(0, extra, [extra] {
            extra->findChild<TAdvOfficeCheckBoxEx *>(QStringLiteral("FilterGamesMainCPU"))->SetChecked(true);
            extra->ButtonOk->click();
        });
    };
    f.ButtonExtraFilters->Click();
    f.BeforeModal = nullptr;
    SettleWindow(&main);
}

struct RowCase {
    const char *name;
    bool night;
    bool maximised;
    bool cpuPanelAtStart;     // games_filters.ini has it on
    bool cpuPanelByWindow;    // turned on in "Miscellaneous Filters", then the program starts again
    bool firstStart;          // no lists: the setup guide, its Night Mode box set, then Skip
    const char *toolBar = ""; // more [ToolBar] keys of the main INI
    bool boundByMenu = false; // "Options > Bound to Games Panel" ticked, then the program starts again
};

void CheckToolBarRow()
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const RowCase cases[] = {
        {"light", false, false, false, false, false},
        {"night", true, false, false, false, false},
        {"light, maximised", false, true, false, false, false},
        {"light, CPU panel from the start", false, false, true, false, false},
        {"night, CPU panel from the start, maximised", true, true, true, false, false},
        {"light, CPU panel turned on", false, false, false, true, false},
        {"night, CPU panel turned on, maximised", true, true, false, true, false},
        {"light, small tool bar bound to the games panel", false, false, false, false, false,
         "GamesFilters_IconSize=2\r\nGamesFilters_BoundToGamesPanel=1\r\n"},
        {"night, large tool bar bound to the games panel", true, false, false, false, false,
         "GamesFilters_BoundToGamesPanel=1\r\n"},
        {"light, large tool bar bound to the games panel, CPU panel turned on", false, false, false, true, false,
         "GamesFilters_BoundToGamesPanel=1\r\n"},
        {"light, bound to the games panel from the menu", false, false, false, false, false, "", true},
        {"night, small tool bar bound to the games panel from the menu", true, false, false, false, false,
         "GamesFilters_IconSize=2\r\n", true},
        {"light, extra large tool bar, CPU panel from the start, bound to the games panel from the menu", false, false,
         true, false, false, "GamesFilters_IconSize=0\r\n", true},
        {"night, extra large tool bar, CPU panel turned on", true, false, false, true, false, "GamesFilters_IconSize=0\r\n"},
        {"light, extra large tool bar bound to the games panel, CPU panel from the start", false, false, true, false, false,
         "GamesFilters_IconSize=0\r\nGamesFilters_BoundToGamesPanel=1\r\n"},
        {"first start, light", false, false, false, false, true},
        {"first start, night", true, false, false, false, true},
    };
    MessageBoxAnswers answers;
    for (const RowCase &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 at %2x%3").arg(QLatin1String(c.name)).arg(screen.width()).arg(screen.height()).toStdString());
        QTemporaryDir dir;
        const QString root = dir.path() + QLatin1Char('/');
        ProgramFolderScope scope(root);
        PrepareProgramFolder(root, !c.firstStart);
        if (c.firstStart) {
            const bool night = c.night;
            TFormCleanInstallGuide::Runner() = [night](TFormCleanInstallGuide &guide) {
                guide.NightMode->setChecked(night);
                return GuideResultSkip;
            };
        } else {
            WriteFile(GetMainIniFile(), QStringLiteral("[Preferences]\r\nNightModeEnabled=%1\r\n"
                                                       "[Configuration]\r\nWindowState=%2\r\n[ToolBar]\r\n%3")
                                            .arg(c.night ? 1 : 0)
                                            .arg(c.maximised ? QStringLiteral("Maximized") : QStringLiteral("Normal"),
                                                 QLatin1String(c.toolBar))
                                            .toUtf8());
            if (c.cpuPanelAtStart)
                WriteFile(GetGamesFiltersIniFile(), "[Miscellaneous]\r\nFilterMAMEGamesMainCPU=1\r\n");
        }
        std::unique_ptr<TFormMain> main = StartProgram();
        TFormCleanInstallGuide::Runner() = nullptr;
        ASSERT_FALSE(main->StartupInProgress);
        EXPECT_EQ(NightModeEnabled != 0, c.night);
        EXPECT_EQ(main->isMaximized(), c.maximised);
        EXPECT_EQ(main->GameFiltersUi->PanelFilterCPU->isVisible(), c.cpuPanelAtStart);
        ExpectWhole(*main, "at the start");
        if (c.cpuPanelByWindow) {
            EnableCpuFilterFromItsWindow(*main);
            ASSERT_TRUE(main->GameFiltersUi->PanelFilterCPU->isVisible()) << "the CPU panel shows once applied";
            ExpectWhole(*main, "once the CPU panel shows");
            CloseProgram(main);
            main = StartProgram();
            ASSERT_TRUE(main->GameFiltersUi->PanelFilterCPU->isVisible()) << "the CPU panel shows at the next start";
            ExpectWhole(*main, "at the next start");
        }
        if (c.boundByMenu) {
            // Moved either way, the row fits its new place in the window as it is: the window
            // keeps its size.
            const auto move = [&main](const char *when) {
                QAction *bound = main->ActionByName("MenuBoundToGamesPanel");
                ASSERT_NE(bound, nullptr);
                const QSize size = main->size();
                bound->trigger();
                SettleWindow(main.get());
                EXPECT_EQ(main->PanelToolBar->parentWidget() == main->PanelGamesArea, bound->isChecked()) << when;
                EXPECT_EQ(main->size(), size) << when << ": the window was " << size.width() << "x" << size.height()
                                              << ", now " << main->width() << "x" << main->height();
                ExpectWhole(*main, when);
            };
            if (main->ActionByName("MenuBoundToGamesPanel")->isChecked())   // the large-screen mode's own place
                move("spanning the window");
            move("once bound to the games panel");
            CloseProgram(main);
            main = StartProgram();
            ASSERT_EQ(main->PanelToolBar->parentWidget(), main->PanelGamesArea) << "kept for the next start";
            ExpectWhole(*main, "bound to the games panel at the next start");
            move("spanning the window again");
        }
        CloseProgram(main);
    }
}

// A 4K screen in its large-screen mode, the tool bar of the mode (68-pixel buttons bound to the
// games panel) and the CPU panel showing: "Disable 4K Mode" gives the window its normal size, and
// the tool bar fits it, there and at the next start; turned on and off again, the same.
void CheckLeavingTheLargeScreenMode()
{
    MessageBoxAnswers answers;
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    ProgramFolderScope scope(root);
    PrepareProgramFolder(root, true);
    WriteFile(GetMainIniFile(), "[Preferences]\r\nNightModeEnabled=1\r\n[ToolBar]\r\nGamesFilters_IconSize=0\r\n"
                                "GamesFilters_BoundToGamesPanel=1\r\n");
    WriteFile(GetGamesFiltersIniFile(), "[Miscellaneous]\r\nFilterMAMEGamesMainCPU=1\r\n");
    std::unique_ptr<TFormMain> main = StartProgram();
    ASSERT_EQ(UltraHD4KMode, 1);
    const TImageList *icons = main->GameFiltersUi->IL_ToolBarButtons;
    ASSERT_EQ(icons->Width(), 68);
    ExpectWhole(*main, "in the large-screen mode");
    QAction *disable = main->ActionByName("Menu4KModeDisable");
    ASSERT_NE(disable, nullptr);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round == 1 ? "the mode left" : "the mode turned on and left again");
        disable->trigger();
        SettleWindow(main.get());
        ASSERT_EQ(UltraHD4KMode, 0);
        EXPECT_EQ(icons->Width(), 48) << "the tool bar of the normal mode, Large (48x48)";
        ExpectWhole(*main, "once the large-screen mode is left");
        if (round == 1) {
            disable->trigger();
            SettleWindow(main.get());
            ASSERT_EQ(UltraHD4KMode, 1);
            EXPECT_EQ(icons->Width(), 68);
            ExpectWhole(*main, "once the large-screen mode is on again");
        }
    }
    CloseProgram(main);
    main = StartProgram();
    ASSERT_EQ(UltraHD4KMode, 0) << "the mode stays off at the next start";
    EXPECT_EQ(main->GameFiltersUi->IL_ToolBarButtons->Width(), 48);
    ExpectWhole(*main, "at the next start");
    CloseProgram(main);
}

}   // namespace

TEST(ToolBarRow, FitsTheWindowOnceTheLargeScreenModeIsLeft)
{
    RunOnDesktopOfSize("ToolBarRow.FitsTheWindowOnceTheLargeScreenModeIsLeft", ChildMarker, QSize(3840, 2160),
                       CheckLeavingTheLargeScreenMode);
}

TEST(ToolBarRow, HoldsItsControlsWholeAtFullHD)
{
    RunOnDesktopOfSize("ToolBarRow.HoldsItsControlsWholeAtFullHD", ChildMarker, QSize(1920, 1080), CheckToolBarRow);
}

TEST(ToolBarRow, HoldsItsControlsWholeAt4K)
{
    RunOnDesktopOfSize("ToolBarRow.HoldsItsControlsWholeAt4K", ChildMarker, QSize(3840, 2160), CheckToolBarRow);
}
