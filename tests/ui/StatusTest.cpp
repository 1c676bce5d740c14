#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/SplashSettings.h"
#include "ui/common/uStatus.h"
#include "appearance/TShadowLabel.h"

#include "common/ModeScopes.h"
#include "common/TestFiles.h"

#include <QColorDialog>
#include <QDir>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QElapsedTimer>
#include <QTime>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(Status, ProgressCountRoundsAndNeverGoesBack)
{
    const struct {
        int current;
        qint64 done, total;
        std::optional<int> expected;
    } cases[] = {
        {0, 5, 1, std::nullopt}, {0, 5, 0, std::nullopt}, {0, 1, 3, 33}, {33, 0, 3, 33}, {0, 2, 3, 67},
        {0, 1, 200, 0},  // 0.5 % goes to the even 0
        {0, 3, 200, 2},  // 1.5 % goes to the even 2
        {0, 5, 200, 2},  // 2.5 % goes to the even 2
        {0, 45000, 45000, 100}, {50, 1, 8, 50},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StatusProgressForCount(c.current, c.done, c.total), c.expected)
            << c.current << " " << c.done << "/" << c.total;

    TFormStatus status;
    status.SetStatusProgressCount(1, 3);
    EXPECT_EQ(status.ProgressBar->Position(), 33);
    EXPECT_FALSE(status.ProgressBarPanel->isHidden());
    status.SetStatusProgressCount(0, 3);
    EXPECT_EQ(status.ProgressBar->Position(), 33);
}

TEST(Status, SplashFileRoundTripAndReadOnly)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/splash.ini";
    EXPECT_EQ(ReadSplashSettings(file), SplashSettings{}) << "a missing file gives the defaults";

    SplashSettings s;
    s.EnableAlternateLogoFile = true;
    s.TitleTextColor = 255;
    s.VersionInfoPositionX_4Kx2 = 123;
    s.ProgressBarColorScheme = 0;
    s.ProgressBarCustomBarDown = 0x123456;
    ASSERT_TRUE(WriteSplashSettings(file, s));
    EXPECT_EQ(ReadSplashSettings(file), s);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    f.close();
    EXPECT_TRUE(text.startsWith("[Splash]\r\nEnableAlternateLogoFile=1\r\n"));
    EXPECT_TRUE(text.contains("\r\nTitleTextColor=255\r\n"));
    EXPECT_TRUE(text.contains("\r\nProgressBarColorScheme=0\r\n"));

    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadUser);
    if (IniFile::IsReadOnly(file)) {   // root ignores permission bits
        SplashSettings other;
        EXPECT_FALSE(WriteSplashSettings(file, other)) << "a read-only file is never rewritten";
        EXPECT_EQ(ReadSplashSettings(file), s) << "but it is still read";
    }
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    QFile bad(dir.path() + "/bad.ini");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("[Splash]\nProgressBarColorScheme=99\nTextShadowDistance=9\n");
    bad.close();
    QStringList outOfRange;
    const SplashSettings clamped = ReadSplashSettings(bad.fileName(), &outOfRange);
    EXPECT_EQ(clamped.ProgressBarColorScheme, 1);
    EXPECT_EQ(clamped.TextShadowDistance, 1) << "out of its range: the default";
    EXPECT_EQ(outOfRange, (QStringList{"[Splash] TextShadowDistance=9", "[Splash] ProgressBarColorScheme=99"}));
}

TEST(Status, TimerRunsThroughStartUpAndShowsElapsedTime)
{
    TFormStatus status;
    bool startingUp = true;
    status.StartupInProgress = [&startingUp] { return startingUp; };
    QElapsedTimer outside;   // started before the counter: it has run at least as long
    outside.start();
    status.StartStatusTimer();
    ASSERT_TRUE(status.TimerRunning());
    status.StopStatusTimer(false);
    EXPECT_TRUE(status.TimerRunning()) << "jobs leave the counter running while the program starts";
    // The counter's time, whole seconds, rounded: at least a second once it has moved, and never
    // ahead of the time that has passed, however long a busy machine took to show it.
    ASSERT_TRUE(QTest::qWaitFor([&status] { return status.LabelTimer->Caption() != "00:00:00"; }, 60000));
    const QTime shown = QTime::fromString(status.LabelTimer->Caption(), QStringLiteral("hh:mm:ss"));
    ASSERT_TRUE(shown.isValid()) << status.LabelTimer->Caption().toStdString();
    const int seconds = shown.msecsSinceStartOfDay() / 1000;
    EXPECT_GE(seconds, 1);
    EXPECT_LE(seconds * 1000 - 500, outside.elapsed()) << status.LabelTimer->Caption().toStdString();
    startingUp = false;
    status.StopStatusTimer(false);
    EXPECT_FALSE(status.TimerRunning());
    EXPECT_EQ(status.LabelTimer->Caption(), "00:00:00");

    status.SetStatusType("Loading", false);
    status.SetStatusType("MAME", true);
    EXPECT_EQ(status.LabelStatusType->Caption(), "Loading MAME");
}

TEST(Status, AlternateLogoFallsBackToTheStandardOne)
{
    QTemporaryDir dir;
    const QString old = ProgramFolder;
    ProgramFolder = dir.path() + "/";
    QFile splash(dir.path() + "/ini_files/splash.ini");
    QDir().mkpath(dir.path() + "/ini_files");
    QDir().mkpath(dir.path() + "/resources/images");
    ASSERT_TRUE(splash.open(QIODevice::WriteOnly));
    splash.write("[Splash]\r\nEnableAlternateLogoFile=1\r\n");
    splash.close();
    {
        TFormStatus status;
        status.show();
        EXPECT_TRUE(status.Settings().EnableAlternateLogoFile);
        EXPECT_EQ(status.LogoFile(), dir.path() + "/resources/images/logo.png");
        QFile(dir.path() + "/resources/images/logo2.png").open(QIODevice::WriteOnly);
        EXPECT_EQ(status.LogoFile(), dir.path() + "/resources/images/logo2.png");
    }
    ProgramFolder = old;
}

// On a screen narrower than 1,280 pixels the settings sit below the picture in their compact form.
TEST(Status, NarrowScreenSettingsLayoutIsCompact)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    if (QGuiApplication::primaryScreen() && QGuiApplication::primaryScreen()->size().width() >= 1280)
        GTEST_SKIP() << "the test screen is wide";
    TFormStatus status;
    status.OpenSettingsMode();
    EXPECT_TRUE(status.SplashScreenTextShadowColorAll->isHidden());
    EXPECT_TRUE(status.findChild<QLabel *>("Caption Version X")->isHidden());
    EXPECT_FALSE(status.findChild<QLabel *>("Caption Shadow Distance")->isHidden());
    for (TBitBtnEx *button : {status.ColorsBoxButtonDefault, status.VersionInfoPositionButtonDefault,
                              status.ProgressBarSchemeButtonDefault}) {
        EXPECT_TRUE(button->text().isEmpty());
        EXPECT_EQ(button->size(), QSize(24, 24));
        EXPECT_FALSE(button->toolTip().isEmpty()) << "the caption becomes the hint";
    }
    EXPECT_GE(status.height(), status.ImageBk->height() + status.SplashScreenSettingsTextFontColorsBox->height())
        << "the settings stand below the picture";
}

// While the user looks at the games list, the status window stands where it hides the least of
// it: the corner (or the middle of an edge) away from the list, the bottom right first.
TEST(Status, PlacedWhereItHidesTheLeastOfTheList)
{
    const QRect screen(0, 0, 1920, 1080);
    const QSize splash(980, 600);
    const struct {
        const char *what;
        QRect list;
        QPoint expected;
    } cases[] = {
        {"list at the left of a centred window", QRect(395, 330, 715, 470), QPoint(940, 0)},
        {"list at the right", QRect(1100, 100, 800, 900), QPoint(0, 480)},
        {"list at the bottom right", QRect(1000, 500, 900, 560), QPoint(0, 480)},
        {"list on the whole screen: as good anywhere, the bottom right", QRect(0, 0, 1920, 1080), QPoint(940, 480)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PlaceClearOf(splash, screen, c.list), c.expected) << c.what;
    // A screen that does not start at 0,0 (a second monitor).
    EXPECT_EQ(PlaceClearOf(splash, QRect(1920, 0, 1920, 1080), QRect(2000, 100, 600, 400)), QPoint(2860, 480));
}

// The window keeps clear of the list for one job, then stands in the middle of the screen again.
TEST(Status, KeepsClearOfTheListForOneJob)
{
    TFormStatus status;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    status.KeepClearOf(QRect(screen.topLeft(), QSize(screen.width() / 4, screen.height() / 4)));
    status.show();
    const QPoint aside = status.pos();
    EXPECT_EQ(aside, PlaceClearOf(status.size(), screen, QRect(screen.topLeft(), QSize(screen.width() / 4, screen.height() / 4))));
    status.CloseStatus();
    status.show();
    EXPECT_EQ(status.pos(), QGuiApplication::primaryScreen()->geometry().center() - QPoint(status.width() / 2, status.height() / 2))
        << "the next job is centred";
    status.CloseStatus();
}

// A message of two lines (CR LF, a scan's step and its category) shows both lines inside the
// picture: the rows above it (progress, timer, status type) rise with it by the extra line, and
// return with a message of one line; in the normal and in the large-screen mode.
TEST(Status, AMessageOfTwoLinesLiftsTheRowsAboveIt)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode ? "4K mode" : "normal mode");
        UltraHDModeScope ultra(mode);
        TFormStatus status;
        status.show();
        const auto tops = [&status] {
            return QList<int>{status.ProgressBarPanel->y(), status.LabelTimer->y(), status.LabelStatusType->y(), status.LabelMessage->y()};
        };
        status.SetStatusMessage(QStringLiteral("Building images files list"), false);
        const QList<int> oneLine = tops();
        const QRect oneLineMessage = status.LabelMessage->geometry();
        ASSERT_LE(oneLineMessage.bottom(), status.ImageBk->height() - 1);

        const QString first = QStringLiteral("Validating 40430 games (30 images per game)");
        const QString second = QStringLiteral("Image category: Game Snapshot");
        status.SetStatusMessage(first + QStringLiteral("\r\n") + second, false);
        const QFontMetrics metrics(status.LabelMessage->font());
        const int rise = status.LabelMessage->height() - oneLineMessage.height();
        EXPECT_GE(rise, metrics.height() - 2) << "the message takes a second line";
        EXPECT_LT(status.LabelMessage->width(), metrics.horizontalAdvance(first + QLatin1Char(' ') + second))
            << "the message is one long line";
        EXPECT_EQ(status.LabelMessage->geometry().bottom(), oneLineMessage.bottom()) << "the last line stays where the only one was";
        QList<int> lifted;
        for (const int top : oneLine)
            lifted << top - rise;
        EXPECT_EQ(tops(), lifted);

        status.SetStatusMessage(QStringLiteral("Parsing games names."), false);
        EXPECT_EQ(tops(), oneLine);
        status.SetStatusMessage(first + QStringLiteral("\r\n") + second, false);
        status.CloseStatus();
        EXPECT_EQ(tops(), oneLine) << "a closed window's rows stand at their places";
    }
}

// The settings panels take the program's base font: 16 points in the large-screen mode.
// A colour box shows its colour, and the colour chooser it opens, its child, looks as every other
// colour chooser of the program: none of its buttons takes the box's colour.
TEST(Status, AColourBoxesChooserKeepsItsOwnLook)
{
    const QColor magenta(255, 0, 255);
    TSplashColorBox box(QStringLiteral("Progress bar color"));
    box.SetSelected(0xFF00FF, false);
    const QImage swatch = box.grab().toImage();
    EXPECT_EQ(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2), magenta);
    QColorDialog chooser(&box);
    const QList<QPushButton *> buttons = chooser.findChildren<QPushButton *>();
    ASSERT_GE(buttons.size(), 4) << "Pick Screen Color, Add to Custom Colors, OK, Cancel";
    for (QPushButton *button : buttons) {
        button->resize(120, 30);
        const QImage drawn = button->grab().toImage();
        EXPECT_NE(drawn.pixelColor(6, 15), magenta) << button->text().toStdString() << " is painted in the box's colour";
    }
}

TEST(Status, SettingsPanelsFollowTheBaseFontSize)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + "/");
    const quint8 was = UltraHD4KMode;
    for (const quint8 mode : {quint8(1), quint8(0)}) {
        UltraHD4KMode = mode;
        TFormStatus status;
        status.OpenSettingsMode();
        const int expected = mode ? 16 : 9;
        EXPECT_EQ(status.SplashScreenSettingsBox->font().pointSize(), expected) << (mode ? "4K mode" : "normal mode");
        EXPECT_EQ(status.findChild<QLabel *>("Caption Shadow Distance")->font().pointSize(), expected);
        EXPECT_EQ(status.StatusButtonClose->font().pointSize(), expected);
    }
    UltraHD4KMode = was;
}

// While the main window shows a job's progress itself, the status window stays hidden and every
// report reaches the window; without the mirror the window shows again.
TEST(Status, JobProgressGoesToTheMirrorWhileOneIsSet)
{
    TFormStatus status;
    const QPointer<TFormStatus> saved = FormStatus;
    FormStatus = &status;
    QStringList seen;
    SetStatusMirror([&seen](const QString &type, const QString &message, int percent) {
        seen << type + "|" + message + "|" + QString::number(percent);
    });
    ShowStatusWithTimer();
    SetStatusType("Scan Games (MAME)", false);
    SetStatusMessage("pacman", false);
    SetStatusProgressCount(1, 4);
    EXPECT_FALSE(status.isVisible()) << "the list and the window's controls stay in sight";
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.last(), "Scan Games (MAME)|pacman|" + QString::number(status.ProgressBar->Position()));
    EXPECT_GT(status.ProgressBar->Position(), 0);
    SetStatusMirror({});
    ShowStatusWithTimer();
    EXPECT_TRUE(status.isVisible());
    status.CloseStatus();
    FormStatus = saved;
}
