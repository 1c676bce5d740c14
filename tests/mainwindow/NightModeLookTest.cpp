// Night Mode, checked on the painted pixels: texts stay readable on the colours they sit on.
#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "mainwindow/Startup.h"
#include "appearance/TComboBox2Ex.h"
#include "appearance/NightModeSwitch.h"
#include "ui/gameslist/GamesDetailsView.h"
#include "ui/gameslist/GamesListModel.h"
#include "mainwindow/MainFilters.h"
#include "mainwindow/uMain.h"
#include "ui/filters/uSelectFilterSystem.h"
#include "platform/SingleInstanceLock.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/PixelContrast.h"
#include "common/TestFiles.h"

namespace {

// Paints windows of the program into images and checks that the drawn texts and marks differ
// enough in luminance from the colour behind them. Scope objects set the process-wide flags before
// a window is built and restore them after it is gone, and the tests work in a temporary program
// folder. The usual path is to build the window, show it, process pending events, grab it, take a
// background colour from a plain pixel or the palette, and hand both to MaxContrast or
// DrawnHeight. Grabbing before the events have run would measure a window that is not laid out
// yet.
class NightScope {
public:
    NightScope() : old_(NightModeEnabled) { NightModeEnabled = 1; }
    ~NightScope()
    {
        // The flag alone is not enough: the palette belongs to the whole application, so it is
        // applied again from the old value, or the next test would start with dark windows.
        NightModeEnabled = old_;
        ApplyApplicationPalette(old_ != 0);
    }

private:
    quint8 old_;
};

// Builds a list in which each game is a group of its own, so item and group numbers are the same:
// "Pac-Man" is item 1, in group 1, with the set name "pac-man".
std::shared_ptr<GamesListData> ThreeGames()
{
    auto list = std::make_shared<GamesListData>();
    for (const char *title : {"Galaxian", "Pac-Man", "Xevious"}) {
        TEasyGameInfo item;
        item.SetName = QString::fromLatin1(title).toLower();
        item.Title = QString::fromLatin1(title);
        item.ArcadeSystem = 1;
        item.Availability = 0;
        TGroupInfo group;
        group.SetName = item.SetName;
        group.Title = item.Title;
        // Both indexes are read before the two pushes below, when the list size is still the
        // position the new entry will get: "Xevious" gets First 2 and Group 2.
        group.First = int(list->Items.size());
        group.Count = 1;
        item.Group = int(list->Groups.size());
        list->Groups.push_back(group);
        list->Items.push_back(item);
    }
    return list;
}

// The large-screen mode flag for one block.
class LargeScreenModeFlag {
public:
    // The member is initialised before the body runs, so was_ holds the old flag and not the new
    // one.
    explicit LargeScreenModeFlag(bool on) : was_(UltraHD4KMode) { UltraHD4KMode = on ? 1 : 0; }
    ~LargeScreenModeFlag() { UltraHD4KMode = was_; }
    // A copy would put the old flag back a second time, at the end of its own life.
    LargeScreenModeFlag(const LargeScreenModeFlag &) = delete;
    LargeScreenModeFlag &operator=(const LargeScreenModeFlag &) = delete;

private:
    quint8 was_;
};

// The height of what is drawn in `area` in a colour well apart from `background` (a mark, a text).
int DrawnHeight(const QImage &image, QRect area, QRgb background)
{
    // Keeps the pixel reads inside the image. An area wholly outside becomes an empty rectangle,
    // the loops do not run and the result is 0.
    area = area.intersected(image.rect());
    int top = -1;
    int bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (std::abs(Luminance(image.pixel(x, y)) - Luminance(background)) > 40) {
                // The first marked row fixes the top, and later marked rows move only the bottom.
                // Marks in rows 5 and 9 give 9 - 5 + 1 = 5, so a gap between them counts as
                // height.
                top = top < 0 ? y : top;
                bottom = y;
                break;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

}   // namespace

TEST(NightModeLook, SelectedRowTextReadsOnItsBar)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    NightScope night;
    TFormMain main;
    main.StartupInProgress = false;
    main.ApplyNightMode(false);
    auto games = ThreeGames();
    main.Games = games;
    main.GamesModel->SetGames(games);
    main.ShowVisibleGames({0, 1, 2});
    main.resize(900, 500);
    main.show();
    main.SelectGameItem(1);
    // Lets the layout and the selection settle, since the row's rectangle and the grabbed picture
    // are both taken right after.
    QApplication::processEvents();
    GamesDetailsView *view = main.GamesListView;
    const QModelIndex index = main.GamesModel->IndexOfItem(1);
    // Stops here on a missing row, whose empty rectangle would make the pixel checks meaningless.
    ASSERT_TRUE(index.isValid());
    const QRect row = view->visualRect(index);
    const QImage image = view->viewport()->grab().toImage();
    // The bar's own colour: the row's far right end, where no text reaches.
    const int barWidth = view->viewport()->width();
    // The colour is sampled from the picture, so it fits whichever bar colour was painted. The
    // minimum keeps the column within the image: a viewport 880 wide gives column 878.
    const QRgb bar = image.pixel(std::min(barWidth - 2, image.width() - 1), row.center().y());
    // Only the first 200 pixels of the row are searched, which is where the title starts.
    EXPECT_GT(MaxContrast(image, QRect(row.left(), row.top(), std::min(row.width(), 200), row.height()), bar), 100)
        << "the title on the selection bar (focused or not) stays readable";
    main.hide();
}

TEST(NightModeLook, DownloadLinkAndAlreadyRunningBoxAreReadable)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    NightScope night;
    // NightScope sets just the flag in its constructor, so the dark palette has to be applied
    // before the form is built.
    ApplyApplicationPalette(true);
    GamesFilterSettings filters;
    TFormSelectFilterSystemMega form(filters);
    form.show();
    QLabel *link = form.findChild<QLabel *>(QStringLiteral("LabelCategoryIniForMESS"));
    ASSERT_NE(link, nullptr);
    const QImage image = link->grab().toImage();
    // With ZV_SHOTS set to a folder, the picture is also saved there to look at. The checks do not
    // depend on it.
    if (qEnvironmentVariableIsSet("ZV_SHOTS"))
        image.save(qEnvironmentVariable("ZV_SHOTS") + QStringLiteral("/link.png"));
    const QRgb background = link->palette().color(link->backgroundRole()).rgb();
    EXPECT_GT(MaxContrast(image, image.rect(), background), 80) << "the \"version.ini pack\" link on the dark window "
                                                                 << link->text().toStdString();
    form.hide();

    // The "already running" box comes before any window, already dark in Night Mode.
    ApplyApplicationPalette(false);
    const QString ini = dir.filePath(QStringLiteral("Zorvane.ini"));
    // The palette has just been made light again, so a dark box further down can only come from
    // what CheckAlreadyRunning does with these settings.
    WriteFile(ini, "[Preferences]\r\nAllowOneInstance=1\r\nNightModeEnabled=1\r\n");
    // The process number in the name keeps test runs going on at the same time from taking each
    // other's lock.
    const QString lockName = QStringLiteral("ZorvaneLook%1").arg(QCoreApplication::applicationPid());
    SingleInstanceLock other(lockName);
    // This lock plays the copy of the program that is already running, so it must be held before
    // the check is made.
    ASSERT_TRUE(other.TryAcquire());
    // -1 means that no box was seen, which 0 could not tell apart from a black one.
    int boxLuminance = -1;
    QTimer answer;
    answer.setInterval(20);
    // CheckAlreadyRunning does not return while its box is up, so the box is measured and accepted
    // from this timer, which fires inside the box's own event loop. The timer has to be started
    // before the call.
    QObject::connect(&answer, &QTimer::timeout, [&boxLuminance] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            const QImage shot = box->grab().toImage();
            boxLuminance = Luminance(shot.pixel(2, 2));
            box->accept();
        }
    });
    answer.start();
    std::unique_ptr<SingleInstanceLock> lock;
    EXPECT_TRUE(CheckAlreadyRunning(ini, lockName, lock, true));
    ASSERT_GE(boxLuminance, 0) << "the box was shown";
    EXPECT_LT(boxLuminance, 100) << "a dark box in Night Mode";
}

// The CPU filter panel in the large-screen mode of a 4K screen: the rows of its drop-down list
// are as high as the list's 16-point text needs (no line over the next, descenders whole), and
// the marks of its apply and reset buttons, its close label's "X" and the marks of the search
// bar's four buttons are drawn for the large mode, not at the 9-point size of the normal one.
TEST(NightModeLook, CpuFilterPanelFitsTheLargeScreenMode)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    // Three CPU names are written, and the drop-down list is expected to hold four entries, one
    // more than the file gives.
    WriteFile(GetMainCpuIniFile(ArcadeSystemMame), "a=ARM7 (big)\r\nb=Zilog Z80\r\nc=Motorola MC68000\r\n");
    NightScope scopeNight;
    std::map<std::string, int> normalMarks;
    // The normal mode must come first, because the large mode is compared with the heights it
    // stores. The other way round the map would answer 0 for a missing name and the comparison
    // would pass for nothing.
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large-screen mode" : "normal mode");
        // Declared before the window, so the flag is set while the window is built and put back
        // after it is destroyed.
        const LargeScreenModeFlag mode(large);
        TFormMain main;
        main.StartupInProgress = false;
        main.SwitchNightMode(true);
        TMainFilters &f = *main.GameFiltersUi;
        f.ShowCPUFilterPanel();
        main.resize(large ? QSize(2300, 1200) : QSize(1130, 570));
        main.show();
        QApplication::processEvents();

        QComboBox *list = f.FilterCPUList;
        ASSERT_EQ(list->count(), 4);
        // The rows are measured with the list open, after its events have run, because their
        // rectangles come from the view as laid out.
        list->showPopup();
        QApplication::processEvents();
        const int needed = list->fontMetrics().height();
        for (int row = 0; row < list->count(); ++row)
            EXPECT_GE(list->view()->visualRect(list->model()->index(row, 0)).height(), needed)
                << "the row of " << list->itemText(row).toStdString() << " for a text " << needed << " px high";
        list->hidePopup();

        QWidget *panel = f.PanelFilterCPU;
        const QImage image = panel->grab().toImage();
        if (qEnvironmentVariableIsSet("ZV_SHOTS"))
            image.save(qEnvironmentVariable("ZV_SHOTS") + (large ? QStringLiteral("/cpu-large.png") : QStringLiteral("/cpu-normal.png")));
        QWidget *search = f.PanelSearchGames_ToolBar;
        const QImage searchImage = search->grab().toImage();
        const std::pair<QWidget *, const char *> marked[] = {
            {panel, "ButtonFilterCPUApply"}, {panel, "ButtonFilterCPUReset"}, {panel, "FilterCPU_ButtonClose"},
            {search, "ButtonFilterTitleApply_ToolBar"}, {search, "ButtonFilterControls_ToolBar"},
            {search, "ButtonFilterTitleReset_ToolBar"}, {search, "ButtonFilterTitleSettings_ToolBar"}};
        for (const auto &[parent, name] : marked) {
            const QWidget *button = parent->findChild<QWidget *>(QLatin1String(name));
            ASSERT_NE(button, nullptr) << name;
            const QImage &shot = parent == panel ? image : searchImage;
            // Moves the button into its parent's coordinates, which are those of the picture, and
            // cuts 3 pixels off each side so that the border is not taken for the mark.
            const QRect area = QRect(button->mapTo(parent, QPoint(0, 0)), button->size()).adjusted(3, 3, -3, -3);
            // One pixel inside the reduced area, so 4 pixels from the button's left edge, at half
            // its height.
            const QRgb face = shot.pixel(area.left() + 1, area.center().y());
            const int height = DrawnHeight(shot, area, face);
            EXPECT_GT(MaxContrast(shot, area, face), 80) << name << "'s mark is readable";
            if (large) {
                // Whole-number arithmetic rounds the limit down: a mark 9 px high in the normal
                // mode needs 9 * 3 / 2 = 13 px here.
                EXPECT_GE(height, normalMarks[name] * 3 / 2) << name << "'s mark is " << height << " px high, "
                                                             << normalMarks[name] << " px in the normal mode";
            } else {
                normalMarks[name] = height;
                // This lower limit also gives the large mode something to be measured against,
                // since a height of 0 would make its check pass for any mark.
                EXPECT_GE(height, 4) << name << "'s mark shows in the normal mode";
            }
        }
        main.hide();
    }
}

// The CPU filter panel under the tool bar: its two labels, the marks of its apply and reset
// buttons and its close label stand out from the panel, at night (whose built-in filter text
// colour is dark grey, as dark as the panel) and in light mode.
TEST(NightModeLook, CpuFilterPanelTextsAreReadable)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    NightScope scopeNight;
    // One window serves both looks and is switched while it is shown, so the test also covers
    // colours that must follow the change.
    TFormMain main;
    main.StartupInProgress = false;
    main.GameFiltersUi->ShowCPUFilterPanel();
    main.resize(1100, 500);
    main.show();
    QWidget *panel = main.GameFiltersUi->PanelFilterCPU;
    for (const bool night : {true, false}) {
        SCOPED_TRACE(night ? "Night Mode" : "light mode");
        main.SwitchNightMode(night);
        QApplication::processEvents();
        const QImage image = panel->grab().toImage();
        if (qEnvironmentVariableIsSet("ZV_SHOTS"))
            image.save(qEnvironmentVariable("ZV_SHOTS") + (night ? QStringLiteral("/cpu-night.png") : QStringLiteral("/cpu-light.png")));
        const QRgb panelColour = image.pixel(1, 1);
        for (const char *name : {"LabelSelectCPU", "LabelCustomCPUFilter", "FilterCPU_ButtonClose"}) {
            const QWidget *label = panel->findChild<QWidget *>(QLatin1String(name));
            ASSERT_NE(label, nullptr) << name;
            const QRect area(label->mapTo(panel, QPoint(0, 0)), label->size());
            // A label that fills its own background is compared with that colour, and one that
            // does not with the panel showing through it.
            const QRgb under = label->autoFillBackground() ? label->palette().color(label->backgroundRole()).rgb() : panelColour;
            EXPECT_GT(MaxContrast(image, area, under), 80) << name;
        }
        for (const char *name : {"ButtonFilterCPUApply", "ButtonFilterCPUReset"}) {
            const QWidget *button = panel->findChild<QWidget *>(QLatin1String(name));
            ASSERT_NE(button, nullptr) << name;
            const QRect area(button->mapTo(panel, QPoint(0, 0)), button->size());
            // The mark against the button's own face, a few pixels inside its left edge.
            const QRgb face = image.pixel(area.left() + 4, area.center().y());
            // The area is cut by 4 pixels on each side, so the button's edge does not count as its
            // mark.
            EXPECT_GT(MaxContrast(image, area.adjusted(4, 4, -4, -4), face), 80) << name << "'s mark";
        }
    }
    main.hide();
}
