// The main window's creation, first showing (with the first-run guide), first activation and
// closing.
#include "mainwindow/uMain.h"
#include "mainwindow/Startup.h"

#include "core/ArcadeEmulatorRegistry.h"
#include "core/AtomicFileWriter.h"
#include "core/BusyGuard.h"
#include "core/DataPaths.h"
#include "core/EmulatorOptionFiles.h"
#include "core/EmulatorProbe.h"
#include "core/FileServices.h"
#include "core/FirstRun.h"
#include "core/LinkRuleOperations.h"
#include "core/ProcessRunner.h"
#include "core/ProgramFolderAccess.h"
#include "core/RefusedLinkWrites.h"
#include "core/Globals.h"
#include "ui/common/SettingsNotSaved.h"
#include "ui/common/uMessageBox.h"
#include "ui/common/uStatus.h"
#include "appearance/NightModeSwitch.h"
#include "appearance/ThemeState.h"
#include "appearance/uApplyFilterMsgBox.h"
#include "ui/arcade/uArcadeEmulatorsSetup.h"
#include "appearance/ShellHelpers.h"
#include "ui/setupguide/uCleanInstallGuide.h"
#include "mainwindow/uMainImages.h"
#include "ui/gameslist/GamesDetailsView.h"
#include "catalogue/GamesListColumns.h"
#include "catalogue/GamesListCreation.h"
#include "conscomp/ConsoleFileMigrations.h"
#include "core/IniFile.h"
#include "core/MainSettings.h"
#include "media/preview/ImageSettingsFiles.h"
#include "platform/PlatformServices.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// Copies a shipped default file over its working twin when the working file is missing or
// empty; the copy's result is checked instead of waiting for the file system.
bool RestoreDefaultTwin(const QString &file, const QString &twin)
{
    if (FileExistsNotEmpty(file) || !IsExistingFile(twin))
        return true;
    return CopyFileAtomically(twin, file).ok;
}

QString ConsoleComputerFile(const char *name) { return GetConsoleComputerFolder() + QString::fromLatin1(name); }

// A settings file of the program's own that is there to be read: another user's in its place
// counts as none, as the program goes on without it.
bool OwnSettingsThere(const QString &file) { return FileExistsNotEmpty(file) && ReachableForReading(file); }

void ShowFolderCreationError(const QString &folder)
{
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral("Folder "));
    AddMessageBoxText(folder, ThemePalette[2]);
    AddMessageBoxText(QStringLiteral(" could not be created.\r\nPlease create the temp folder manually and then click OK "
                                     "button to continue."));
    ShowMessageBox(QStringLiteral("Error"), QStringLiteral("Failed to create a folder."), -1, MessageIconError, 0, 2);
}

// The failed writes of settings files the user was not told of yet: a file left as it was because
// of a link on its way, or one in a program folder the start said cannot be written, was told
// already. (The files whose read failed, whose saves are stopped and told at the start, join here.)
QStringList SaveFailuresNotTold(QStringList files)
{
    files.removeDuplicates();
    files.removeIf(IsToldAsInUnwritableProgramFolder);
    return FilesNotToldOf(files);
}

// One box for every settings file the start or the close could not write, each with the system's
// reason (a read-only file's too); at the close, that what was changed is lost.
void ShowSaveFailures(const QString &caption, const QStringList &failed, const WriteFailureReasons &reasons, bool atClose)
{
    const QStringList files = SaveFailuresNotTold(failed);
    if (files.isEmpty())
        return;
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral("These settings files could not be written:\r\n"));
    for (const QString &file : files) {
        AddMessageBoxText(QStringLiteral("\r\n") + QDir::toNativeSeparators(file) + QStringLiteral("\r\n"), ThemePalette[2]);
        // Each says why and what became of it: a file that was never there kept nothing.
        AddMessageBoxText(QStringLiteral("    ") + UnwrittenFileLine(file, reasons.ReasonFor(file)) + QStringLiteral("\r\n"));
    }
    if (atClose)
        AddMessageBoxText(QStringLiteral("\r\nThe changes made since the program started are not saved."));
    ShowMessageBox(caption, QStringLiteral("Settings not saved."), -1, MessageIconError, 0, 2);
}

// What the start did not read (or write) of the program's own, told once the window stands and
// before anything read at the start is shown or run: the folders and files another user put in
// the program's folder, and what is no file. The splash steps aside while the box shows.
void TellStartRefusals()
{
    const QList<RefusedLinkWrite> refused = TakeUntoldRefusedLinkWrites();
    if (refused.isEmpty())
        return;
    const bool statusShown = FormStatus && FormStatus->isVisible();
    if (statusShown)
        FormStatus->hide();
    ShowRefusedLinkWrites(refused);
    if (statusShown)
        FormStatus->show();
}

void ShowDamagedSettings(const QStringList &badCopies, const QStringList &outOfRange)
{
    if (badCopies.isEmpty() && outOfRange.isEmpty())
        return;
    // The splash stays on top of everything: it steps aside while the box shows.
    const bool statusShown = FormStatus && FormStatus->isVisible();
    if (statusShown)
        FormStatus->hide();
    ShowUserMessage(DamagedSettingsMessage(badCopies, outOfRange));
    if (statusShown)
        FormStatus->show();
}

// Every value the start-up reads outside its range, for the one report: the main settings'
// own, then the files read before the list shows (the documents panel, the columns, the image
// layouts, the video and font files, the splash).
QStringList StartupOutOfRange(const QStringList &mainSettings, const QStringList &extras, bool night, bool uhd4k)
{
    QStringList report = mainSettings;
    AppendOutOfRange(report, GetExtrasIniFile(), extras);
    const QString columnsFile = GetColumnsProfileFile(0);
    QStringList values;
    ::LoadColumnsProfile(columnsFile, &values);
    LoadSoftwareListColumns(columnsFile, &values);
    AppendOutOfRange(report, columnsFile, values);
    const QString layoutsFile = GetScreenshotLayoutsIniFile();
    if (FileExistsNotEmpty(layoutsFile))
        AppendOutOfRange(report, layoutsFile, ScreenshotLayoutsOutOfRange(IniFile(layoutsFile)));
    report += DisplaySettingsOutOfRange(night, uhd4k);
    if (FormStatus)
        report += FormStatus->TakeSettingsOutOfRange();
    report.removeDuplicates();
    return report;
}

// The program's other windows that stand free of the main window (a document it shows itself when
// no viewer of the desktop opens it) close with the main window: while one of them shows, the
// program, and with it its single-instance lock, would stay after the main window has gone.
void CloseFreeStandingWindows(const QWidget *main)
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != main && window->isVisible() && !window->parentWidget() && window->testAttribute(Qt::WA_QuitOnClose))
            window->close();
}

void ShowMigrationFailures(const QStringList &files)
{
    ShowUnconvertedFiles(files, QStringLiteral("These files are kept in their older form (they could not be rewritten):"));
}

}   // namespace

void TFormMain::InitializeEmulatorVariables()
{
    State.Registry.Reset();
    State.Settings = MainSettingsState(UltraHD4KMode != 0);
}

void TFormMain::FormCreate()
{
    StartupInProgress = true;
    QuitWithoutSaving = false;
    QLocale::setDefault(QLocale::c());   // "," thousands and "." decimals everywhere

    const QString temp = ProgramFolder + QStringLiteral("temp");
    if (!ForceFolders(temp) && !IsToldAsInUnwritableProgramFolder(temp))
        ShowFolderCreationError(temp);
    ForceFolders(GetEmulatorOptionsFolder(0, true));
    ForceFolders(GetFavoritesFolder());
    RestoreDefaultTwin(ConsoleComputerFile("emulator_parameters.ini"),
                       ConsoleComputerFile("emulator_parameters[default].ini"));
    ForceFolders(GetConsoleComputerFolder() + QStringLiteral("game_cfg/"));
    // Console lists, played games and extra data written in an older form are converted once.
    ShowMigrationFailures(MigrateConsoleFiles().FailedFiles);
    FinishInterruptedListCreations(false);

    SetStatusMessage(QStringLiteral("Initializing variables in RAM."));
    InitializeEmulatorVariables();
    if (!IsExistingFile(GetFavoritesFile()))
        WriteFileAtomically(GetFavoritesFile(), QByteArrayView());   // an empty profile; failure leaves favorites off
    State.FavoritesProfileTitle = QStringLiteral("Default");
    CreateMainMenu();
}

void TFormMain::QuitFromFirstRunGuide()
{
    QuitWithoutSaving = true;
    close();
    QCoreApplication::quit();
}

void TFormMain::FormShow()
{
    if (QuitWithoutSaving) {
        QuitFromFirstRunGuide();
        return;
    }
    if (!StartupInProgress)
        return;

    const QStringList badCopies = KeepDamagedSettingsFiles(ProgramSettingsFiles());
    if (!IsExistingFile(GetExtrasIniFile()))
        SaveGameDocumentsSettings(State.GameDocs, GetExtrasIniFile());
    QStringList extrasOutOfRange;
    LoadGameDocumentsSettings(State.GameDocs, GetExtrasIniFile(), &extrasOutOfRange);
    RestoreDefaultTwin(GetVideoPreviewIniFile(false), GetVideoPreviewIniFile(true));

    const bool firstRun = IsFirstRun();
    bool createArcadeLists = false;
    bool createConsoleLists = false;
    LoadConsoleSettings();
    const QSize screen = PrimaryScreenSize();
    if (!firstRun) {
        LoadMainSettings(State.Settings, screen, UltraHD4KMode, NightModeEnabled);
        StartGamesListPreload();
        // The window takes its place before any start-up box opens over it.
        ApplySavedWindowGeometry();
        State.ReportedOutOfRange = StartupOutOfRange(State.Settings.OutOfRange, extrasOutOfRange, NightModeEnabled,
                                                     UltraHD4KMode != 0);
        TellStartRefusals();
        ShowDamagedSettings(badCopies, State.ReportedOutOfRange);
        LoadEmulatorsIni(State.Registry);
        // The interface icons need only the main settings: they are read while MAME, asked at
        // the program's start, still works out where its option files are.
        LoadInterfaceIcons();
        ShowMameIniFailures(CheckMameIniFiles(State.Registry));
        SetStatusMessage(QStringLiteral("Loading arcade folders to RAM."));
        ReadAllArcadeSystemPaths(State.Registry);
        SetStatusMessage(QStringLiteral("Validating and updating arcade emulators version info."));
        const QList<int> changed = CheckEmulatorVersions(State.Registry);
        if (!changed.isEmpty())
            SaveEmulatorVersions(State.Registry, changed, GetEmulatorsIniFile());
    } else {
        // The lists are gone but the settings may be kept: they are read, not replaced by defaults.
        if (FileExistsNotEmpty(GetMainIniFile()))
            LoadMainSettings(State.Settings, screen, UltraHD4KMode, NightModeEnabled);
        CleanInstallOptions options;
        LoadCleanInstallOptions(options, GetExtrasIniFile(), &extrasOutOfRange);
        State.ReportedOutOfRange = StartupOutOfRange(State.Settings.OutOfRange, extrasOutOfRange, NightModeEnabled,
                                                     UltraHD4KMode != 0);
        // The window behind the boxes and the guide already has its size and place (centred on a
        // first start).
        FitSavedWindowToLargeScreenMode(State.Settings.Main, UltraHD4KMode != 0);
        ApplySavedWindowGeometry();
        TellStartRefusals();
        ShowDamagedSettings(badCopies, State.ReportedOutOfRange);
        TFormCleanInstallGuide guide(this);
        guide.Option_SelectArcadeEmulators->setChecked(options.SelectArcadeEmulators != 0);
        guide.Option_CreateArcadeGamesList->setChecked(options.CreateArcadeGamesList != 0);
        guide.Option_SelectConsoleComputerEmulators->setChecked(options.SelectConsoleComputerEmulators != 0);
        guide.Option_SelectConsoleComputerGamesFolders->setChecked(options.SelectConsoleComputerGamesFolders != 0);
        guide.Option_CreateConsoleComputerGamesList->setChecked(options.CreateConsoleComputerGamesList != 0);
        if (!OwnSettingsThere(GetEmulatorsIniFile()))
            TFormCleanInstallGuide::MarkFileNotFound(guide.LabelOption_SelectArcadeEmulators_FileStatus);
        if (!OwnSettingsThere(ConsoleComputerFile("sysgamefolders.ini")))
            TFormCleanInstallGuide::MarkFileNotFound(guide.LabelOption_SelectConsoleComputerGamesFolders_FileStatus);
        guide.UseAlternateFrontendIcons->setChecked(State.Settings.Main.UseAlternateFrontendIcons != 0);
        if (FormStatus)
            FormStatus->hide();
        const int result = guide.Run();
        if (result != GuideResultContinue && result != GuideResultSkip) {
            QuitFromFirstRunGuide();
            return;
        }
        // The guide's Night Mode and icon choices take effect now and are saved at close.
        UpdateThemePalette();
        ApplyNightMode(false);
        State.Settings.Main.UseAlternateFrontendIcons = guide.UseAlternateFrontendIcons->isChecked() ? 1 : 0;
        UpdateMainMenuState();
        // Asked to end meanwhile (the guide answered as its Escape would), nothing more starts.
        if (result == GuideResultContinue && !EndRequested) {
            // A kept emulators.ini is what the setup window shows and edits: opened on an empty
            // registry, its Ok would take every kept emulator out of the file.
            if (guide.Option_SelectArcadeEmulators->isChecked()) {
                LoadEmulatorsIni(State.Registry);
                RunArcadeEmulatorsSetup();
            }
            createArcadeLists = guide.Option_CreateArcadeGamesList->isChecked() && FileExistsNotEmpty(GetEmulatorsIniFile());
            if (guide.Option_SelectConsoleComputerEmulators->isChecked() && !EndRequested)
                MenuCustomEmulatorsSetupClick();
            if (guide.Option_SelectConsoleComputerGamesFolders->isChecked() && !EndRequested)
                MenuCustomSystemsFoldersSettingsClick();
            createConsoleLists = guide.Option_CreateConsoleComputerGamesList->isChecked()
                && OwnSettingsThere(ConsoleComputerFile("sysgamefolders.ini"));
        }
        options.SelectArcadeEmulators = guide.Option_SelectArcadeEmulators->isChecked();
        options.CreateArcadeGamesList = guide.Option_CreateArcadeGamesList->isChecked();
        options.SelectConsoleComputerEmulators = guide.Option_SelectConsoleComputerEmulators->isChecked();
        options.SelectConsoleComputerGamesFolders = guide.Option_SelectConsoleComputerGamesFolders->isChecked();
        options.CreateConsoleComputerGamesList = guide.Option_CreateConsoleComputerGamesList->isChecked();
        SaveCleanInstallOptions(options, GetExtrasIniFile());
        if (FormStatus) {
            FormStatus->SetStatusType(QStringLiteral("Initializing"), false);
            FormStatus->RestartStatusTimer();   // the time the guide was up is not the work's
            FormStatus->show();
        }
        if (EndRequested)
            createArcadeLists = createConsoleLists = false;   // the end came during a setup window
        if (createArcadeLists) {
            LoadEmulatorsIni(State.Registry);
            SetStatusMessage(QStringLiteral("Loading arcade folders to RAM."));
            ReadAllArcadeSystemPaths(State.Registry);
            for (int system = 1; system < ArcadeSystemCount; ++system)
                CreateArcadeGamesListFirstRun(system);
        }
        // A close asked for during the arcade lists starts nothing more.
        if (createConsoleLists && !IsCloseDeferred())
            CreateConsoleGamesListsFirstRun();
    }

    if (FormStatus)
        FormStatus->SetStatusType(QStringLiteral("Finalizing Setup"), false);
    if (!FileExistsNotEmpty(GetMainIniFile())) {
        const WriteFailureReasons reasons;
        ShowSaveFailures(QStringLiteral("Startup"), SaveMainSettings(State.Settings, true, NightModeEnabled).FailedFiles, reasons,
                         false);
        LoadMainSettings(State.Settings, screen, UltraHD4KMode, NightModeEnabled);
    }
    if (!FileExistsNotEmpty(GetEmulatorsIniFile()) || firstRun)
        LoadEmulatorsIni(State.Registry);
    LoadDisplaySettingsFiles(State.Display, State.Registry, NightModeEnabled, UltraHD4KMode);
    State.DisplayLoaded = State.Display;
    FitSavedWindowToLargeScreenMode(State.Settings.Main, UltraHD4KMode != 0);
    ApplySavedWindowGeometry();
    if (firstRun)
        LoadInterfaceIcons();
    {
        BusyGuard busy;   // a close meanwhile waits for the loading to end
        RefreshGamesList(true);
    }
    // The audit of the lists this first start made runs once the list shows (FormActivate).
}

namespace {

// With ZV_REPORT_LIST_PAINTED set, the program writes to standard error the moment (the system's
// monotonic clock, in milliseconds) the games list is first painted after the start-up, with the
// selected game: what start-up measurements time, the same way in every run.
class ListPaintedReporter : public QObject {
public:
    explicit ListPaintedReporter(QAbstractItemView *view) : QObject(view), view_(view)
    {
        view->viewport()->installEventFilter(this);
        view->viewport()->update();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched == view_->viewport() && !reported_) {
            reported_ = true;
            // After this paint has been handled.
            QTimer::singleShot(0, this, [this] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                const qint64 ms = qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
                std::fprintf(stderr, "list painted %lld ms, selected [%s], rows %d\n", static_cast<long long>(ms),
                             qPrintable(view_->currentIndex().data().toString()), view_->model() ? view_->model()->rowCount() : 0);
                std::fflush(stderr);
                deleteLater();
            });
        }
        return false;
    }

private:
    QAbstractItemView *view_;
    bool reported_ = false;
};

}   // namespace

void TFormMain::FormActivate()
{
    if (QuitWithoutSaving || !StartupInProgress)
        return;
    if (State.Settings.Main.IsMaximized())
        showMaximized();
    else
        KeepWindowOnScreen(this);   // now with the frame the desktop has given it
    if (Images)
        Images->StartUp();
    StartUpScreenshotsAreaPanels();
    StartupInProgress = false;
    ProbeMissingMameBuilds(State.Registry);
    UpdateAlterMameFlags();
    RefreshGamesList(false);
    if (FormStatus && FormStatus->isVisible() && SelectedItemIndex() >= 0)
        SetStatusMessage(QStringLiteral("Loading selected game details."));
    GameIconsStartUp();
    RefreshGameImages(true);
    UpdateMainMenuState();
    SetScanModeHint();
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    if (FormStatus) {
        FormStatus->StopStatusTimer(true);
        FormStatus->CloseStatus();
    }
    raise();
    activateWindow();
    if (GamesListView && qEnvironmentVariableIsSet("ZV_REPORT_LIST_PAINTED"))
        new ListPaintedReporter(GamesListView);
    // What was asked of the emulators before this window listened (MAME's folders, asked ahead) and
    // refused for a reason of the program's own is told once the start is over.
    for (int system = 1; system < ArcadeSystemCount; ++system)
        if (const QString &exe = State.Registry.EmulatorFile[size_t(system)]; !exe.isEmpty())
            QTimer::singleShot(0, this, [this, exe] { TellEmulatorNotStarted(exe); });
    // The lists a first start made are audited with the list already in sight; the audit's
    // progress stands beside it.
    if (!FirstRunCreatedSystems.empty())
        QTimer::singleShot(0, this, [this] { ScanGamesAfterFirstRun(); });
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    // A close under way (one of its own boxes open) finishes what it began: a second request, from
    // a signal or the desktop, adds nothing.
    if (closing_) {
        event->ignore();
        return;
    }
    if (!QuitWithoutSaving && !closed_) {
        // A game or a long job still uses the state: the close waits for it to end.
        // The deferred close is only handed over while busy: run at once from here it would close
        // the window under this event, before its place is stored.
        if (IsBusy()) {
            DeferCloseWhileBusy([this] { close(); });
            event->ignore();
            return;
        }
        // Closed under a box or a wait, the window would go with the box still open over nothing,
        // and the code that waits would run on after the close: the close comes once they are done.
        if (!FreeToClose()) {
            CloseWhenFree();
            event->ignore();
            return;
        }
    }
    closing_ = true;
    FormCloseQuery();
    closing_ = false;
    event->accept();
    CloseFreeStandingWindows(this);
    QMainWindow::closeEvent(event);
    // Whatever else is due now (a notice's timer, a late answer) would open over no window: the
    // program ends with its settings saved.
    if (ProgramEnd)
        ProgramEnd();
}

bool TFormMain::FreeToClose() const
{
    return !StartupInProgress && !QApplication::activeModalWidget() && !QApplication::activePopupWidget()
        && QThread::currentThread()->loopLevel() <= 1;
}

void TFormMain::CloseWhenFree()
{
    if (closed_ || std::exchange(closeWanted_, true))
        return;
    // Looked at again and again, as a box or a wait ends with no word to the window. What the
    // window over it does meanwhile is not cut short: the close comes once that is over.
    auto *wait = new QTimer(this);
    wait->setInterval(100);
    connect(wait, &QTimer::timeout, this, [this, wait] {
        if (!closed_ && (IsBusy() || !FreeToClose()))
            return;
        wait->deleteLater();
        closeWanted_ = false;
        if (!closed_)
            close();
    });
    wait->start();
}

void TFormMain::FormCloseQuery()
{
    if (closed_)
        return;
    closed_ = true;
    EndChildProcesses();
    EndEmulatorQuestions();
    if (!QuitWithoutSaving)
        ShowBusyBox(QStringLiteral("Exit Frontend"), QStringLiteral("Updating config files and freeing resources."), false);
    if (!QuitWithoutSaving) {
        const WriteFailureReasons reasons;
        StoreWindowGeometry();
        CloseMachinesSidePanel();
        QStringList failed;
        if (Images && !Images->Close())
            failed << GetScreenshotLayoutsIniFile();
        CloseScreenshotsAreaPanels();
        // A read-only file is not written, and is told as any file the close could not write.
        if (IsReadOnlyFileW(GetExtrasIniFile()) || !SaveGameDocumentsSettings(State.GameDocs, GetExtrasIniFile()))
            failed << GetExtrasIniFile();
        failed << SaveMainSettings(State.Settings, false, NightModeEnabled).FailedFiles;
        failed << SaveDisplaySettingsFiles(State.Display, State.DisplayLoaded, State.Registry).FailedFiles;
        SaveConsoleSettingsAtClose(failed);
        if (!SaveGamesListColumnsProfile())
            failed << GetColumnsProfileFile(0);
        failed << SaveThemeSettings(Theme, GetLightModeIniFile());
        // Values the start-up reported out of range that no save above has written corrected.
        failed << RemoveReportedValues(State.ReportedOutOfRange, ProgramSettingsFiles() << GetSplashIniFile());
        CloseBusyBox();
        ShowSaveFailures(QStringLiteral("Exit Frontend"), failed, reasons, true);
    }
    DeleteEmptyColumnsProfile();
    CloseBusyBox();
    // Nothing is told after the close: what is left is told now.
    ShowRefusedLinkWrites(TakeUntoldRefusedLinkWrites());
}

void TFormMain::SetupRefusedLinkNotices()
{
    // Called on the thread of the write: the notice is posted to the window's, once for all the
    // refusals that come meanwhile.
    SetRefusedLinkWriteListener([this] {
        if (!refusedLinkNoticePending_.exchange(true))
            QMetaObject::invokeMethod(this, [this] { TellRefusedLinkWrites(); }, Qt::QueuedConnection);
    });
}

void TFormMain::TellRefusedLinkWrites()
{
    if (HoldNoticeUntilFree([this] { TellRefusedLinkWrites(); }))
        return;
    refusedLinkNoticePending_ = false;
    ShowRefusedLinkWrites(TakeUntoldRefusedLinkWrites());
}

void TFormMain::SetupEmulatorAnswerNotices()
{
    const QPointer<TFormMain> self(this);
    SetEmulatorAnswerNotices({[self](const EmulatorQuestion &question) {
                                  if (self)
                                      self->TakeLateEmulatorAnswer(question);
                              },
                              [self](const EmulatorQuestion &question) {
                                  if (self)
                                      self->TellEmulatorGaveNoAnswer(question);
                              },
                              [self](const EmulatorQuestion &question) {
                                  if (self)
                                      self->TellEmulatorNotStarted(question.Program);
                              }});
}

bool TFormMain::HoldNoticeUntilFree(const std::function<void()> &again)
{
    // The close tells what is left to tell before the window goes; the rest is dropped.
    if (closed_ || closeWanted_)
        return true;
    // Not in the middle of the start, a long job, an open box or another wait: it comes once the
    // window is free.
    if (StartupInProgress || IsBusy() || QApplication::activeModalWidget() || QThread::currentThread()->loopLevel() > 1) {
        QTimer::singleShot(500, this, again);
        return true;
    }
    return false;
}

void TFormMain::TakeLateEmulatorAnswer(const EmulatorQuestion &question)
{
    if (HoldNoticeUntilFree([this, question] { TakeLateEmulatorAnswer(question); }))
        return;
    // What came is in: nothing here waits for an emulator.
    const QList<int> changed = CheckEmulatorVersions(State.Registry, DetectEmulatorVersion, EmulatorWait::NotAtAll);
    if (!changed.isEmpty())
        SaveEmulatorVersions(State.Registry, changed, GetEmulatorsIniFile());
    ProbeMissingMameBuilds(State.Registry);
    UpdateAlterMameFlags();
    if (question.Arguments.value(0) == QLatin1String("-showconfig"))
        ReadAllArcadeSystemPaths(State.Registry);
}

void TFormMain::TellEmulatorGaveNoAnswer(const EmulatorQuestion &question)
{
    if (HoldNoticeUntilFree([this, question] { TellEmulatorGaveNoAnswer(question); }))
        return;
    // Unless a window that awaited the answer told it meanwhile.
    if (ClaimEmulatorNoAnswerNotice(question.Program))
        ReportUserMessage(EmulatorNoAnswerMessage(question));
}

void TFormMain::TellEmulatorNotStarted(const QString &program)
{
    if (HoldNoticeUntilFree([this, program] { TellEmulatorNotStarted(program); }))
        return;
    // Unless a window that awaited the answer said why meanwhile.
    if (const std::optional<EmulatorNotStarted> refused = TakeEmulatorNotStarted(program))
        ReportUserMessage(EmulatorNotStartedMessage(*refused));
}

void TFormMain::UpdateAlterMameFlags()
{
    State.AlterMameIsMame = CheckAlterMAMEExecutables(State.Registry);
}

void TFormMain::RunArcadeEmulatorsSetup()
{
    if (IsBusy())
        return;
    TFormArcadeEmulatorsSetup::Environment environment;
    environment.registry = &State.Registry;
    // The window's two AutoRun checks edit the main settings through these.
    bool autoRun1 = State.Settings.Main.AutoRunArcadeMAMEWithAlterMAME != 0;
    bool autoRun2 = State.Settings.Main.AutoRunArcadeMAMEWithAlterMAME2 != 0;
    environment.autoRunAlterMame1 = &autoRun1;
    environment.autoRunAlterMame2 = &autoRun2;
    environment.openOptionsEditor = [this](int system, const QString &exe, const QString &version, const QString &build) {
        MameEditorContext context = OptionEditorContext();
        OpenEmulatorOptionsEditor(context, exe, version, build, system);
    };
    TFormArcadeEmulatorsSetup setup(environment, this);
    setup.exec();
    State.Settings.Main.AutoRunArcadeMAMEWithAlterMAME = autoRun1 ? 1 : 0;
    State.Settings.Main.AutoRunArcadeMAMEWithAlterMAME2 = autoRun2 ? 1 : 0;
}

bool TFormMain::CreateArcadeGamesListFirstRun(int system)
{
    if (system < 1 || system > 8 || !HasArcadeSystemEmulator(State.Registry, system) || IsCloseDeferred())
        return false;
    if (IsMameLikeArcadeSystem(system) && !ScanModeChosenThisStart) {
        // The first list made at a first start asks once how its games are to be scanned.
        ScanModeChosenThisStart = true;
        // The status window stays on top of everything: it steps aside while the user chooses.
        const bool statusShown = FormStatus && FormStatus->isVisible();
        if (statusShown)
            FormStatus->hide();
        PopupSelectScanGamesModeClick();
        if (statusShown) {
            FormStatus->RestartStatusTimer();
            FormStatus->show();
        }
    }
    const bool created = CreateArcadeGamesListFor(system, QString());
    if (created)
        FirstRunCreatedSystems.push_back(system);
    return created;
}

void TFormMain::ApplySavedWindowGeometry()
{
    // The saved place is the client area's (what geometry() gives), so a start and a close never
    // move the window by its frame.
    const MainIniSettings &s = State.Settings.Main;
    QSize size(s.ScreenWidth > 0 ? s.ScreenWidth : width(), s.ScreenHeight > 0 ? s.ScreenHeight : height());
    const QRect wanted(s.ScreenLeft, s.ScreenTop, size.width(), size.height());
    bool visible = false;
    for (const QScreen *screen : QGuiApplication::screens())
        visible = visible || screen->availableGeometry().intersects(wanted);
    if ((s.ScreenLeft == -1 && s.ScreenTop == -1) || !visible) {
        // A first start (or a place that no screen shows any more): the size, kept inside the
        // available screen, centred there.
        const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect area = screen->availableGeometry();
            const QSize frame = frameGeometry().size() - geometry().size();   // none known before the first show
            size = size.boundedTo(area.size() - frame);
            const QSize outer = size + frame;
            const QPoint clientOffset = geometry().topLeft() - frameGeometry().topLeft();
            setGeometry(QRect(QPoint(area.left() + (area.width() - outer.width()) / 2,
                                     area.top() + (area.height() - outer.height()) / 2) + clientOffset,
                              size));
            return;
        }
    }
    setGeometry(QRect(QPoint(s.ScreenLeft, s.ScreenTop), size));
    // A place kept on a larger screen (or another screen layout) that this one cannot show whole
    // is brought inside it.
    KeepWindowOnScreen(this);
}

void TFormMain::StoreWindowGeometry()
{
    if (!isVisible() && !isMinimized())
        return;   // never shown: the place read at start stays
    MainIniSettings &s = State.Settings.Main;
    const bool maximized = isMaximized() || (isMinimized() && maximizedBeforeRun_);
    s.WindowState = maximized ? QStringLiteral("Maximized") : QStringLiteral("Normal");
    if (maximized || isMinimized())
        return;   // the normal place is kept as it was read
    const QRect client = geometry();
    s.ScreenLeft = client.x();
    s.ScreenTop = client.y();
    s.ScreenWidth = client.width();
    s.ScreenHeight = client.height();
}
