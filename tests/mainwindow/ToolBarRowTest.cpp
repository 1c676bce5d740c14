// The tool bar row holds its buttons and the search box whole: nothing of them lies under the
// games list's header, past the window's or the games panel's edge or over another control, at a
// full HD and at a 4K screen, in light and in Night Mode, with and without the CPU filter panel,
// at every tool bar size, spanning the window or bound to the games panel, maximised or not, at
// the start that changed it and at the next, and down to the narrowest window the program allows.
// A row too narrow for its controls goes on to a second line (the search edit first gives up
// width), also once the large-screen mode is left, which keeps the user's tool bar, games list and
// settings as they were; the picture panel's tool bar cuts none of its buttons and shows a caption
// whole or not at all; the captioned separators of the menus keep their whole line; a game's
// video clip plays over the first picture panel wherever the layout puts it, and a player with a
// window of its own leaves the panels uncovered.
// Only a real X server with a window manager sizes and places the window the way a user's
// desktop does, so the checks run there, in a child process with a private Xvfb and openbox.
#include "core/DataPaths.h"
#include "core/DisplaySettings.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/MainSettings.h"
#include "appearance/TAdvOfficeCheckBoxEx.h"
#include "appearance/TBitBtnEx.h"
#include "appearance/TComboBox2Ex.h"
#include "appearance/TEditEx.h"
#include "appearance/OwnerDrawnMenus.h"
#include "appearance/TImageList.h"
#include "appearance/TSpeedButtonEx.h"
#include "core/ArcadeSystems.h"
#include "mainwindow/MainFilters.h"
#include "mainwindow/uMain.h"
#include "mainwindow/uMainImages.h"
#include "mainwindow/uMainMediaTools.h"
#include "ui/imagepanels/uImagePanels.h"
#include "ui/filters/uArcadeFiltersExtra.h"
#include "ui/gameslist/GamesDetailsView.h"
#include "ui/setupguide/uCleanInstallGuide.h"

#include "common/MessageBoxAnswers.h"
#include "common/StartedProgram.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

namespace {

constexpr const char *ChildMarker = "ZV_TOOLBAR_ROW_CHILD";

// A widget's rectangle on the screen.
QRect OnScreen(const QWidget *w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// Everything of the row the user reads or clicks: the shown buttons, the search box with its
// buttons and, while it shows, the CPU filter panel's controls (or those alone).
QList<QWidget *> RowControls(const TFormMain &main, bool cpuPanelOnly = false)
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
    if (cpuPanelOnly)
        controls.removeIf([&f](const QWidget *w) { return !f.PanelFilterCPU->isAncestorOf(w); });
    return controls;
}

// What of the picture panel's tool bar is cut: a button narrower than what it shows (its picture,
// or its picture and its whole caption), or one past the bar's end.
QStringList CutImageToolBarButtons(const TFormMain &main)
{
    QStringList cut;
    const QWidget *bar = main.findChild<QWidget *>(QStringLiteral("PanelToolBarImages"));
    if (!bar || !bar->isVisible())
        return cut;
    for (const QToolButton *b : bar->findChildren<QToolButton *>()) {
        if (!b->isVisible())
            continue;
        const int content = std::clamp(b->sizeHint().width(), b->minimumWidth(), b->maximumWidth());
        if (b->width() < content)
            cut << QStringLiteral("%1 \"%2\" of the picture tool bar is %3 px wide, its content %4 px")
                       .arg(b->objectName(), b->toolButtonStyle() == Qt::ToolButtonIconOnly ? QString() : b->text())
                       .arg(b->width())
                       .arg(content);
        else if (b->geometry().right() > bar->contentsRect().right())
            cut << QStringLiteral("%1 of the picture tool bar is cut off at its end").arg(b->objectName());
    }
    return cut;
}

// The captioned separators of the window's menus lower than their caption's line.
QStringList CutMenuSeparators(const TFormMain &main)
{
    QStringList cut;
    for (TBcBarPopupMenu *menu : main.findChildren<TBcBarPopupMenu *>()) {
        menu->adjustSize();
        // On a large screen the caption is drawn two points smaller than the items.
        QFont caption = menu->font();
        if (UltraHD4KMode)
            caption.setPointSizeF(caption.pointSizeF() - 2);
        const int line = QFontMetrics(caption).height();
        for (QAction *a : menu->actions()) {
            if (!a->isSeparator() || !a->isVisible() || a->statusTip().isEmpty())
                continue;
            // A separator the menu leaves out (at its start or end, or after another) shows nothing.
            const int height = menu->actionGeometry(a).height();
            if (height > 0 && height < line)
                cut << QStringLiteral("the separator \"%1\" of %2 is %3 px high, its caption's line %4 px")
                           .arg(a->statusTip(), menu->objectName())
                           .arg(height)
                           .arg(line);
        }
    }
    return cut;
}

// What of the row is cut: by the header below it, by a panel of the row not high enough or wide
// enough for it, by the window's edge, or by another control lying over it.
QStringList CutControls(const TFormMain &main, bool cpuPanelOnly = false)
{
    QStringList cut;
    const QHeaderView *header = main.GamesListView->header();
    if (!header->isVisible())
        return {QStringLiteral("the list header does not show")};
    const int headerTop = OnScreen(header).top();
    const QList<QWidget *> controls = RowControls(main, cpuPanelOnly);
    if (controls.size() < (cpuPanelOnly ? 5 : 10))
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
    if (cpuPanelOnly)
        return cut;
    return cut + CutImageToolBarButtons(main) + CutMenuSeparators(main);
}

void ExpectWhole(const TFormMain &main, const char *when, bool cpuPanelOnly = false)
{
    const QStringList cut = CutControls(main, cpuPanelOnly);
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
    bool narrowed = false;    // the window 1300 wide, then as narrow as it goes
    bool videoClip = false;   // a game's clip played in layouts that nest the first panel
};

// Waits up to the time given, handling events, for the middle of a widget's area on the screen
// to show the colour (or, with `shown` false, to show anything else).
bool ScreenMiddleShows(const QWidget *widget, QColor colour, bool shown, int ms)
{
    const QDeadlineTimer deadline(ms);
    for (;;) {
        QCoreApplication::processEvents();
        const QPoint middle = widget->mapToGlobal(widget->rect().center());
        const QImage seen = widget->screen()->grabWindow(0, middle.x() - 4, middle.y() - 4, 8, 8).toImage();
        const auto near = [&](QPoint p) {
            const QColor c = seen.pixelColor(p);
            return std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40
                && std::abs(c.blue() - colour.blue()) < 40;
        };
        if (!seen.isNull() && (near(QPoint(0, 0)) && near(QPoint(7, 7))) == shown)
            return true;
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
}

// The selected game's clip (a still picture mpv shows until it is stopped) plays in layouts whose
// first panel sits in splitters and containers: it covers that panel and no other, also once a
// bar moved and the window was resized while it played. A player that opens a window of its own
// (mpv with the user's "--vo=sdl") leaves the panels uncovered.
void CheckVideoClipPlace(TFormMain &main)
{
    const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    if (mpv.isEmpty()) {
        std::printf("mpv is not installed: the video clip's place is not checked\n");
        return;
    }
    const TEasyGameInfo *game = main.SelectedGameItem();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->ArcadeSystem >= 1 && game->ArcadeSystem < ArcadeSystemCount) << "an arcade game is selected";
    const QColor clipColour(Qt::magenta);
    QImage clip(64, 48, QImage::Format_RGB32);
    clip.fill(clipColour);
    // A software list's item has its clip in a folder named for the list.
    const QString videos = ProgramFolder + QStringLiteral("videos/");
    const QString folder = videos + (game->SoftwareList.isEmpty() ? QString() : game->SoftwareList + QLatin1Char('/'));
    QDir().mkpath(folder);
    ASSERT_TRUE(clip.save(folder + game->SetName + QStringLiteral(".png")));
    VideoPreviewSettings &v = main.State.Display.VideoPreview;
    v.VideoPreviewEnabled = true;
    v.MediaPlayerFile = mpv;
    v.MediaPlayerParameters = QStringLiteral("--vo=x11 --image-display-duration=inf --really-quiet %1");
    v.ArcadeVideoFolders[size_t(game->ArcadeSystem)] = videos;
    main.SelectedGameChanged(false);
    QAction *play = main.ActionByName("PopupVideoPreviewPlay");
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(play->isEnabled()) << "the clip of " << game->SetName.toStdString() << " is found";
    QWidget *host = main.findChild<QWidget *>(QStringLiteral("VideoPreviewHost"));
    ASSERT_NE(host, nullptr);
    TImagePanelsArea *area = main.Images->Area;
    const QSize windowWas = main.size();
    const auto screenRect = [](const QWidget *w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    const auto expectOverFirstPanel = [&](const char *when) {
        SCOPED_TRACE(when);
        QTest::qWait(50);
        ASSERT_TRUE(host->isVisible());
        EXPECT_EQ(screenRect(host), screenRect(area->Panels[1])) << "the clip's place is the first panel's";
        EXPECT_TRUE(ScreenMiddleShows(area->Panels[1], clipColour, true, 60000)) << "the clip shows in the first panel";
        for (int p : area->ShownPanels()) {
            if (p != 1) {
                EXPECT_TRUE(ScreenMiddleShows(area->Panels[size_t(p)], clipColour, false, 2000))
                    << "the clip covers panel " << p;
            }
        }
    };
    // Quad [Layout 2]: the Marquee strip across the top, the first panel at the left under it;
    // Quad [Layout 14]: the first panel on top in the middle column; Quad [Layout 17]: a column at
    // the right.
    for (const int layout : {11, 23, 26}) {
        SCOPED_TRACE(QStringLiteral("layout %1").arg(layout).toStdString());
        main.Images->SelectScreenshotLayout(layout, false);
        QTest::qWait(100);
        play->trigger();
        expectOverFirstPanel("played");
        if (layout == 11) {
            area->CenterSplitter(1);
            std::map<QString, int> sizes = area->CurrentSizes();
            sizes[QStringLiteral("width1")] += 40;
            sizes[QStringLiteral("height4")] += 30;
            area->ApplySizes(sizes);
            expectOverFirstPanel("once the bars moved");
            main.resize(main.width() - 120, main.height() - 80);
            SettleWindow(&main);
            expectOverFirstPanel("once the window was resized");
            main.resize(windowWas);
            SettleWindow(&main);
        }
        main.StopVideoPreview(true);
        EXPECT_FALSE(host->isVisible()) << "the panels show again once the clip is stopped";
    }
    // A player that draws in a window of its own: nothing is put over the panels while it plays.
    const QString ownWindow = ProgramFolder + QStringLiteral("bin/mpv");
    WriteFile(ownWindow, "#!/bin/sh\nexec sleep 600\n");
    QFile(ownWindow).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    v.MediaPlayerFile = ownWindow;
    v.MediaPlayerParameters = QStringLiteral("--vo=sdl %1");
    play->trigger();
    QTest::qWait(100);
    EXPECT_TRUE(main.MediaTools->Player()->Playing());
    EXPECT_FALSE(host->isVisible()) << "a black rectangle covers the panels while the player shows its own window";
    main.StopVideoPreview(true);
    main.Images->SelectScreenshotLayout(0, false);
    QTest::qWait(100);
}

// The cases of the window's looks and states: Night Mode, maximised, the CPU panel, the first
// start. A case whose start is the same as another's goes on in the same window.
constexpr RowCase WindowCases[] = {
    {"light, bound to the games panel from the menu, then a video clip played", false, false, false, false, false, "",
     true, false, true},
    {"night", true, false, false, false, false},
    {"light, maximised", false, true, false, false, false},
    {"light, CPU panel from the start", false, false, true, false, false},
    {"night, CPU panel from the start, maximised", true, true, true, false, false},
    {"light, CPU panel turned on", false, false, false, true, false},
    {"night, CPU panel turned on, maximised", true, true, false, true, false},
    {"first start, light", false, false, false, false, true},
    {"first start, night", true, false, false, false, true},
};

// The cases of the tool bar's sizes and places.
constexpr RowCase ToolBarCases[] = {
    {"light, small tool bar bound to the games panel", false, false, false, false, false,
     "GamesFilters_IconSize=2\r\nGamesFilters_BoundToGamesPanel=1\r\n"},
    {"night, large tool bar bound to the games panel", true, false, false, false, false,
     "GamesFilters_BoundToGamesPanel=1\r\n"},
    {"light, large tool bar bound to the games panel, CPU panel turned on, window narrowed", false, false, false,
     true, false, "GamesFilters_BoundToGamesPanel=1\r\n", false, true},
    {"night, small tool bar bound to the games panel from the menu", true, false, false, false, false,
     "GamesFilters_IconSize=2\r\n", true},
    {"light, extra large tool bar, CPU panel from the start, bound to the games panel from the menu", false, false,
     true, false, false, "GamesFilters_IconSize=0\r\n", true},
    {"night, extra large tool bar, CPU panel turned on", true, false, false, true, false, "GamesFilters_IconSize=0\r\n"},
    {"light, extra large tool bar bound to the games panel, CPU panel from the start", false, false, true, false, false,
     "GamesFilters_IconSize=0\r\nGamesFilters_BoundToGamesPanel=1\r\n"},
};

template <size_t N>
void CheckToolBarRow(const RowCase (&cases)[N])
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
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
        if (c.narrowed) {
            // 1300 wide; then as narrow as the program lets the window be, where the CPU panel
            // still shows its controls whole (the caption over its box).
            for (const int width : {1300, 1}) {
                main->resize(width, main->height());
                SettleWindow(main.get());
                ExpectWhole(*main, QStringLiteral("the window %1 wide").arg(main->width()).toUtf8().constData(), width == 1);
            }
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
        if (c.videoClip)
            CheckVideoClipPlace(*main);
        CloseProgram(main);
    }
}

// What the games list of the details view shows: its rows' height, icons and fonts, its header's
// font and its columns' widths.
struct GamesListLook {
    int rowHeight = 0;
    QSize iconSize;
    int rowPoints = 0;
    int headerPoints = 0;
    std::vector<int> widths;
    bool operator==(const GamesListLook &) const = default;
};

GamesListLook LookOf(const TFormMain &main)
{
    const GamesDetailsView *list = main.GamesListView;
    GamesListLook look{list->sizeHintForRow(0), list->iconSize(),
                       list->model()->index(0, 0).data(Qt::FontRole).value<QFont>().pointSize(),
                       list->header()->font().pointSize(), {}};
    for (int c = 0; c < list->header()->count(); ++c)
        look.widths.push_back(list->header()->sectionSize(c));
    return look;
}

std::ostream &operator<<(std::ostream &out, const GamesListLook &look)
{
    out << "rows " << look.rowHeight << " px, icons " << look.iconSize.width() << " px, text " << look.rowPoints
        << " pt, header " << look.headerPoints << " pt, widths";
    for (int w : look.widths)
        out << ' ' << w;
    return out;
}

// The short values (year, orientation, resolution, refresh rate) of the rows in view show whole
// in their columns.
void ExpectShortValuesWhole(const TFormMain &main, const char *when)
{
    const QTreeView *list = main.GamesListView;
    for (int column : {1, 3, 4, 5})
        EXPECT_LE(static_cast<const QAbstractItemView *>(list)->sizeHintForColumn(column), list->header()->sectionSize(column))
            << when << ": the values of column \"" << list->model()->headerData(column, Qt::Horizontal).toString().toStdString()
            << "\" are cut";
}

// How a pop-up of the main window shows when it opens: its text's size, its first item's height
// and the size of its pictures.
struct PopupLook {
    int points = 0;
    int firstRowHeight = 0;
    QSize pictures;
};

PopupLook OpenedPopup(const TFormMain &main, const char *name)
{
    auto *menu = main.findChild<QMenu *>(QString::fromLatin1(name));
    if (!menu || menu->actions().isEmpty()) {
        ADD_FAILURE() << "no pop-up " << name;
        return {};
    }
    menu->popup(main.mapToGlobal(QPoint(40, 40)));
    const auto *owned = qobject_cast<const TBcBarPopupMenu *>(menu);
    const PopupLook look{menu->font().pointSize(), menu->actionGeometry(menu->actions().first()).height(),
                         owned && owned->Images ? owned->Images->Size() : QSize()};
    menu->hide();
    return look;
}

// The menus made after the start-up set the mode take its text size like the others; the view mode
// and parent/clone pop-ups show the mode's pictures, 48x48 in rows of 60 pixels in the
// large-screen mode, 30x24 in rows of 36 otherwise.
void ExpectPopupsOfTheMode(const TFormMain &main, const char *when)
{
    const bool large = UltraHD4KMode != 0;
    for (const char *name : {"MenuArcadeBrowseGames", "PopupFavorites", "PopupVexa_Icons"})
        EXPECT_EQ(OpenedPopup(main, name).points, large ? 16 : 9) << when << ": " << name;
    for (const char *name : {"PopupMenuViewMode", "PopupGameFilterParentClone", "PopupGameFilterHaveMiss"}) {
        const PopupLook look = OpenedPopup(main, name);
        EXPECT_EQ(look.points, large ? 16 : 9) << when << ": " << name;
        EXPECT_EQ(look.pictures, large ? QSize(48, 48) : QSize(30, 24)) << when << ": " << name;
        EXPECT_EQ(look.firstRowHeight, large ? 60 : 36) << when << ": " << name;
    }
}

// A folder used at full HD (the list's fonts saved at 9 points, small game icons, the tool bar
// Small and bound to the games panel) starts on a 4K screen in the large-screen mode, the CPU
// panel showing: the tool bar takes the mode's 68-pixel buttons where the user bound it, the
// menus and pop-ups the mode's sizes. "Disable 4K Mode" and back keep the tool bar's size and
// place (the row wraps where the window is too narrow), the list as the start showed it, and every
// setting: in the main INI and the fonts' file, there and at the next start.
void CheckLeavingTheLargeScreenMode()
{
    MessageBoxAnswers answers;
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    ProgramFolderScope scope(root);
    PrepareProgramFolder(root, true);
    WriteFile(GetMainIniFile(), "[Preferences]\r\nNightModeEnabled=1\r\nGameIconSize=4\r\n[ToolBar]\r\n"
                                "GamesFilters_IconSize=2\r\nGamesFilters_BoundToGamesPanel=1\r\n");
    WriteFile(GetGamesFiltersIniFile(), "[Miscellaneous]\r\nFilterMAMEGamesMainCPU=1\r\n");
    GamesListFontSet fullHDFonts(true, false);
    ASSERT_TRUE(SaveCustomFonts(fullHDFonts, GetCustomFontIniFile(true)));
    const QByteArray fontsFile = ReadFile(GetCustomFontIniFile(true));
    std::unique_ptr<TFormMain> main = StartProgram();
    ASSERT_EQ(UltraHD4KMode, 1);
    const TImageList *icons = main->GameFiltersUi->IL_ToolBarButtons;
    QAction *bound = main->ActionByName("MenuBoundToGamesPanel");
    QAction *disable = main->ActionByName("Menu4KModeDisable");
    ASSERT_NE(bound, nullptr);
    ASSERT_NE(disable, nullptr);
    const auto expectToolBar = [&](int size, int iconWidth, const char *when) {
        EXPECT_EQ(icons->Width(), iconWidth) << when;
        EXPECT_EQ(main->State.Settings.Main.GamesFilters_IconSize, size) << when << ": the user's size";
        EXPECT_TRUE(bound->isChecked()) << when;
        EXPECT_EQ(main->PanelToolBar->parentWidget(), main->PanelGamesArea) << when << ": bound to the games panel";
        ExpectWhole(*main, when);
    };
    const auto toggle = [&](quint8 mode) {
        disable->trigger();
        SettleWindow(main.get());
        ASSERT_EQ(UltraHD4KMode, mode);
    };
    expectToolBar(2, 68, "in the large-screen mode");
    ExpectPopupsOfTheMode(*main, "at the start in the large-screen mode");
    const GamesListLook atStart = LookOf(*main);
    EXPECT_EQ(atStart.iconSize, QSize(16, 16)) << "the user's icon size";
    EXPECT_EQ(atStart.rowPoints, 9) << "the user's fonts";
    ExpectShortValuesWhole(*main, "at the start");

    toggle(0);
    expectToolBar(2, 30, "once the mode is left");
    ExpectPopupsOfTheMode(*main, "once the mode is left");
    const GamesListLook left = LookOf(*main);
    EXPECT_EQ(left.iconSize, atStart.iconSize) << left;
    EXPECT_EQ(left.rowPoints, atStart.rowPoints) << left;
    EXPECT_EQ(left.widths, atStart.widths) << left;
    toggle(1);
    expectToolBar(2, 68, "once the mode is on again");
    ExpectPopupsOfTheMode(*main, "once the mode is on again");
    EXPECT_EQ(LookOf(*main), atStart) << "the list as the start in the mode showed it";
    ExpectShortValuesWhole(*main, "once the mode is on again");
    ASSERT_TRUE(SaveMainSettings(main->State.Settings, false, NightModeEnabled).FailedFiles.isEmpty());
    {
        const IniFile ini(GetMainIniFile());
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("ToolBar"), QStringLiteral("GamesFilters_IconSize"), -1), 2);
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("ToolBar"), QStringLiteral("GamesFilters_BoundToGamesPanel"), -1), 1);
    }

    // Out of the mode the user takes the largest size: 68-pixel buttons in the normal window.
    toggle(0);
    QAction *extraLarge = main->ActionByName("MenuToolBarIconSizeExtraLarge");
    ASSERT_NE(extraLarge, nullptr);
    extraLarge->trigger();
    SettleWindow(main.get());
    expectToolBar(0, 68, "Extra Large out of the mode");
    CloseProgram(main);
    EXPECT_EQ(ReadFile(GetCustomFontIniFile(true)), fontsFile) << "the list's fonts as the user had them";
    main = StartProgram();
    ASSERT_EQ(UltraHD4KMode, 0) << "the mode stays off at the next start";
    icons = main->GameFiltersUi->IL_ToolBarButtons;
    bound = main->ActionByName("MenuBoundToGamesPanel");
    expectToolBar(0, 68, "at the next start");
    CloseProgram(main);
}

}   // namespace

TEST(ToolBarRow, FitsTheWindowOnceTheLargeScreenModeIsLeft)
{
    RunOnDesktopOfSize("ToolBarRow.FitsTheWindowOnceTheLargeScreenModeIsLeft", ChildMarker, QSize(3840, 2160),
                       CheckLeavingTheLargeScreenMode);
}

// The cases run as two tests a size, so that the test shards run them side by side.
TEST(ToolBarRow, HoldsItsControlsWholeAtFullHD)
{
    RunOnDesktopOfSize("ToolBarRow.HoldsItsControlsWholeAtFullHD", ChildMarker, QSize(1920, 1080),
                       [] { CheckToolBarRow(WindowCases); });
}

TEST(ToolBarRow, HoldsItsControlsWholeAt4K)
{
    RunOnDesktopOfSize("ToolBarRow.HoldsItsControlsWholeAt4K", ChildMarker, QSize(3840, 2160),
                       [] { CheckToolBarRow(WindowCases); });
}

TEST(ToolBarRow, HoldsItsControlsWholeSizedAndBoundAtFullHD)
{
    RunOnDesktopOfSize("ToolBarRow.HoldsItsControlsWholeSizedAndBoundAtFullHD", ChildMarker, QSize(1920, 1080),
                       [] { CheckToolBarRow(ToolBarCases); });
}

TEST(ToolBarRow, HoldsItsControlsWholeSizedAndBoundAt4K)
{
    RunOnDesktopOfSize("ToolBarRow.HoldsItsControlsWholeSizedAndBoundAt4K", ChildMarker, QSize(3840, 2160),
                       [] { CheckToolBarRow(ToolBarCases); });
}
