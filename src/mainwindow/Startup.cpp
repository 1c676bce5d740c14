#include "mainwindow/Startup.h"

#include "core/ArcadeEmulatorRegistry.h"
#include "core/AtomicFileWriter.h"
#include "core/FirstRun.h"
#include "core/FileServices.h"
#include "core/GamesFilterSettings.h"
#include "core/MameIniPath.h"
#include "core/LeftoverTemporaryFiles.h"
#include "core/WriterTemporaryFiles.h"
#include "core/DataPaths.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/LinkRuleOperations.h"
#include "core/MainSettings.h"
#include "core/RefusedLinkWrites.h"
#include "core/EmulatorProbe.h"
#include "core/ProcessRunner.h"
#include "core/ProgramFolderAccess.h"
#include "core/SimpleThread.h"
#include "ui/common/SettingsNotSaved.h"
#include "ui/common/uMessageBox.h"
#include "ui/common/uStatus.h"
#include "ui/common/ColorCopyPastePopup.h"
#include "appearance/LargeScreenLayouts.h"
#include "appearance/NightModeSwitch.h"
#include "appearance/ProgramStyle.h"
#include "appearance/ThemeSettings.h"
#include "ui/nightmode/uNightMode.h"
#include "ui/preferences/uPreferences.h"
#include "appearance/ThemeState.h"
#include "appearance/uApplyFilterMsgBox.h"
#include "mainwindow/uMain.h"
#include "platform/BlockedCloseRequests.h"
#include "platform/PlatformServices.h"
#include "platform/SingleInstanceLock.h"
#include "platform/TerminationSignals.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QPainter>

QString VersionText;

namespace {

const QString Preferences = QStringLiteral("Preferences");

// A file of the program's own that is there to be read: what another user put in its place (or on
// its way) counts as none, as the program goes on without it.
bool IsOwnFileThere(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile() && ReachableForReading(path);
}

// Lines saved as the program writes its own files: each ended by CR LF, written whole or not at all.
bool SaveLines(const QString &fileName, const QStringList &lines)
{
    if (!ForceFileFolder(fileName))
        return false;
    QByteArray data;
    for (const QString &line : lines)
        data += line.toUtf8() + "\r\n";
    return WriteFileAtomically(fileName, data, nullptr);
}

// Tool tips appear after 200 ms in the colours of the mode: the program's hint colour in light
// mode, the theme's background and text colours inside a one-pixel frame in Night Mode. Each tip
// takes the mode of the moment it opens.
class HintStyle : public ProgramStyle {
public:
    using ProgramStyle::polish;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 200;
        return ProgramStyle::styleHint(hint, option, widget, returnData);
    }
    void polish(QWidget *widget) override
    {
        ProgramStyle::polish(widget);
        if (!widget->inherits("QTipLabel"))
            return;
        const bool night = NightModeEnabled != 0;
        QPalette pal = widget->palette();
        pal.setColor(QPalette::ToolTipBase, ThemeColorToQColor(night ? ThemeFormColor[1] : LightHintColor));
        pal.setColor(QPalette::ToolTipText, ThemeColorToQColor(ThemeTextColor[night ? 1 : 0]));
        widget->setPalette(pal);
        QFont font = widget->font();
        if (font.pointSize() != GetDefaultFontSize()) {
            font.setPointSize(GetDefaultFontSize());
            widget->setFont(font);
        }
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element != PE_PanelTipLabel || !NightModeEnabled) {
            ProgramStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        painter->fillRect(option->rect, option->palette.toolTipBase());
        painter->setPen(ThemeColorToQColor(NightHintFrameColor));
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    }

private:
    static constexpr quint32 LightHintColor = 0xF8F4F3;
    static constexpr quint32 NightHintFrameColor = 0x585048;
};

}   // namespace

QString BuildVersionText(const QString &fileVersion)
{
    QString text = QStringLiteral("v") + fileVersion;
    const int cut = text.contains(QLatin1String(".0.0")) ? 4 : 2;
    if (text.size() > cut + 1)   // never cut into the "v" itself
        text.chop(cut);
    return text;
}

bool CheckAlreadyRunning(const QString &mainIniFile, const QString &lockName,
                         std::unique_ptr<SingleInstanceLock> &lock, bool showMessage)
{
    // A first start, without a main INI yet, takes the lock too: the setting is on by default, and
    // a second copy started meanwhile would write the same settings and lists.
    const IniFile ini(mainIniFile);
    if ((ini.ReadInteger(Preferences, QStringLiteral("AllowOneInstance"), 1) & 0xFF) == 0)
        return false;

    auto candidate = std::make_unique<SingleInstanceLock>(lockName);
    if (!candidate->TryAcquire()) {
        // The box comes before any window: in Night Mode it takes the dark colours already.
        if (showMessage && ini.ReadInteger(Preferences, QStringLiteral("NightModeEnabled"), 1) != 0)
            ApplyApplicationPalette(true);
        if (showMessage) {
            QMessageBox box(QMessageBox::Warning, QString(),
                            QStringLiteral("   Zorvane is already running!\r\n\r\nTo run multiple instances of the "
                                           "frontend, make sure to uncheck setting \"Allow Only One Instance\" in "
                                           "preferences screen.\r\n\r\nAborting..."),
                            QMessageBox::Ok);
            // No window tells the large-screen mode yet: it is read as the start reads it, from
            // the screen and the main INI, so that the box reads like the windows it stands for.
            if (UltraHD4KStartValue(mainIniFile, PrimaryScreenSize()) != 0) {
                const LargeScreenMetrics large = LargeScreenMetricsFor(true);
                QFont font = box.font();
                font.setPointSize(large.baseFont);
                box.setFont(font);
                box.setIconPixmap(box.style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(64, 64));
                box.button(QMessageBox::Ok)->setMinimumSize(large.dialogButtonWidth, large.dialogButtonHeight);
            }
            box.exec();
        }
        return true;
    }
    lock = std::move(candidate);
    if (showMessage)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    return false;
}

quint8 UltraHD4KStartValue(const QString &mainIniFile, QSize screenSize)
{
    if (screenSize.width() < 3840 || screenSize.height() < 2160)
        return 0;
    if (!IsOwnFileThere(mainIniFile))
        return 1;
    const IniFile ini(mainIniFile);
    return quint8((ini.ReadInteger(Preferences, QStringLiteral("4KModeDisable"), 0) & 0xFF) ^ 1);
}

namespace {

void AskMameOptionFoldersAhead()
{
    // The start-up looks for MAME's option files before the games list loads. MAME takes a while
    // to start, so it is asked now and answers while the windows are made.
    if (IsFirstRun())
        return;
    ArcadeEmulatorRegistry registry;
    LoadEmulatorsIni(registry);
    for (int system = 1; system < ArcadeSystemCount; ++system)
        if (IsMameLikeArcadeSystem(system) && HasArcadeSystemEmulator(registry, system))
            AskMameIniFoldersAhead(registry.EmulatorFile[size_t(system)]);
}

}   // namespace

void RemoveStartupLeftovers()
{
    // Only where the program writes its own files: the program folder's own files and the folders
    // it makes for them, never the user's folders kept beside them (roms, pictures ...).
    RemoveLeftoverTemporaryFiles(ProgramFolder, 0);
    for (const QString &folder : {GetArcadeFolder(), GetConsoleComputerFolder(), GetIniFilesFolder(), GetFavoritesFolder(),
                                  GetCmdlineFolder(), GetNightModeFolder(), ProgramFolder + QStringLiteral("resources/"),
                                  ProgramFolder + QStringLiteral("temp/"), ProgramFolder + QStringLiteral("partial_copies/")})
        RemoveLeftoverTemporaryFiles(folder, 2);
}

quint8 ReadUltraHD4KMode()
{
    ProgramFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    return UltraHD4KStartValue(GetMainIniFile(), PrimaryScreenSize());
}

MigrationResult MigrateSplashSettings(QStringList *unwritten)
{
    const QString splash = GetSplashIniFile();
    const QString lightMode = GetLightModeIniFile();
    if (IsOwnFileThere(splash) || !IsOwnFileThere(lightMode))
        return MigrationResult::NothingToDo;
    IniFile light(lightMode);
    const QStringList lines = light.ReadSectionValues(QStringLiteral("Splash"));
    if (lines.isEmpty())
        return MigrationResult::NothingToDo;
    if (!SaveLines(splash, QStringList{QStringLiteral("[Splash]")} + lines)) {
        if (unwritten)
            *unwritten << splash;
        return MigrationResult::Failed;
    }
    // The colours file loses the section only now that the new file holds it; a colours file
    // that cannot be written keeps it, which is harmless since splash.ini is read from now on.
    light.EraseSection(QStringLiteral("Splash"));
    if (!light.UpdateFile() && unwritten)
        *unwritten << lightMode;
    return MigrationResult::Migrated;
}

MigrationResult MigrateGamesFilters(QStringList *unwritten)
{
    const QString filtersFile = GetGamesFiltersIniFile();
    const QString mainFile = GetMainIniFile();
    if (IsOwnFileThere(filtersFile) || !IsOwnFileThere(mainFile))
        return MigrationResult::NothingToDo;
    IniFile main(mainFile);
    // The new file first: if anything fails from here, the main INI still holds every key.
    if (!SaveLines(filtersFile, OlderGamesFiltersLines(main))) {
        if (unwritten)
            *unwritten << filtersFile;
        return MigrationResult::Failed;
    }
    EraseOlderGamesFilters(main);
    // A main INI that cannot be written keeps the old keys; they are no longer read.
    if (!main.UpdateFile() && unwritten)
        *unwritten << mainFile;
    return MigrationResult::Migrated;
}

QStringList RunSettingsMigrations()
{
    QStringList unwritten;
    MigrateSplashSettings(&unwritten);
    MigrateGamesFilters(&unwritten);
    return unwritten;
}

void ShowUnconvertedFiles(QStringList files, const QString &firstLine)
{
    // A file the link rule kept the program from is no file left in an older form: the start's box
    // of such files tells it once, with why and what the program does instead.
    files.removeIf([](const QString &file) { return !RefusedLinkWriteReason(file).isEmpty(); });
    files.removeDuplicates();
    files.removeIf(IsToldAsInUnwritableProgramFolder);
    if (files.isEmpty())
        return;
    PrepareMessageBox(false);
    AddMessageBoxText(firstLine + QStringLiteral("\r\n"));
    // Each with why and what became of it.
    for (const QString &file : std::as_const(files)) {
        AddMessageBoxText(QDir::toNativeSeparators(file) + QStringLiteral("\r\n"), ThemePalette[2]);
        AddMessageBoxText(QStringLiteral("    ") + UnwrittenFileLine(file) + QStringLiteral("\r\n"));
    }
    ShowMessageBox(QStringLiteral("Startup"), QStringLiteral("Files not converted."), -1, MessageIconError, 0, 2);
}

void CheckProgramFolderPlaces()
{
    // The folders first: a refusal of one of them stands for everything in it.
    for (const QString &place : {GetArcadeFolder(), GetConsoleComputerFolder(), GetIniFilesFolder(), GetFavoritesFolder(),
                                 GetCmdlineFolder(), GetNightModeFolder(), ProgramFolder + QStringLiteral("resources/"),
                                 ProgramFolder + QStringLiteral("docs/"), ProgramFolder + QStringLiteral("temp/"),
                                 ProgramFolder + QStringLiteral("partial_copies/")})
        ReachableForReading(place);
    QStringList files = ProgramSettingsFiles();
    files << GetSplashIniFile();
    for (const QString &file : std::as_const(files))
        ReachableForReading(file);
}

void ShowRefusedLinkWrites(const QList<RefusedLinkWrite> &refused)
{
    if (refused.isEmpty())
        return;
    // Each file once, under what the program did not do with it; each says why.
    const struct {
        bool read, written;
        const char *heading;
    } groups[] = {
        {true, true, "The program neither read nor wrote these files, and goes on as if they were not there:"},
        {true, false, "The program did not read these files, and goes on as if they were not there:"},
        {false, true, "The program left these files as they are:"},
    };
    PrepareMessageBox(false);
    bool reads = false, writes = false, places = false;
    for (const auto &group : groups) {
        bool headed = false;
        for (const RefusedLinkWrite &file : refused) {
            if (file.Read != group.read || file.Written != group.written)
                continue;
            if (!headed)
                AddMessageBoxText((reads || writes ? QStringLiteral("\r\n") : QString()) + QString::fromLatin1(group.heading)
                                  + QStringLiteral("\r\n"));
            headed = true;
            reads = reads || file.Read;
            writes = writes || file.Written;
            const QFileInfo info(file.File);
            places = places || info.isSymLink() || info.isDir();
            AddMessageBoxText(QStringLiteral("\r\n") + QDir::toNativeSeparators(file.File) + QStringLiteral("\r\n"), ThemePalette[2]);
            AddMessageBoxText(QStringLiteral("    ") + file.Reason + QStringLiteral("\r\n"));
        }
    }
    if (places)
        AddMessageBoxText(QStringLiteral("\r\nNothing behind a link or in a folder named here is read or written either.\r\n"));
    ShowMessageBox(QStringLiteral("Warning"),
                   reads && writes ? QStringLiteral("Files not read or written.")
                   : reads         ? QStringLiteral("Files not read.")
                                   : QStringLiteral("Files not written."),
                   -1, MessageIconWarning, 0, 2);
}

void KeepPluginsOutOfProgramFolder()
{
    // The application object adds its folder to the plugin folders as it is made, and then keeps
    // out only what was taken out of the list before: so the folder is put into the list first (as
    // if named by QT_PLUGIN_PATH, for this one look) and then taken out.
    const QString folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    if (folder.isEmpty())
        return;
    const char *variable = "QT_PLUGIN_PATH";
    const bool had = qEnvironmentVariableIsSet(variable);
    const QByteArray before = qgetenv(variable);
    qputenv(variable, QFile::encodeName(folder) + (had ? ':' + before : QByteArray()));
    QCoreApplication::libraryPaths();
    if (had)
        qputenv(variable, before);
    else
        qunsetenv(variable);
    QCoreApplication::removeLibraryPath(folder);
}

QStringList LoadStartupLooks(TFormMain &main)
{
    // The colour sets: the active Night Mode profile (written from the built-in values on the
    // first start) and the light-mode colours; the program starts in the mode the main INI holds.
    ThemeSettings &theme = main.Theme;
    {
        const IniFile mainIniFile(GetMainIniFile());
        theme.NightModeProfile = mainIniFile.ReadString(QStringLiteral("Preferences"),
                                                        QStringLiteral("NightModeProfile"), QStringLiteral("Default"));
        NightModeEnabled = mainIniFile.ReadInteger(QStringLiteral("Preferences"), QStringLiteral("NightModeEnabled"), 1) != 0;
    }
    QStringList errors = LoadThemeSettings(theme, GetLightModeIniFile());
    // A profile that could not be made in a program folder the user was told cannot be written is
    // not told again.
    if (IsToldAsInUnwritableProgramFolder(GetNightModeProfileFile(theme.NightModeProfile)))
        errors.clear();
    UpdateThemePalette();
    main.ApplyNightMode(false);   // the window, the busy box and the standard controls in the saved mode
    return errors;
}

void CloseOnTerminationSignals(TFormMain &main)
{
    // The running child ends, then the usual close saves. A box or dialog open then would hold the
    // close until someone answered it: it is answered as its Escape would, and the window closes
    // once none is open.
    InstallTerminationSignals([&main] {
        EndChildProcesses();
        EndEmulatorQuestions();
        if (std::exchange(main.EndRequested, true))
            return;
        AnswerOpenDialogsWhileEnding(&main, [&main] {
            if (main.isVisible() && !IsCloseDeferred())
                main.close();
        });
    });
}

void EndProgramWithMainWindow(TFormMain &main)
{
    main.ProgramEnd = [] { QCoreApplication::exit(0); };
    const QPointer<TFormMain> window(&main);
    WatchBlockedCloseRequests([window]() -> QWindow * { return window ? window->windowHandle() : nullptr; },
                              [window] {
                                  if (window)
                                      window->CloseWhenFree();
                              });
}

namespace {

void TellUnwritableProgramFolder()
{
    const QString error = ProgramFolderWriteError();
    if (error.isEmpty())
        return;
    // The splash stays on top of everything: it steps aside while the box shows.
    const bool statusShown = FormStatus && FormStatus->isVisible();
    if (statusShown)
        FormStatus->hide();
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral("The program cannot write into its folder:\r\n\r\n"));
    AddMessageBoxText(QDir::toNativeSeparators(QDir::cleanPath(ProgramFolder)) + QStringLiteral("\r\n"), ThemePalette[2]);
    AddMessageBoxText(QStringLiteral("    ") + error + (error.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral("."))
                      + QStringLiteral("\r\n\r\n"));
    AddMessageBoxText(QStringLiteral("The settings, games lists and favourites it keeps there cannot be saved: what is changed "
                                     "while it runs is lost when it ends. To keep them, copy the program into a folder you "
                                     "may write to and start it from there."));
    ShowMessageBox(QStringLiteral("Startup"), QStringLiteral("Program folder not writable."), -1, MessageIconError, 0, 2);
    // Every write there fails for this one cause: it is not told again file by file.
    NoteProgramFolderNotWritableTold();
    if (statusShown)
        FormStatus->show();
}

}   // namespace

void RunStartBeforeTheWindow()
{
    // Before anything tries to write there.
    TellUnwritableProgramFolder();
    // Told once the main window stands, before any list is shown or any emulator of the user's
    // runs (TFormMain::FormShow).
    CheckProgramFolderPlaces();
    AskMameOptionFoldersAhead();

    RemoveStartupLeftovers();
    const QStringList unconverted = RunSettingsMigrations();
    ShowUnconvertedFiles(unconverted, QStringLiteral("These settings files could not be written; the settings they hold stay "
                                                     "in their older form:"));

    // A later start reads its games lists while the windows are made.
    if (!IsFirstRun())
        StartGamesListReadAhead();
}

int RunProgram(QApplication &app)
{
    InstallUserMessageReporters();
    // Step 1 of the original start-up, the operating-system check, passes on every supported system.
    std::unique_ptr<SingleInstanceLock> instanceLock;
    const QString mainIni = QCoreApplication::applicationDirPath() + QStringLiteral("/Zorvane.ini");
    if (CheckAlreadyRunning(mainIni, QStringLiteral("Zorvane"), instanceLock))
        return 0;

    NightModeEnabled = 1;
    UltraHD4KMode = ReadUltraHD4KMode();
    VersionText = BuildVersionText(ProgramFileVersion());
    // The status window shows before any file work, so that a slow disk or a large program
    // folder never leaves the user with nothing on screen.
    auto *status = new TFormStatus();
    FormStatus = status;
    status->SetVersionText(VersionText);
    status->SetStatusType(QStringLiteral("Initializing"), false);
    status->SetStatusMessage(QStringLiteral("Loading primary settings."), false);
    status->StartStatusTimer();
    status->show();
    QCoreApplication::processEvents();

    RunStartBeforeTheWindow();
    StartSimpleThread(0, [](int) { RemoveLeftoverCopies(); });

    QCoreApplication::setApplicationName(QStringLiteral("Zorvane"));
    app.setProperty("ApplicationTitle", QString::fromLatin1(ApplicationTitle));
    app.setStyle(new HintStyle);

    status->SetStatusMessage(QStringLiteral("Initializing main screen."), true);
    TFormMain main;
    status->StartupInProgress = [&main] { return main.StartupInProgress; };
    CloseOnTerminationSignals(main);
    EndProgramWithMainWindow(main);

    const QStringList themeErrors = LoadStartupLooks(main);
    ApplyDarkStyleToStatusForm(status);
    for (const QString &error : themeErrors) {
        PrepareMessageBox(false);
        ShowMessageBox(QStringLiteral("Zorvane"), QStringLiteral("Night Mode"), -1, MessageIconError, 0, 2, error);
    }

    main.ShowMainWindow();
    // The colour sets are saved by the close with the other settings.
    const int result = app.exec();
    FormStatus = nullptr;
    delete status;
    return result;
}
