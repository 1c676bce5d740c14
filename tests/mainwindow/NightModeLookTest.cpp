// Night Mode, checked on the painted pixels: texts stay readable on the colours they sit on.
#include "core/Globals.h"
#include "core/IniFile.h"
#include "mainwindow/Startup.h"
#include "appearance/NightModeSwitch.h"
#include "ui/gameslist/GamesDetailsView.h"
#include "ui/gameslist/GamesListModel.h"
#include "mainwindow/MainFilters.h"
#include "mainwindow/uMain.h"
#include "ui/filters/uSelectFilterSystem.h"
#include "platform/SingleInstanceLock.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "common/PixelContrast.h"
#include "common/TestFiles.h"

namespace {

class NightScope {
public:
    NightScope() : old_(NightModeEnabled) { NightModeEnabled = 1; }
    ~NightScope()
    {
        NightModeEnabled = old_;
        ApplyApplicationPalette(old_ != 0);
    }

private:
    quint8 old_;
};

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
        group.First = int(list->Items.size());
        group.Count = 1;
        item.Group = int(list->Groups.size());
        list->Groups.push_back(group);
        list->Items.push_back(item);
    }
    return list;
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
    QApplication::processEvents();
    GamesDetailsView *view = main.GamesListView;
    const QModelIndex index = main.GamesModel->IndexOfItem(1);
    ASSERT_TRUE(index.isValid());
    const QRect row = view->visualRect(index);
    const QImage image = view->viewport()->grab().toImage();
    // The bar's own colour: the row's far right end, where no text reaches.
    const int barWidth = view->viewport()->width();
    const QRgb bar = image.pixel(std::min(barWidth - 2, image.width() - 1), row.center().y());
    EXPECT_GT(MaxContrast(image, QRect(row.left(), row.top(), std::min(row.width(), 200), row.height()), bar), 100)
        << "the title on the selection bar (focused or not) stays readable";
    main.hide();
}

TEST(NightModeLook, DownloadLinkAndAlreadyRunningBoxAreReadable)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    NightScope night;
    ApplyApplicationPalette(true);
    GamesFilterSettings filters;
    TFormSelectFilterSystemMega form(filters);
    form.show();
    QLabel *link = form.findChild<QLabel *>(QStringLiteral("LabelCategoryIniForMESS"));
    ASSERT_NE(link, nullptr);
    const QImage image = link->grab().toImage();
    if (qEnvironmentVariableIsSet("ZV_SHOTS"))
        image.save(qEnvironmentVariable("ZV_SHOTS") + QStringLiteral("/link.png"));
    const QRgb background = link->palette().color(link->backgroundRole()).rgb();
    EXPECT_GT(MaxContrast(image, image.rect(), background), 80) << "the \"version.ini pack\" link on the dark window "
                                                                 << link->text().toStdString();
    form.hide();

    // The "already running" box comes before any window, already dark in Night Mode.
    ApplyApplicationPalette(false);
    const QString ini = dir.filePath(QStringLiteral("Zorvane.ini"));
    WriteFile(ini, "[Preferences]\r\nAllowOneInstance=1\r\nNightModeEnabled=1\r\n");
    const QString lockName = QStringLiteral("ZorvaneLook%1").arg(QCoreApplication::applicationPid());
    SingleInstanceLock other(lockName);
    ASSERT_TRUE(other.TryAcquire());
    int boxLuminance = -1;
    QTimer answer;
    answer.setInterval(20);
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

// The CPU filter panel under the tool bar: its two labels, the marks of its apply and reset
// buttons and its close label stand out from the panel, at night (whose built-in filter text
// colour is dark grey, as dark as the panel) and in light mode.
TEST(NightModeLook, CpuFilterPanelTextsAreReadable)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    NightScope scopeNight;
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
            const QRgb under = label->autoFillBackground() ? label->palette().color(label->backgroundRole()).rgb() : panelColour;
            EXPECT_GT(MaxContrast(image, area, under), 80) << name;
        }
        for (const char *name : {"ButtonFilterCPUApply", "ButtonFilterCPUReset"}) {
            const QWidget *button = panel->findChild<QWidget *>(QLatin1String(name));
            ASSERT_NE(button, nullptr) << name;
            const QRect area(button->mapTo(panel, QPoint(0, 0)), button->size());
            // The mark against the button's own face, a few pixels inside its left edge.
            const QRgb face = image.pixel(area.left() + 4, area.center().y());
            EXPECT_GT(MaxContrast(image, area.adjusted(4, 4, -4, -4), face), 80) << name << "'s mark";
        }
    }
    main.hide();
}
