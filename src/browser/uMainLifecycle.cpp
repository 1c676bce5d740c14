// The main window's creation, first showing (with the first-run guide), first activation and
// closing.
#include "browser/uMain.h"

#include "app/ArcadeEmulatorRegistry.h"
#include "app/BusyGuard.h"
#include "app/DataPaths.h"
#include "app/EmulatorOptionFiles.h"
#include "app/FileServices.h"
#include "app/FirstRun.h"
#include "app/Globals.h"
#include "app/uMessageBox.h"
#include "app/uStatus.h"
#include "appearance/ThemeState.h"
#include "appearance/uApplyFilterMsgBox.h"
#include "arcade/uArcadeEmulatorsSetup.h"
#include "browser/ShellHelpers.h"
#include "browser/uCleanInstallGuide.h"
#include "browser/uMainImages.h"
#include "platform/PlatformServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QCloseEvent>
#include <QFile>
#include <QLocale>
#include <QScreen>

namespace {

void Status(const QString &text)
{
    // Does nothing without a status window, so the start-up steps can call it unconditionally.
    if (FormStatus)
        FormStatus->SetStatusMessage(text, true);
}

// Copies a shipped default file over its working twin when the working file is missing or
// empty; the copy's result is checked instead of waiting for the file system.
bool RestoreDefaultTwin(const QString &file, const QString &twin)
{
    // A missing twin also gives true: there is nothing to restore, which is not counted as a
    // failure.
    if (FileExistsNotEmpty(file) || !IsExistingFile(twin))
        return true;
    // QFile::copy refuses to overwrite, so an empty working file has to be removed first.
    if (QFile::exists(file) && !QFile::remove(file))
        return false;
    return QFile::copy(twin, file);
}

// Joined without a separator, so the folder has to end with a slash.
QString ConsoleComputerFile(const char *name) { return GetConsoleComputerFolder() + QString::fromLatin1(name); }

void ShowFolderCreationError(const QString &folder)
{
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral("Folder "));
    AddMessageBoxText(folder, ThemePalette[2]);
    AddMessageBoxText(QStringLiteral(" could not be created.\r\nPlease create the temp folder manually and then click OK "
                                     "button to continue."));
    ShowMessageBox(QStringLiteral("Error"), QStringLiteral("Failed to create a folder."), -1, MessageIconError, 0, 2);
}

void ShowSaveFailures(const QStringList &files)
{
    // Callers can pass their list straight in; no failures means no box.
    if (files.isEmpty())
        return;
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral("These settings files could not be written:\r\n"));
    for (const QString &file : files)
        AddMessageBoxText(file + QStringLiteral("\r\n"), ThemePalette[2]);
    ShowMessageBox(QStringLiteral("Exit Frontend"), QStringLiteral("Settings not saved."), -1, MessageIconError, 0, 2);
}

}   // namespace

void TFormMain::InitializeEmulatorVariables()
{
    // Puts the registry and the main settings back to their defaults. FormShow later fills them
    // from the ini files.
    State.Registry.Reset();
    State.Settings = MainSettingsState(UltraHD4KMode != 0);
}

// Runs from the constructor, before anything is shown. It prepares folders, default files and
// default state; the saved settings are read later, in FormShow. A temp folder that can't be
// created is reported, but the start goes on.
void TFormMain::FormCreate()
{
    StartupInProgress = true;
    QuitWithoutSaving = false;
    QLocale::setDefault(QLocale::c());   // "," thousands and "." decimals everywhere

    if (!ForceFolders(ProgramFolder + QStringLiteral("temp")))
        ShowFolderCreationError(ProgramFolder + QStringLiteral("temp"));
    ForceFolders(GetEmulatorOptionsFolder(0, true));
    ForceFolders(GetFavoritesFolder());
    RestoreDefaultTwin(ConsoleComputerFile("emulator_parameters.ini"),
                       ConsoleComputerFile("emulator_parameters[default].ini"));
    ForceFolders(GetConsoleComputerFolder() + QStringLiteral("game_cfg/"));

    Status(QStringLiteral("Initializing variables in RAM."));
    InitializeEmulatorVariables();
    // Opening for writing creates the file but would also truncate an existing one, hence the
    // check first.
    if (!IsExistingFile(GetFavoritesFile())) {
        QFile favorites(GetFavoritesFile());
        favorites.open(QIODevice::WriteOnly);   // an empty profile; failure leaves favorites off
    }
    State.FavoritesProfileTitle = QStringLiteral("Default");
    State.FavoritesProfileFile = QStringLiteral("favorites.txt");
    CreateMainMenu();
}

void TFormMain::QuitFromFirstRunGuide()
{
    // Set before close(), so that closeEvent does not wait for a busy job and FormCloseQuery saves
    // nothing. FormActivate also returns early on it.
    QuitWithoutSaving = true;
    close();
    QCoreApplication::quit();
}

// Loads everything at the first showing, along one of two paths. An ordinary start reads settings,
// emulators and folders; a first run shows the guide and carries out its checked choices. Both
// then meet to create missing ini files, place the window and load the games list.
void TFormMain::FormShow()
{
    if (QuitWithoutSaving) {
        QuitFromFirstRunGuide();
        return;
    }
    if (!StartupInProgress)
        return;

    // A missing file is first written from the current defaults, so the load below has one to
    // read.
    if (!IsExistingFile(GetExtrasIniFile()))
        SaveGameDocumentsSettings(State.GameDocs, GetExtrasIniFile());
    LoadGameDocumentsSettings(State.GameDocs, GetExtrasIniFile());
    RestoreDefaultTwin(GetVideoPreviewIniFile(false), GetVideoPreviewIniFile(true));

    // Asked once, before the steps below write ini files, and the same answer is used again after
    // them.
    const bool firstRun = IsFirstRun();
    bool createArcadeLists = false;
    const QSize screen = PrimaryScreenSize();
    if (!firstRun) {
        LoadMainSettings(State.Settings, screen, UltraHD4KMode, NightModeEnabled);
        LoadEmulatorsIni(State.Registry);
        ShowMameIniFailures(CheckMameIniFiles(State.Registry));
        Status(QStringLiteral("Loading arcade folders to RAM."));
        ReadAllArcadeSystemPaths(State.Registry);
        Status(QStringLiteral("Validating and updating arcade emulators version info."));
        const QList<int> changed = CheckEmulatorVersions(State.Registry);
        if (!changed.isEmpty())
            SaveEmulatorVersions(State.Registry, changed, GetEmulatorsIniFile());
    } else {
        TFormCleanInstallGuide guide(this);
        CleanInstallOptions options;
        LoadCleanInstallOptions(options, GetExtrasIniFile());
        guide.Option_SelectArcadeEmulators->setChecked(options.SelectArcadeEmulators != 0);
        guide.Option_CreateArcadeGamesList->setChecked(options.CreateArcadeGamesList != 0);
        guide.Option_SelectConsoleComputerEmulators->setChecked(options.SelectConsoleComputerEmulators != 0);
        guide.Option_SelectConsoleComputerGamesFolders->setChecked(options.SelectConsoleComputerGamesFolders != 0);
        guide.Option_CreateConsoleComputerGamesList->setChecked(options.CreateConsoleComputerGamesList != 0);
        if (!FileExistsNotEmpty(GetEmulatorsIniFile()))
            TFormCleanInstallGuide::MarkFileNotFound(guide.LabelOption_SelectArcadeEmulators_FileStatus);
        if (!FileExistsNotEmpty(ConsoleComputerFile("sysgamefolders.ini")))
            TFormCleanInstallGuide::MarkFileNotFound(guide.LabelOption_SelectConsoleComputerGamesFolders_FileStatus);
        // Hidden while the guide is open and shown again, with its timer restarted, once the guide
        // is done.
        if (FormStatus)
            FormStatus->hide();
        const int result = guide.Run();
        // Any other result, such as closing the guide, quits before its options are saved.
        if (result != GuideResultContinue && result != GuideResultSkip) {
            QuitFromFirstRunGuide();
            return;
        }
        UpdateThemePalette();
        // Skip runs no setup, yet the state of the checks is still saved below.
        if (result == GuideResultContinue) {
            if (guide.Option_SelectArcadeEmulators->isChecked())
                RunArcadeEmulatorsSetup();
            // Looked at after the emulators setup has run: if that left no emulators file, there
            // is nothing to make lists with, whatever the check says.
            createArcadeLists = guide.Option_CreateArcadeGamesList->isChecked() && FileExistsNotEmpty(GetEmulatorsIniFile());
        }
        options.SelectArcadeEmulators = guide.Option_SelectArcadeEmulators->isChecked();
        options.CreateArcadeGamesList = guide.Option_CreateArcadeGamesList->isChecked();
        options.SelectConsoleComputerEmulators = guide.Option_SelectConsoleComputerEmulators->isChecked();
        options.SelectConsoleComputerGamesFolders = guide.Option_SelectConsoleComputerGamesFolders->isChecked();
        options.CreateConsoleComputerGamesList = guide.Option_CreateConsoleComputerGamesList->isChecked();
        SaveCleanInstallOptions(options, GetExtrasIniFile());
        if (FormStatus) {
            FormStatus->SetStatusType(QStringLiteral("Initializing"), false);
            FormStatus->StartStatusTimer();
            FormStatus->show();
        }
        if (createArcadeLists) {
            LoadEmulatorsIni(State.Registry);
            Status(QStringLiteral("Loading arcade folders to RAM."));
            ReadAllArcadeSystemPaths(State.Registry);
            // Starts at 1, leaving out system 0. Systems without an emulator need no test here, as
            // the called method returns false for them.
            for (int system = 1; system < ArcadeSystemCount; ++system)
                CreateArcadeGamesListFirstRun(system);
        }
    }

    if (FormStatus)
        FormStatus->SetStatusType(QStringLiteral("Finalizing Setup"), false);
    // Without a main ini the current defaults are written and read back, and files that could not
    // be written are named in a box.
    if (!FileExistsNotEmpty(GetMainIniFile())) {
        ShowSaveFailures(SaveMainSettings(State.Settings, true, UltraHD4KMode, NightModeEnabled).FailedFiles);
        LoadMainSettings(State.Settings, screen, UltraHD4KMode, NightModeEnabled);
    }
    // After a first run the file is read again even when it exists, since the guide's setup may
    // have changed the emulators.
    if (!FileExistsNotEmpty(GetEmulatorsIniFile()) || firstRun)
        LoadEmulatorsIni(State.Registry);
    ApplySavedWindowGeometry();
    {
        BusyGuard busy;   // a close meanwhile waits for the loading to end
        RefreshGamesList(true);
    }
    ScanGamesAfterFirstRun();

    // The night fonts start as a copy of the day fonts; the copy is checked, not waited for.
    const QString nightFonts = GetCustomFontIniFile(true);
    // An empty night file is removed because the copy would not replace it; removing a missing one
    // merely fails and does no harm.
    if (!FileExistsNotEmpty(nightFonts) && FileExistsNotEmpty(GetCustomFontIniFile(false))) {
        QFile::remove(nightFonts);
        QFile::copy(GetCustomFontIniFile(false), nightFonts);
    }
}

void TFormMain::FormActivate()
{
    if (QuitWithoutSaving || !StartupInProgress)
        return;
    // Done after FormShow has applied the saved normal size, so leaving the maximised state
    // returns to that size.
    if (State.Settings.Main.IsMaximized())
        showMaximized();
    if (Images)
        Images->StartUp();
    // Cleared before the refresh below, because RefreshGamesList hands this flag on to the
    // refresher.
    StartupInProgress = false;
    RefreshGamesList(false);
    RefreshGameImages(true);
    ProbeMissingMameBuilds(State.Registry);
    UpdateMainMenuState();
    SetScanModeHint();
    // Override cursors form a stack and each restore takes off one, so the loop runs until none is
    // left.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    if (FormStatus) {
        FormStatus->StopStatusTimer(true);
        FormStatus->CloseStatus();
    }
    raise();
    activateWindow();
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    // A game or a long job still uses the state: the close waits for it to end.
    if (!QuitWithoutSaving && DeferCloseWhileBusy([this] { close(); })) {
        event->ignore();
        return;
    }
    FormCloseQuery();
    event->accept();
    QMainWindow::closeEvent(event);
}

void TFormMain::FormCloseQuery()
{
    // A window can receive more than one close event; the flag makes the saving happen once.
    if (closed_)
        return;
    closed_ = true;
    if (!QuitWithoutSaving)
        ShowBusyBox(QStringLiteral("Exit Frontend"), QStringLiteral("Updating config files and freeing resources."), false);
    if (!QuitWithoutSaving) {
        StoreWindowGeometry();
        if (Images)
            Images->Close();
        QStringList failed;
        // A read-only extras file is not written at all and not reported. For the main settings
        // the save is tried, and failures on read-only files are left out of the list.
        if (!IsReadOnlyFileW(GetExtrasIniFile()) && !SaveGameDocumentsSettings(State.GameDocs, GetExtrasIniFile()))
            failed << GetExtrasIniFile();
        for (const QString &file : SaveMainSettings(State.Settings, true, UltraHD4KMode, NightModeEnabled).FailedFiles)
            if (!IsReadOnlyFileW(file))
                failed << file;
        if (!SaveGamesListColumnsProfile())
            failed << GetColumnsProfileFile(0);
        // The busy box goes before the failure box appears.
        CloseBusyBox();
        ShowSaveFailures(failed);
    }
    DeleteEmptyColumnsProfile();
    CloseBusyBox();
}

// Runs the emulators setup as a modal dialog. It is given a pointer to the live registry, while
// the two AutoRun settings, stored as integers, go through local bools.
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
    // Declared after the two bools, so it is destroyed before them and its pointers stay valid for
    // its whole life.
    TFormArcadeEmulatorsSetup setup(environment, this);
    setup.exec();
    // The dialog's result is not looked at: whatever the bools hold when it closes is written
    // back.
    State.Settings.Main.AutoRunArcadeMAMEWithAlterMAME = autoRun1 ? 1 : 0;
    State.Settings.Main.AutoRunArcadeMAMEWithAlterMAME2 = autoRun2 ? 1 : 0;
}

bool TFormMain::CreateArcadeGamesListFirstRun(int system)
{
    // The range is tested first, so the registry is asked only about systems 1 to 8.
    if (system < 1 || system > 8 || !HasArcadeSystemEmulator(State.Registry, system))
        return false;
    if (IsMameLikeArcadeSystem(system) && !ScanModeChosenThisStart) {
        // The first list made at a first start asks once how its games are to be scanned.
        ScanModeChosenThisStart = true;
        PopupSelectScanGamesModeClick();
    }
    const bool created = CreateArcadeGamesListFor(system, QString());
    if (created)
        FirstRunCreatedSystems.push_back(system);
    return created;
}

void TFormMain::ApplySavedWindowGeometry()
{
    const MainIniSettings &s = State.Settings.Main;
    // The size is applied before the place is tested, because the rectangle below uses the
    // window's current width and height.
    if (s.ScreenWidth > 0 && s.ScreenHeight > 0)
        resize(s.ScreenWidth, s.ScreenHeight);
    // A place that no screen shows any more (a screen was removed) is given up for the centre.
    const QRect wanted(s.ScreenLeft, s.ScreenTop, width(), height());
    bool visible = false;
    for (const QScreen *screen : QGuiApplication::screens())
        visible = visible || screen->availableGeometry().intersects(wanted);
    // Any overlap with a screen is enough to keep the place. With one screen 1920 wide, a saved
    // left of 2500 misses it entirely, so the window is centred. Left and top both at -1 mean no
    // saved place; a single -1 is still used as a coordinate.
    if ((s.ScreenLeft == -1 && s.ScreenTop == -1) || !visible)
        CenterFormOnScreen(this);
    else
        move(s.ScreenLeft, s.ScreenTop);
}

void TFormMain::StoreWindowGeometry()
{
    if (!isVisible())
        return;   // never shown: the place read at start stays
    MainIniSettings &s = State.Settings.Main;
    // A minimised window that is not also maximised is stored as Normal, so the next start does
    // not open it minimised.
    s.WindowState = isMaximized() ? QStringLiteral("Maximized") : QStringLiteral("Normal");
    if (isMaximized() || isMinimized())
        return;   // the normal place is kept as it was read
    // pos() includes the window frame, as move() expects, while width() and height() leave it out,
    // as resize() expects. The pairs must match, or the window would drift or grow with each
    // start.
    s.ScreenLeft = pos().x();
    s.ScreenTop = pos().y();
    s.ScreenWidth = width();
    s.ScreenHeight = height();
}
