// What the user set up survives a start and a close: nothing is replaced by defaults, and the
// choices made in the running program are the ones written.
#include "core/DataPaths.h"
#include "core/BusyGuard.h"
#include "core/EmulatorOptionFiles.h"
#include "core/MameIniPath.h"
#include "ui/gameslist/GamesListModel.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "ui/common/uStatus.h"
#include "ui/arcade/uArcadeEmulatorsSetup.h"
#include "ui/setupguide/uCleanInstallGuide.h"
#include "mainwindow/uMain.h"
#include "core/uCommonCustom.h"
#include "appearance/NightModeSwitch.h"
#include "appearance/ThemeState.h"
#include "appearance/TShadowLabel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include "common/MessageBoxAnswers.h"
#include "common/PixelContrast.h"
#include "common/ProgramLookScopes.h"
#include "common/QtPrinters.h"
#include "common/ListsProgramFolder.h"
#include "common/TestFiles.h"

namespace {

// Sets the process-wide Night Mode flag for one test and puts the old value back.
class NightModeScope {
public:
    explicit NightModeScope(quint8 value) : old_(NightModeEnabled) { NightModeEnabled = value; }
    // Puts back the flag alone. The application's palette is left as it is, so a test that changes
    // the look has to see to that itself.
    ~NightModeScope() { NightModeEnabled = old_; }

private:
    quint8 old_;
};

const QString Preferences = QStringLiteral("Preferences");

}   // namespace

TEST(SettingsKept, CloseSavesTheLiveNightModeAndLeavesTheFilterSections)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    // Values that are easy to recognise again: if the close wrote other filter settings over them,
    // the reads at the end would show it.
    WriteFile(GetGamesFiltersIniFile(), "[ListFilter_Arcade]\r\nMAME=0\r\n[Miscellaneous]\r\nCocktail=2\r\n");
    WriteFile(GetMainIniFile(), "[Preferences]\r\nNightModeEnabled=1\r\n");
    NightModeScope night(1);
    {
        TFormMain main;
        LoadMainSettings(main.State.Settings, QSize(1920, 1080), false, true);
        // The INI still says 1 while the running program says 0, so the close has to write the
        // live flag and not the value it loaded.
        NightModeEnabled = 0;   // switched off by the menu, the message box or the guide
        main.FormCloseQuery();
    }
    // The fallback of -1 tells a key that is missing from a 0 that was written.
    EXPECT_EQ(IniFile(GetMainIniFile()).ReadInteger(Preferences, QStringLiteral("NightModeEnabled"), -1), 0);
    const IniFile filters(GetGamesFiltersIniFile());
    EXPECT_EQ(filters.ReadInteger(QStringLiteral("Miscellaneous"), QStringLiteral("Cocktail"), -1), 2);
    EXPECT_EQ(filters.ReadInteger(QStringLiteral("ListFilter_Arcade"), QStringLiteral("MAME"), -1), 0);

    // A close in a run that never read the filters does not replace them by defaults either.
    {
        // No settings are loaded in this run at all, so the window has nothing read from the
        // filters file when it closes.
        TFormMain main;
        main.FormCloseQuery();
    }
    EXPECT_EQ(IniFile(GetGamesFiltersIniFile()).ReadInteger(QStringLiteral("Miscellaneous"), QStringLiteral("Cocktail"), -1), 2);
}

TEST(SettingsKept, FirstStartWithKeptSettingsReadsThemAndAppliesTheGuide)
{
    const ProgramLookScope look(false);   // the light look a start begins from, whatever ran before
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    // The lists were deleted, the settings kept.
    WriteFile(GetMainIniFile(), "[Preferences]\r\nDisableCloneIndent=1\r\nScanGamesMode=2\r\nNightModeEnabled=1\r\n"
                                "[Configuration]\r\nMainSplitterPos=321\r\n");
    NightModeScope night(1);
    // The runner takes the place of a user in front of the guide: it receives the guide, sets the
    // boxes and returns the answer. It is shared by the whole process, so it must be cleared
    // before another test shows a guide.
    TFormCleanInstallGuide::Runner() = [](TFormCleanInstallGuide &guide) {
        EXPECT_FALSE(guide.UseAlternateFrontendIcons->isChecked()) << "shown from the settings";
        guide.NightMode->setChecked(false);
        guide.UseAlternateFrontendIcons->setChecked(true);
        return GuideResultSkip;
    };
    {
        TFormMain main;
        // Runs the start including the guide. The checks that follow look at the flag, the
        // window's palette and the menu, which must agree with the boxes set in the runner
        // although the answer was to skip.
        main.FormShow();
        EXPECT_EQ(NightModeEnabled, 0);
        EXPECT_GT(main.palette().color(QPalette::Window).lightness(), 128) << "the window turned light";
        ASSERT_NE(main.MenuUseAlternateFrontendIcons, nullptr);
        EXPECT_TRUE(main.MenuUseAlternateFrontendIcons->isChecked());
        main.FormCloseQuery();
    }
    TFormCleanInstallGuide::Runner() = nullptr;
    const IniFile ini(GetMainIniFile());
    // The three kept values differ from the fallbacks given here, so a key lost in the close would
    // be noticed.
    EXPECT_EQ(ini.ReadInteger(Preferences, QStringLiteral("DisableCloneIndent"), 0), 1);
    EXPECT_EQ(ini.ReadInteger(Preferences, QStringLiteral("ScanGamesMode"), 0), 2);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Configuration"), QStringLiteral("MainSplitterPos"), 0), 321);
    // These two come from the guide: Night Mode was 1 in the file and ends as 0, and the icons
    // key, absent before, ends as 1.
    EXPECT_EQ(ini.ReadInteger(Preferences, QStringLiteral("NightModeEnabled"), -1), 0);
    EXPECT_EQ(ini.ReadInteger(Preferences, QStringLiteral("UseAlternateFrontendIcons"), -1), 1);
}

// A first start whose lists are gone but whose emulators.ini is kept: the guide's "Select arcade
// emulators" opens the setup window on the kept emulators, and its Ok leaves every one of them in
// the file.
TEST(SettingsKept, FirstStartSetupShowsAndKeepsTheKeptEmulators)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    const QString mame = dir.filePath(QStringLiteral("emu/mame")), hbmame = dir.filePath(QStringLiteral("emu/hbmame")),
                  alter = dir.filePath(QStringLiteral("emu/mame0250"));
    // The paths in the INI lead to files that exist, so the emulators count as present and not as
    // lost.
    for (const QString &file : {mame, hbmame, alter})
        WriteFile(file, "kept emulator\n");
    const QByteArray kept = "[MAME]\r\nemu_FileName=" + mame.toUtf8() + "\r\nemu_VersionInfo=MAME v0.251 (kept)\r\n"
                            "emu_Build=0.251\r\nemu_AlterMAMEFile=" + alter.toUtf8() + "\r\n"
                            "[HBMAME]\r\nemu_FileName=" + hbmame.toUtf8() + "\r\nemu_VersionInfo=HBMAME (kept)\r\n";
    WriteFile(GetEmulatorsIniFile(), kept);
    TFormCleanInstallGuide::Runner() = [](TFormCleanInstallGuide &guide) {
        // Unticks the other four steps, so the arcade setup is the one step of the guide left to
        // run.
        for (QCheckBox *box : {guide.Option_CreateArcadeGamesList, guide.Option_SelectConsoleComputerEmulators,
                               guide.Option_SelectConsoleComputerGamesFolders, guide.Option_CreateConsoleComputerGamesList})
            box->setChecked(false);
        guide.Option_SelectArcadeEmulators->setChecked(true);
        return GuideResultContinue;
    };
    MessageBoxAnswers answers;
    QStringList shown;
    QTimer okay;
    okay.setInterval(20);
    int rounds = 0;
    // The setup window is modal and FormShow waits for it, so it is answered from a timer that
    // runs in its event loop.
    QObject::connect(&okay, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *setup = qobject_cast<TFormArcadeEmulatorsSetup *>(modal)) {
            // The two paths are noted on the first tick only and before Ok is clicked, so they are
            // what the window showed when it opened.
            if (shown.isEmpty())
                shown << setup->Arcade_exec->text() << setup->AlterMAME1_exec->text();
            setup->ButtonOk->click();
        }
        // Whatever does not close on its Ok is cancelled: the test fails on what it finds, it does not hang.
        if (modal && ++rounds > 50)
            modal->close();
    });
    okay.start();
    {
        TFormMain main;
        main.FormShow();
        main.FormCloseQuery();
    }
    TFormCleanInstallGuide::Runner() = nullptr;
    // The order is that of the two fields read in the timer: the main emulator first, then the
    // alternate one.
    EXPECT_EQ(shown, (QStringList{mame, alter})) << "the setup window shows the kept emulators";
    const IniFile ini(GetEmulatorsIniFile());
    EXPECT_EQ(ini.ReadString(QStringLiteral("MAME"), QStringLiteral("emu_FileName"), QString()), mame);
    EXPECT_EQ(ini.ReadString(QStringLiteral("MAME"), QStringLiteral("emu_AlterMAMEFile"), QString()), alter);
    // The user touched nothing of HBMAME in the setup, so its section must come through the Ok
    // with its path and version text unchanged.
    EXPECT_EQ(ini.ReadString(QStringLiteral("HBMAME"), QStringLiteral("emu_FileName"), QString()), hbmame);
    EXPECT_EQ(ini.ReadString(QStringLiteral("HBMAME"), QStringLiteral("emu_VersionInfo"), QString()), "HBMAME (kept)");
}

// Asked to end while the guide is up (a desktop logging out), the first start opens no setup
// window and makes no list after it: nothing new starts once the end was asked for.
TEST(SettingsKept, AnEndAskedDuringTheGuideStartsNothingMore)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    const QString mame = dir.filePath(QStringLiteral("emu/mame"));
    WriteFile(mame, "#!/bin/sh\necho \"$@\" >> \"$0.ran\"\n");
    // The start runs the script as a program, so it needs the right to be executed.
    QFile::setPermissions(mame, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    WriteFile(GetEmulatorsIniFile(), "[MAME]\r\nemu_FileName=" + mame.toUtf8() + "\r\n");
    QStringList opened;
    QTimer watch;
    watch.setInterval(20);
    // Notes the class name of any modal window that comes up and closes it, so an unwanted window
    // makes the test fail with its name and does not block it.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            opened << QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        }
    });
    watch.start();
    {
        TFormMain main;
        // Set after the window is built because it refers to it. That is also why it is cleared
        // below, once the window is gone.
        TFormCleanInstallGuide::Runner() = [&main](TFormCleanInstallGuide &guide) {
            // With all five steps ticked and the answer to continue, each of them would start if
            // the request to end were not heeded.
            for (QCheckBox *box : {guide.Option_SelectArcadeEmulators, guide.Option_CreateArcadeGamesList,
                                   guide.Option_SelectConsoleComputerEmulators, guide.Option_SelectConsoleComputerGamesFolders,
                                   guide.Option_CreateConsoleComputerGamesList})
                box->setChecked(true);
            main.EndRequested = true;   // the signal came while the guide was up
            return GuideResultContinue;
        };
        main.FormShow();
        main.FormCloseQuery();
    }
    TFormCleanInstallGuide::Runner() = nullptr;
    EXPECT_EQ(opened, QStringList());
    // (Reading where MAME keeps its files, -showconfig, is part of any start.)
    EXPECT_FALSE(ReadFile(mame + ".ran").contains("-list")) << "MAME made a list: " << ReadFile(mame + ".ran").toStdString();
    EXPECT_TRUE(QFileInfo(GetMainIniFile()).isFile()) << "the settings are saved as at any end";
}

// The guide's sizes in the large-screen mode and in the normal one.
TEST(SettingsKept, GuideSizesByMode)
{
    for (int large : {1, 0}) {
        const quint8 was = UltraHD4KMode;
        // The flag is needed only while the guide is built, which is when the sizes are chosen,
        // and it is put back before anything is checked.
        UltraHD4KMode = quint8(large);
        TFormCleanInstallGuide guide;
        UltraHD4KMode = was;
        EXPECT_EQ(guide.size(), large ? QSize(1265, 1000) : QSize(636, 392));
        // The fonts and minimum sizes below are checked for the large mode only.
        if (!large)
            continue;
        EXPECT_EQ(guide.font().pointSize(), 16);
        for (QCheckBox *box : {guide.Option_SelectArcadeEmulators, guide.NightMode, guide.UseAlternateFrontendIcons}) {
            EXPECT_EQ(box->font().pointSize(), 18) << qPrintable(box->text());
            EXPECT_EQ(box->minimumHeight(), 36) << qPrintable(box->text());
        }
        for (QPushButton *button : {guide.ButtonSkip, guide.ButtonOk, guide.ButtonCancel})
            EXPECT_EQ(button->minimumSize(), QSize(168, 45)) << qPrintable(button->text());
    }
}

TEST(SettingsKept, GuideMarksMissingFilesAndAnswersItsGuideLink)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    TFormCleanInstallGuide guide;
    // Two labels are marked because the text differs: the one for the games folders gets "folders"
    // in front.
    TFormCleanInstallGuide::MarkFileNotFound(guide.LabelOption_SelectArcadeEmulators_FileStatus);
    TFormCleanInstallGuide::MarkFileNotFound(guide.LabelOption_SelectConsoleComputerGamesFolders_FileStatus);
    EXPECT_EQ(guide.LabelOption_SelectArcadeEmulators_FileStatus->text(), QStringLiteral("config file not found"));
    EXPECT_EQ(guide.LabelOption_SelectConsoleComputerGamesFolders_FileStatus->text(),
              QStringLiteral("folders config file not found"));
    // The warning stands out from the background it is drawn on, light or dark.
    for (const QColor &background : {QColor(Qt::white), QColor(0x27, 0x27, 0x27)}) {
        QLabel label(QStringLiteral("config file found"));
        QPalette pal = label.palette();
        pal.setColor(QPalette::Window, background);
        // The background has to be set before the label is marked, since the warning's colour is
        // expected to suit it.
        label.setPalette(pal);
        TFormCleanInstallGuide::MarkFileNotFound(&label);
        // Compares grey values. On the dark background, grey 39, the text must be lighter than
        // 129, and on white, grey 255, it must be darker than 165.
        const int contrast = std::abs(qGray(label.palette().color(QPalette::WindowText).rgb()) - qGray(background.rgb()));
        EXPECT_GT(contrast, 90) << "warning unreadable on " << background.name().toStdString();
    }

    guide.show();
    // Must exist before the click: the click opens a message box, and this object answers it and
    // keeps its text.
    MessageBoxAnswers answers;
    QTest::mouseClick(guide.LabelQuickSetupGuide, Qt::LeftButton);
    // The temporary program folder holds no guide document, so the link can only report it. The
    // assertion also guards the read of texts[0] that follows.
    ASSERT_EQ(answers.texts.size(), 1) << "the missing guide document is reported";
    EXPECT_TRUE(answers.texts[0].contains(QStringLiteral("zv-quick-setup-quide.txt\" was not found.")))
        << answers.texts[0].toStdString();
}

// Unticking the guide's "Night Mode" turns the guide light at once, its warnings and every option
// caption still readable; ticking it turns the guide dark again. The same at the large screen's
// sizes, whose option boxes carry larger marks.
TEST(SettingsKept, GuideFollowsItsNightModeBox)
{
    for (const int large : {0, 1}) {
        SCOPED_TRACE(large ? "large screen" : "normal screen");
        NightModeScope night(1);
        const quint8 was4K = UltraHD4KMode;
        UltraHD4KMode = quint8(large);
        // The theme and the application's palette are both brought to Night Mode before the guide
        // is built, so it opens dark.
        UpdateThemePalette();
        ApplyApplicationPalette(true);   // the program starts in Night Mode
        {
            TFormCleanInstallGuide guide;
            TFormCleanInstallGuide::MarkFileNotFound(guide.LabelOption_SelectArcadeEmulators_FileStatus);
            guide.show();
            QApplication::processEvents();
            auto dark = [&guide] { return guide.palette().color(QPalette::Window).lightness() < 128; };
            // Judges the warning by the two colours in the label's palette, not by painted pixels,
            // and asks for the same distance of 90 grey steps as the test above.
            auto warningReadable = [&guide] {
                const QLabel *label = guide.LabelOption_SelectArcadeEmulators_FileStatus;
                return std::abs(qGray(label->palette().color(QPalette::WindowText).rgb())
                                - qGray(label->palette().color(QPalette::Window).rgb()))
                    > 90;
            };
            // Every option's caption, as the guide paints it, against the guide's colour.
            auto unreadableOptions = [&guide] {
                // Collects the captions that cannot be read and does not stop at the first, so a
                // failure names them.
                QStringList faults;
                const QImage shot = guide.grab().toImage();
                const QRgb window = guide.palette().color(QPalette::Window).rgb();
                for (QCheckBox *box : guide.findChildren<QCheckBox *>()) {
                    QStyleOptionButton option;
                    option.initFrom(box);
                    // Asks the style for the part of the box that holds the caption. The check
                    // mark lies outside it, and its contrast would otherwise hide an unreadable
                    // text.
                    const QRect caption = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
                    // The rectangle is relative to the box, while the picture shows the whole
                    // guide, so it is moved by the box's position in the guide.
                    if (MaxContrast(shot, caption.translated(box->mapTo(&guide, QPoint(0, 0))), window) <= 80)
                        faults << box->text();
                }
                return faults;
            };
            ASSERT_TRUE(dark());
            EXPECT_EQ(unreadableOptions(), QStringList());
            // A real click, so the change goes through the box's own signals. The flag, the
            // guide's colours and the warning are all expected to have followed once the events
            // have run.
            guide.NightMode->click();
            QApplication::processEvents();
            EXPECT_EQ(NightModeEnabled, 0);
            EXPECT_FALSE(dark()) << "the guide turned light";
            EXPECT_TRUE(warningReadable());
            EXPECT_EQ(unreadableOptions(), QStringList()) << "in light mode";
            guide.NightMode->click();
            QApplication::processEvents();
            EXPECT_EQ(NightModeEnabled, 1);
            EXPECT_TRUE(dark()) << "and dark again";
            EXPECT_TRUE(warningReadable());
            EXPECT_EQ(unreadableOptions(), QStringList()) << "in Night Mode again";
        }
        // Put back after the guide is destroyed, at the end of each pass, so the next pass saves
        // the right value again.
        UltraHD4KMode = was4K;
    }
    NightModeEnabled = 1;
    UpdateThemePalette();
}

TEST(SettingsKept, PlainStartAndCloseRewriteNothingAndChangesAreSaved)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    // A console list in the older form (not a first start): converted once at start-up.
    const QString consoleList = GamesListFolder(2, 0) + SystemGamesListFile(4);
    WriteFile(consoleList, "0041X<file>Sonic.md/>\r\n");
    WriteFile(GetVideoPreviewIniFile(false), "[MediaPlayer]\r\nAutoPlay=0\r\n");
    const QString staging = GamesListFolder(0, 1) + QStringLiteral(".creating_mame/");
    // Puts a folder in place as an interrupted list creation would leave it, to see the start
    // remove it.
    WriteFile(staging + QStringLiteral("mame.zv"), "left by a killed run");
    // One whole run of the program: show, activate, an optional change, close, and the window
    // destroyed on return. An empty function means a run without a change.
    const auto cycle = [](const std::function<void(TFormMain &)> &change) {
        TFormMain main;
        main.FormShow();
        main.FormActivate();
        if (change)
            change(main);
        main.FormCloseQuery();
    };
    cycle({});
    EXPECT_EQ(ReadFile(consoleList), QByteArray("0041<file>Sonic.md/>\r\n"));
    EXPECT_FALSE(QFileInfo::exists(staging)) << "a stale staging folder is removed at start-up";
    // The files are read after the first run, which may convert them or add keys. From here on a
    // run without changes must leave them the same byte for byte.
    const QByteArray filters = ReadFile(GetGamesFiltersIniFile());
    const QByteArray mainIni = ReadFile(GetMainIniFile());
    const QByteArray video = ReadFile(GetVideoPreviewIniFile(false));
    // Without this check, a file that was never written would compare equal to itself and prove
    // nothing.
    ASSERT_FALSE(filters.isEmpty());
    cycle({});
    EXPECT_EQ(ReadFile(GetGamesFiltersIniFile()), filters) << "a plain start and close leave games_filters.ini as it was";
    EXPECT_EQ(ReadFile(GetMainIniFile()), mainIni);
    EXPECT_EQ(ReadFile(GetVideoPreviewIniFile(false)), video);

    cycle([](TFormMain &main) {
        // The file holds AutoPlay=0, so the 1 read after this run can only come from this change.
        main.State.Display.VideoPreview.VideoAutoPlay = true;
        main.State.Registry.AlterMameFile[1] = QStringLiteral("/opt/emu/MAME0250b");
        main.State.Registry.AlterMameFile[2] = QStringLiteral("/opt/emu/other");
        // Works out the flags from the file names: "MAME0250b" counts as a MAME, "other" does not.
        main.UpdateAlterMameFlags();
        EXPECT_TRUE(main.State.AlterMameIsMame[1]);
        EXPECT_FALSE(main.State.AlterMameIsMame[2]);
    });
    EXPECT_EQ(IniFile(GetVideoPreviewIniFile(false)).ReadInteger(QStringLiteral("MediaPlayer"), QStringLiteral("AutoPlay"), 0), 1)
        << "a changed display setting is written at close";
}

TEST(SettingsKept, ScanModeChoiceIsNotHiddenBehindTheStatusWindow)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    const QString emulator = dir.filePath(QStringLiteral("mame/mame"));
    // An emulator that fails at once makes the list creation end quickly with a report, which the
    // timer below answers.
    WriteFile(emulator, "#!/bin/sh\nexit 1\n");
    QFile::setPermissions(emulator, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    TFormStatus status;
    TFormStatus *const savedStatus = FormStatus;
    // The program reaches the status window through this global pointer, so the test's own window
    // is put there. The old pointer must be back before the local window is destroyed.
    FormStatus = &status;
    status.show();
    // Starts as true, so the test cannot pass by the choice never having been shown.
    bool statusShownDuringChoice = true;
    bool asked = false;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // The message box is looked for first, so the report of the failed creation is not
        // mistaken for the choice of the scan mode.
        if (auto *box = qobject_cast<TFormMessageBox *>(modal)) {
            box->done(MessageResultNo);   // the failed creation's report
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            asked = true;
            // The visibility is taken while the choice is on screen. After it closes, the status
            // window may be shown again.
            statusShownDuringChoice = status.isVisible();
            dialog->reject();
        }
    });
    answer.start();
    {
        TFormMain main;
        main.State.Registry.EmulatorFile[1] = emulator;
        main.CreateArcadeGamesListFirstRun(1);
    }
    FormStatus = savedStatus;
    EXPECT_TRUE(asked) << "the first list asks for the scan mode";
    EXPECT_FALSE(statusShownDuringChoice) << "the status window, always on top, steps aside meanwhile";
}

namespace {

// Keeps what the main window shows each time the status window appears.
class StatusShowings : public QObject {
public:
    // One record per showing, holding whether the start-up was still going on, the number of rows
    // in the list and the title at that moment.
    struct Seen {
        bool startup;
        int rows;
        QString type;   // the job's title line
    };
    // Watches the status window through an event filter, so the program needs no hook for it. Both
    // objects are kept by reference and must outlive this one, which the test ensures by declaring
    // it after them.
    StatusShowings(TFormStatus &status, const TFormMain &main) : status_(status), main_(main) { status.installEventFilter(this); }
    QList<Seen> seen;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            seen.append({main_.StartupInProgress, main_.GamesModel->rowCount(), status_.LabelStatusType->Caption()});
        // Returning false lets the event go on to the window, which is only watched.
        return false;
    }

private:
    const TFormStatus &status_;
    const TFormMain &main_;
};

}   // namespace

// The lists a first start made are audited once the games list shows them, filtered and past the
// start-up, with the audit's progress in the status window; the list is not emptied and filled
// again meanwhile.
TEST(SettingsKept, FirstStartAuditRunsWithTheListInSight)
{
    const ListsProgramFolder program(ListsProgramFolder::Mame::Silent);
    TFormStatus status;
    TFormStatus *const savedStatus = FormStatus;
    FormStatus = &status;
    MessageBoxAnswers answers;
    {
        TFormMain main;
        // Made before FormShow, so that a showing during the start-up is not missed.
        StatusShowings showings(status, main);
        main.FirstRunCreatedSystems = {1};   // as the first start's list creation leaves them
        main.FormShow();
        for (const StatusShowings::Seen &s : showings.seen)
            EXPECT_FALSE(s.type.contains(QLatin1String("Scan"))) << "audited before the list shows: " << s.type.toStdString();
        main.FormActivate();
        ASSERT_FALSE(main.StartupInProgress);
        // The row count once the list is filtered is the measure for the rest of the test: the
        // audit must begin with this many rows and end with them.
        const int shown = main.GamesModel->rowCount();
        ASSERT_GT(shown, 0);
        int resets = 0;
        // Connected only after the start-up, whose own filling of the model is allowed. From here
        // on a reset means that the list was emptied while the audit ran.
        QObject::connect(main.GamesModel, &QAbstractItemModel::modelAboutToBeReset, [&resets] { ++resets; });
        QElapsedTimer clock;
        clock.start();
        // Waits until no system is left to audit, the status window is closed and nothing is busy.
        // Processing events lets the audit move on, and the limit of 60000 ms ends the wait if it
        // never finishes.
        while ((!main.FirstRunCreatedSystems.empty() || status.isVisible() || IsBusy()) && clock.elapsed() < 60000) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        bool duringAudit = false;
        // One showing has to meet all three conditions together: after the start-up, over the
        // filtered rows, and with the full scan in its title.
        for (const StatusShowings::Seen &s : showings.seen)
            duringAudit = duringAudit || (!s.startup && s.rows == shown && s.type.contains(QLatin1String("Full Scan")));
        EXPECT_TRUE(duringAudit) << "the audit's status window showed over the filtered list, after the start-up";
        EXPECT_EQ(resets, 0) << "the list stayed in place while the audit ran";
        EXPECT_EQ(main.GamesModel->rowCount(), shown);
        EXPECT_FALSE(status.isVisible()) << "the status window closes with the audit";
        // The test is about the list and the audit, so the window goes away without writing its
        // settings.
        main.QuitWithoutSaving = true;
    }
    FormStatus = savedStatus;
    // The test sets no hook itself. Clearing it leaves none behind from the window that is now
    // gone.
    SetBusyEndedHook(nullptr);
}

// A list's creation leaves the status window's bar at its end; the start-up's load and filter pass
// that follow name their steps there, the load with its bar from the start again, instead of a
// full bar standing on the creation's last words.
TEST(SettingsKept, TheLoadAndFilterAfterACreationNameTheirSteps)
{
    const ListsProgramFolder program;
    TFormStatus status;
    TFormStatus *const savedStatus = FormStatus;
    FormStatus = &status;
    status.show();
    // These three calls bring the status window to the state a finished creation leaves: its
    // title, its last message and a bar at 100.
    status.SetStatusType(QStringLiteral("Create Games List: MAME"), false);
    status.SetStatusMessage(QStringLiteral("Deleting games list files."), false);
    status.SetStatusProgress(100);
    MessageBoxAnswers answers;
    {
        TFormMain main;
        struct Seen {
            QString type;
            QString message;
            int percent = -1;
        };
        // Reads the title, the message and the bar together, so a snapshot describes a single
        // moment.
        const auto now = [&status] {
            return Seen{status.LabelStatusType->Caption(), status.LabelMessage->Caption(), status.ProgressBar->Position()};
        };
        Seen loaded;
        Seen filtered;
        // The original function is kept first and called from the replacement. Calling the member
        // itself there would call the replacement again without end.
        const auto reload = main.Refresher.Reload;
        main.Refresher.Reload = [&] {
            reload();
            // Taken right after the load, before the filter pass can write its own message over
            // it. If the load runs more than once, the last run counts.
            loaded = now();
        };
        const auto filter = main.Refresher.ApplyFilters;
        main.Refresher.ApplyFilters = [&] {
            filter();
            filtered = now();
        };
        main.FormShow();
        main.FormActivate();
        ASSERT_GT(main.GamesModel->rowCount(), 0);
        EXPECT_EQ(loaded.type, QStringLiteral("Load Games List"));
        // A percent of -1 would mean that the load never ran, and 100 that the bar still stands
        // where the creation left it.
        EXPECT_EQ(loaded.percent, 0) << "the load's bar starts from nothing";
        EXPECT_EQ(filtered.type, QStringLiteral("Load Games List"));
        EXPECT_EQ(filtered.message, QStringLiteral("Applying filters."));
        EXPECT_FALSE(status.isVisible()) << "the start-up closes the status window";
        main.QuitWithoutSaving = true;
    }
    FormStatus = savedStatus;
    SetBusyEndedHook(nullptr);
}

// The files the start-up reads, the columns profile and the image layouts included (read after
// the list appears), have their values outside their range reported in the one start-up box,
// each with its file, before the guide opens.
TEST(SettingsKept, StartUpReportsValuesOutOfRangeOfEveryFileItReads)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    WriteFile(GetMainIniFile(), "[Preferences]\r\nNightModeEnabled=0\r\n");
    NightModeScope night(0);
    // Each entry is one bad value written as the report is expected to show it, with the section,
    // a space and the key with its value. The same text serves to write the file and to check the
    // box.
    const struct {
        QString file;
        QByteArray line;
    } bad[] = {
        {GetColumnsProfileFile(0), "[Sort] Direction=5"},
        {GetExtrasIniFile(), "[GameDocuments] LayoutIndex=9"},
        {GetExtrasIniFile(), "[CleanInstall] SelectArcadeEmulators=-1"},
        {GetScreenshotLayoutsIniFile(), "[Quad [Layout 1 Hor]] width1=huge"},
        {GetVideoPreviewIniFile(false), "[MediaPlayer] Enabled=10"},
        {GetCustomFontIniFile(false), "[Parent Game] FontSize=0"},
        {GetImageCategoryIniFile(), "[SingleBackground] Enabled=2"},
    };
    QHash<QString, QByteArray> files;
    for (const auto &b : bad) {
        // Finds where the section ends. In "[Sort] Direction=5" it is position 5, so the first 6
        // characters are the section and the key starts at 7. Looking for the bracket with its
        // space keeps names with inner brackets, such as "[Quad [Layout 1 Hor]]", whole.
        const int close = int(b.line.indexOf("] "));
        // Entries are added up per file, since two of them belong to the same one. Writing each at
        // once would let the second replace the first.
        files[b.file] += b.line.left(close + 1) + "\r\n" + b.line.mid(close + 2) + "\r\n";
    }
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        WriteFile(it.key(), it.value());
    TFormCleanInstallGuide::Runner() = [](TFormCleanInstallGuide &) { return GuideResultSkip; };
    MessageBoxAnswers answers;
    {
        TFormMain main;
        main.FormShow();
        main.FormCloseQuery();
    }
    TFormCleanInstallGuide::Runner() = nullptr;
    ASSERT_FALSE(answers.texts.isEmpty());
    // The first box must hold all the reports, so a value reported in a later box fails the test.
    const QString box = answers.texts[0];
    for (const auto &b : bad)
        EXPECT_TRUE(box.contains(b.file + ": " + QString::fromUtf8(b.line))) << b.line.toStdString() << "\n" << box.toStdString();
}

// A value reported out of range at a start is written back corrected by the close, in every
// file the start-up reads, so the next start reports nothing; the rest of each file stays.
TEST(SettingsKept, AValueReportedOutOfRangeIsNotReportedAgain)
{
    QTemporaryDir dir;
    ProgramFolderScope scope(dir.path() + QLatin1Char('/'));
    NightModeScope night(0);
    WriteFile(GetMainIniFile(), "[Preferences]\r\nNightModeEnabled=0\r\nScanGamesMode=7\r\n");
    // Good values such as MAME=0 and AudioType=3 stand beside the bad ones, so the end of the test
    // can see that correcting a file does not lose the rest of it.
    WriteFile(GetGamesFiltersIniFile(), "[ListFilter_Arcade]\r\nMAME=0\r\n[ListFilter_ArcadeQuick]\r\nZiNc=4\r\n"
                                        "[Miscellaneous]\r\nCocktail=9\r\nAudioType=3\r\n");
    WriteFile(GetVideoPreviewIniFile(false), "[MediaPlayer]\r\nEnabled=10\r\nAutoPlay=1\r\n");
    WriteFile(GetImageCategoryIniFile(), "[Category]\r\nimage_02_marquee_enabled=3\r\nimage_03_flyer_enabled=0\r\n");
    WriteFile(GetScreenshotLayoutsIniFile(), "[Dual [Layout 2]]\r\nvisible=5\r\n");
    WriteFile(GetCustomFontIniFile(false), "[Clone Game]\r\nFontStyle=99\r\nFontSize=12\r\n");
    TFormCleanInstallGuide::Runner() = [](TFormCleanInstallGuide &) { return GuideResultSkip; };
    // Runs one start and close and returns the texts of the boxes it brought up, joined into one.
    // The answers are made before the window, so they also catch boxes shown by the close.
    const auto cycle = [] {
        MessageBoxAnswers answers;
        TFormMain main;
        main.FormShow();
        main.FormCloseQuery();
        return answers.texts.join(QStringLiteral("\n---\n"));
    };
    const QString first = cycle();
    for (const char *value : {"ScanGamesMode=7", "Cocktail=9", "ZiNc=4", "Enabled=10", "image_02_marquee_enabled=3",
                              "visible=5", "FontStyle=99"})
        EXPECT_TRUE(first.contains(QLatin1String(value))) << value << " not reported:\n" << first.toStdString();
    // The second run reads what the first one's close wrote. Nothing is changed in between, so a
    // report here means that a bad value was left in a file.
    const QString second = cycle();
    TFormCleanInstallGuide::Runner() = nullptr;
    // Looks only for the words of the range report, so a box about something else does not fail
    // the test.
    EXPECT_FALSE(second.contains(QStringLiteral("outside their range"))) << second.toStdString();

    const IniFile filters(GetGamesFiltersIniFile());
    // Read as text to see what really stands in the file: the 9 has become "0", and a key that was
    // dropped would give an empty text.
    EXPECT_EQ(filters.ReadString(QStringLiteral("Miscellaneous"), QStringLiteral("Cocktail"), QString()), "0")
        << "written back as it was read";
    // From here on the values that were in range are checked. They must be what was written at the
    // top, and the fallback of -1 would show a lost key.
    EXPECT_EQ(filters.ReadInteger(QStringLiteral("Miscellaneous"), QStringLiteral("AudioType"), -1), 3);
    EXPECT_EQ(filters.ReadInteger(QStringLiteral("ListFilter_Arcade"), QStringLiteral("MAME"), -1), 0);
    EXPECT_EQ(IniFile(GetVideoPreviewIniFile(false)).ReadInteger(QStringLiteral("MediaPlayer"), QStringLiteral("AutoPlay"), -1), 1);
    EXPECT_EQ(IniFile(GetImageCategoryIniFile()).ReadInteger(QStringLiteral("Category"), QStringLiteral("image_03_flyer_enabled"), -1), 0);
    EXPECT_EQ(IniFile(GetCustomFontIniFile(false)).ReadInteger(QStringLiteral("Clone Game"), QStringLiteral("FontSize"), -1), 12);
}
