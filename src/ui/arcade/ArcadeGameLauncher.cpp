/*
 * Runs the selected arcade or software-list game and supplies what that run needs from the program
 * around it. RunArcadeGame turns the selected record, the emulator registry and the settings into
 * plain values and passes them, with the launcher itself, to the free function of the same name,
 * which can call back through the launcher's other methods. Those methods put questions to the
 * user, start the process, look up files and machines and store the play. What belongs to the
 * window comes through optional callbacks in env_, each tested before it is called. selected_ is
 * the copy of the record taken when a run starts; RecordPlay and AskExtraRunParameters read it, so
 * it must be set before they are called.
 */
#include "ui/arcade/ArcadeGameLauncher.h"

#include "core/ArcadeSystems.h"
#include "core/BusyGuard.h"
#include "core/DataPaths.h"
#include "core/SafeName.h"
#include "core/DosDateTime.h"
#include "core/EmulatorOptionFiles.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/ProcessRunner.h"
#include "core/TextCodec.h"
#include "ui/common/uMessageBox.h"
#include "appearance/TBitBtnEx.h"
#include "appearance/uApplyFilterMsgBox.h"
#include "core/EmulatorProbe.h"
#include "appearance/TShadowLabel.h"
#include "appearance/ThemeState.h"
#include "conscomp/ConsoleGameFileSearch.h"
#include "appearance/ShellHelpers.h"
#include "ui/arcade/uArcadeRunExtraParameters.h"
#include "ui/arcade/uArcadeSoftwareListSelectMachineToRunGame.h"
#include "catalogue/GameFilters.h"
#include "catalogue/GamesListCreation.h"
#include "catalogue/SoftwareLists.h"
#include "mameopts/CustomIniChain.h"
#include "core/uCommonCustom.h"
#include "catalogue/PlayedGames.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace {

// Turns a message run's colour number into a colour value. Numbers 1 to 9 are palette positions
// counted from one, so 9 reads ThemePalette[8].
qint64 RunColor(int color)
{
    if (color >= 1 && color <= 9)
        return qint64(ThemePalette[size_t(color - 1)]);
    if (color == -1)   // the "run>" prompt: black, or the palette's grey at night
        return NightModeEnabled ? qint64(ThemePalette[1]) : 0;
    // Any other number, 0 included, gives -1. This is a result and not the prompt's input number
    // -1, which has been turned into a colour above.
    return -1;
}

} // namespace

// Copies a list record into the form the run works with. The record marks an absent number with
// 255, and each such field gets its own replacement here.
ArcadeGameInfo ArcadeGameInfoFromRecord(const GameRecord &r)
{
    ArcadeGameInfo g;
    g.arcadeSystem = r.ArcadeSystem;
    g.itemKind = r.GameKind;
    // 255 becomes -1 for the console system but 0 for the media kind, so the two fields need
    // different tests for "none".
    g.consoleSystem = r.ConsoleSystem == 255 ? -1 : r.ConsoleSystem;
    g.mediaKind = r.MediaKind == 255 ? 0 : r.MediaKind;
    g.setName = r.SetName;
    g.title = r.Title;
    g.parent = r.CloneOf;
    g.driver = r.DriverName;
    g.bios = r.BiosName;
    g.softwareList = r.SoftwareList;
    // A software-list item keeps its list's title in the category field.
    if (!r.SoftwareList.isEmpty())
        g.softwareListTitle = r.Category;
    g.media = r.SoftwareMedia;
    g.usage = r.Usage;
    g.iconType = r.IconType;
    g.availability = r.Availability;
    // A ZiNc game keeps its index in the screen-type byte.
    g.zincNumber = r.ArcadeSystem == ArcadeSystemZinc ? (r.ScreenType == 255 ? -1 : int(r.ScreenType)) : -1;
    return g;
}

ArcadeRunEmulators ArcadeRunEmulatorsFromRegistry(const ArcadeEmulatorRegistry &r)
{
    ArcadeRunEmulators e;
    // Systems are numbered from 1, and the same number indexes both sides. Slot 0 keeps its
    // default value.
    for (int s = 1; s < ArcadeSystemCount; ++s) {
        e.file[size_t(s)] = r.EmulatorFile[size_t(s)];
        e.version[size_t(s)] = r.EmulatorVersion[size_t(s)];
    }
    e.mameBuild = r.MameBuild;
    e.hbmameBuild = r.HbmameBuild;
    e.alterFile = r.AlterMameFile;
    e.alterVersion = r.AlterMameVersion;
    e.alterBuild = r.AlterMameBuild;
    return e;
}

ArcadeGameLauncher::ArcadeGameLauncher(const Environment &environment) : env_(environment) {}

int ArcadeGameLauncher::RunArcadeGame(const GameRecord &selected, int alternativeBuild, bool askExtraParameters)
{
    // Cleared before the checks, so that a refused run does not leave the result of the run before
    // it. A refused run returns 0, the same number as a game that ended with exit code 0.
    last_ = ArcadeRunResult();
    // One run at a time, and never while the lists are created or loaded.
    if (IsBusy() || !env_.registry)
        return 0;
    // Lives until the method returns, so it spans the whole run with its questions and callbacks.
    // It has to come after the IsBusy test above.
    BusyGuard busy;
    selected_ = selected;
    ArcadeRunRequest request;
    request.game = ArcadeGameInfoFromRecord(selected);
    request.alternativeBuild = alternativeBuild;
    request.askExtraParameters = askExtraParameters;
    request.arcadeFolder = env_.arcadeFolder.isEmpty() ? GetArcadeFolder() : env_.arcadeFolder;
    // The callback, when set, is asked anew at each run, so settings changed since the launcher
    // was made count. The stored settings serve only without it.
    const ArcadeRunSettings settings = env_.currentSettings ? env_.currentSettings() : env_.settings;
    // The leading :: picks the free function; inside the class the plain name means this method.
    last_ = ::RunArcadeGame(request, ArcadeRunEmulatorsFromRegistry(*env_.registry), settings, *this);
    return last_.exitCode;
}

int ArcadeGameLauncher::ShowMessage(const ArcadeMessage &m)
{
    // The box is built in a fixed order: prepared first, then given its text, then its header and
    // button captions, and shown last.
    PrepareMessageBox(m.offerDontShowAgain);
    const int baseSize = UltraHD4KMode ? 16 : 9;
    for (const MessageRun &r : m.runs) {
        // A size difference counts from the base size and wins over the run's own size: a
        // difference of 2 gives 11, or 18 in 4K mode. With a difference of 0 the run's own size is
        // taken as it is.
        const int size = r.sizeDelta ? baseSize + r.sizeDelta : r.size;
        AddMessageBoxText(r.text, RunColor(r.color), 1, r.font, size, r.alignment, r.style);
    }
    if (TFormMessageBox *box = PreparedMessageBox()) {
        if (m.gameHeader) {
            box->LabelGameName->setText(m.gameHeaderText);
            box->LabelGameName->setVisible(true);
            box->MediaIconWanted = true;
            // Two line breaks mean at least three header lines, for which the box is made higher.
            if (m.gameHeaderText.count(QStringLiteral("\r\n")) >= 2)
                box->HeaderExtraHeight = UltraHD4KMode ? 23 : 13;
        }
        // Only the captions change; the box still returns the same answers for the two buttons.
        if (m.executeAbort) {
            box->ButtonYes->setText(QStringLiteral("Execute"));
            box->ButtonNo->setText(QStringLiteral("Abort"));
        }
    }
    return ShowMessageBox(m.caption, m.title, m.headerKind, m.iconKind, m.defaultButton, m.yesNo ? 1 : 2);
}

int ArcadeGameLauncher::RunGameProcess(const ArcadeCommand &command, int)
{
    // Without a runner the game counts as one that could not be started.
    if (!env_.runner)
        return ArcadeRunStartFailed;
    ProcessCommand pc;
    pc.Program = command.program;
    pc.Arguments = command.arguments;
    pc.WorkingFolder = command.workingFolder;
    env_.runner->RunningGame = true;
    const int code = env_.runner->RunProcess(pc, true);
    // Reset before the code is looked at, so that the early returns for a failed start and a crash
    // leave it false too.
    env_.runner->RunningGame = false;
    if (code == ProcessStartFailed)
        return ArcadeRunStartFailed;
    if (code == ProcessCrashed)
        return ArcadeRunCrashed;
    // Any other code is handed on unchanged.
    return code;
}

int ArcadeGameLauncher::LastCrashSignal() { return env_.runner ? env_.runner->LastCrashSignal : 0; }

bool ArcadeGameLauncher::GamesListExists(int arcadeSystem, const QString &softwareList)
{
    return ArcadeGamesListExists(arcadeSystem, softwareList);
}

QString ArcadeGameLauncher::GamesListVersion(int arcadeSystem)
{
    return GetGamesListVersion(arcadeSystem);
}

QString ArcadeGameLauncher::GameNameLine(const ArcadeGameInfo &game)
{
    return env_.gameNameLine ? env_.gameNameLine(game) : game.setName;
}

QString ArcadeGameLauncher::MachineTitle(int arcadeSystem, const QString &machine, int *availability)
{
    // Written before anything else, so the caller reads a defined value even when the machine name
    // is empty or no callback is set.
    if (availability)
        *availability = 0;
    return env_.machineTitle && !machine.isEmpty() ? env_.machineTitle(arcadeSystem, machine, availability) : QString();
}

QString ArcadeGameLauncher::ConsoleSystemName(int consoleSystem)
{
    return env_.consoleSystemName ? env_.consoleSystemName(consoleSystem) : QString();
}

QString ArcadeGameLauncher::ConsoleKindName(int consoleSystem)
{
    // The preset word remains the answer when GetSystemKindName leaves the text as it was.
    QString kind = QStringLiteral("Console");
    GetSystemKindName(consoleSystem, false, kind);
    return kind;
}

bool ArcadeGameLauncher::HasGameFoldersForMedia(int consoleSystem, int mediaKind)
{
    return ::HasGameFoldersForMedia(consoleSystem, mediaKind);
}

QString ArcadeGameLauncher::StoredConsoleMachine(int consoleSystem, int mediaKind)
{
    // Both numbers are checked before names are made from them for the lookup; a number outside
    // the known ones gives an empty machine name.
    if (!IsConsoleSystemNumber(consoleSystem) || !IsMediaKind(mediaKind))
        return QString();
    return ReadMachinesCustomGamesValue(SystemDisplayName(consoleSystem), MediaKindShortId(mediaKind));
}

QString ArcadeGameLauncher::ChooseConsoleMachine(const ArcadeGameInfo &game)
{
    return env_.chooseConsoleMachine ? env_.chooseConsoleMachine(game) : QString();
}

MultiSlotChoice ArcadeGameLauncher::SelectMultiSlotGames(int arcadeSystem, const QString &machine)
{
    return env_.selectMultiSlotGames ? env_.selectMultiSlotGames(arcadeSystem, machine) : MultiSlotChoice();
}

void ArcadeGameLauncher::BeforeGameRun()
{
    if (env_.beforeRun)
        env_.beforeRun();
}

// Adds this play to the totals the record had when the run started, stores the sums and then
// reports them. The totals come from selected_, while the passed game decides the file and the
// key.
void ArcadeGameLauncher::RecordPlay(const ArcadeGameInfo &game, quint64 elapsedMs)
{
    PlayedValues values;
    // Negative totals are raised to 0 before the unsigned cast; otherwise a count of -1 would
    // become 4294967295.
    values.PlayCount = quint32(qMax(0, selected_.PlayCount));
    values.LastPlayed = selected_.LastPlayed;
    values.PlayTime = quint64(qMax<qint64>(0, selected_.PlayTime));
    AddPlay(values, DateTimeToFileDate(QDateTime::currentDateTime()), elapsedMs);
    // Kind 1 is stored in the console system's file under set name and media kind. The other kinds
    // go to the arcade system's file under a key made from set name and software list.
    if (game.itemKind == 1) {
        const QString file = GetSystemPlayedGamesFileName(game.consoleSystem);
        // With no file name nothing is stored, yet the callback below still gets the new totals.
        if (!file.isEmpty())
            SaveConsolePlayedLine(file, game.setName, game.mediaKind, values);
    } else {
        SaveArcadePlayedLine(GetArcadePlayedGamesFile(game.arcadeSystem), ArcadePlayedKey(game.setName, game.softwareList), values);
    }
    if (env_.playRecorded)
        env_.playRecorded(game, values.PlayCount, values.LastPlayed, values.PlayTime);
}

void ArcadeGameLauncher::RefreshGameImages()
{
    if (env_.refreshImages)
        env_.refreshImages();
}

void ArcadeGameLauncher::ShowGameDetails()
{
    if (env_.showGameDetails)
        env_.showGameDetails();
}

void ArcadeGameLauncher::FinishRunGame()
{
    if (env_.focusGamesList)
        env_.focusGamesList();
}

QString ArcadeGameLauncher::SidePanelMachine()
{
    return env_.sidePanelMachine ? env_.sidePanelMachine() : QString();
}

QString ArcadeGameLauncher::StoredSoftwareListMachine(int arcadeSystem, const QString &list)
{
    return ReadMachinesUserCustomValue(list, arcadeSystem);
}

QString ArcadeGameLauncher::ChooseSoftwareListMachine(const ArcadeGameInfo &game)
{
    const QList<MachineChoice> machines = env_.compatibleMachines ? env_.compatibleMachines(game.arcadeSystem, game.softwareList)
                                                                  : QList<MachineChoice>();
    // The selection is asked for even when the machine list is empty, as it is without a callback.
    return SelectMachineForSoftwareListGame(env_.window, game, machines, GameNameLine(game), false);
}

int ArcadeGameLauncher::SoftwareListMachineCount(int arcadeSystem, const QString &list, int *available)
{
    const QList<MachineChoice> machines = env_.compatibleMachines ? env_.compatibleMachines(arcadeSystem, list) : QList<MachineChoice>();
    // Availability 0 is what counts as available: machines with 0, 1 and 0 give 2 here and 3 as
    // the returned total.
    if (available)
        *available = int(std::count_if(machines.cbegin(), machines.cend(), [](const MachineChoice &m) { return m.availability == 0; }));
    return int(machines.size());
}

QString ArcadeGameLauncher::FindConsoleGameFile(const ArcadeGameInfo &game)
{
    // A callback replaces the folder search altogether: its empty answer is final and does not
    // lead to the search below.
    if (env_.findConsoleGameFile)
        return env_.findConsoleGameFile(game);
    QString path;
    return FindGameFileInFolders(game.setName, game.consoleSystem, path, true, false, game.mediaKind) ? path : QString();
}

std::optional<MachineMediaList> ArcadeGameLauncher::MachineMedia(int arcadeSystem, const QString &machine)
{
    // Other systems get no value at all, and no media file is read for them.
    if (!IsMameLikeArcadeSystem(arcadeSystem))
        return std::nullopt;
    return ReadMachineMedia(GetMachineMediaFile(arcadeSystem), machine);
}

QString ArcadeGameLauncher::SoftwareListMediaSwitch(int arcadeSystem, const QString &set, const QString &list)
{
    return ::SoftwareListMediaSwitch(arcadeSystem, set, list);
}

QString ArcadeGameLauncher::FindRomFile(const QString &set, int arcadeSystem)
{
    // The set name is checked before it reaches the file search; a refused name gives the same
    // empty path as a missing registry.
    if (!env_.registry || !IsSafeName(set))
        return QString();
    return ::FindRomFile(*env_.registry, set, arcadeSystem);
}

// Gets an emulator's switches by running it with -showusage and parsing what it prints. The answer
// is remembered, so opening the window again need not wait for another run.
MameSwitchList MameUsageSwitches(const QString &executable)
{
    const QFileInfo info(executable);
    if (!info.isFile())
        return {};
    struct Known {
        QDateTime modified;
        qint64 size = -1;
        MameSwitchList switches;
    };
    // Kept until the program ends, one entry per absolute path. There is no lock around it, so
    // calls must stay on one thread.
    static QHash<QString, Known> cache;
    const QString key = info.absoluteFilePath();
    const auto found = cache.constFind(key);
    // An entry holds only while the file's time and size are both unchanged; an emulator replaced
    // at the same path is asked again, and its answer overwrites the old entry.
    if (found != cache.cend() && found->modified == info.lastModified() && found->size == info.size())
        return found->switches;
    ShowBusyBox(QStringLiteral("Run with Extra Parameters"), QStringLiteral("Reading the emulator's options, please wait..."), true);
    const std::optional<QByteArray> output = CaptureEmulatorOutput(executable, {QStringLiteral("-showusage")}, FolderOf(executable));
    CloseBusyBox();
    const MameSwitchList switches = output ? ParseMameUsage(*output) : MameSwitchList();
    // Without an answer that lists switches (none yet, a failed run) nothing is kept: the next
    // opening asks again, and takes an answer that came late meanwhile.
    if (switches.known)
        cache.insert(key, {info.lastModified(), info.size(), switches});
    return switches;
}

// Collects what the extra parameters window shows about the selected game, the machine and the
// emulator, then opens it. A callback, when set, answers instead, and none of this is gathered.
std::optional<QStringList> ArcadeGameLauncher::AskExtraRunParameters(int arcadeSystem, const QString &exe, const QString &machine)
{
    if (env_.askExtraParameters)
        return env_.askExtraParameters(arcadeSystem, exe, machine);
    RunExtraRequest request;
    request.arcadeSystem = arcadeSystem;
    request.executable = exe;
    request.machine = machine;
    request.game = selected_;
    request.gameNameLine = env_.gameNameLine ? env_.gameNameLine(ArcadeGameInfoFromRecord(selected_)) : selected_.SetName;
    if (env_.machineTitle && !machine.isEmpty())
        request.machineTitle = env_.machineTitle(arcadeSystem, machine, nullptr);
    // System numbers index the registry's arrays, so 0 and numbers past the end skip this part;
    // the version and the option files then keep their defaults.
    if (env_.registry && arcadeSystem > 0 && arcadeSystem < int(env_.registry->EmulatorVersion.size())) {
        const ArcadeEmulatorRegistry &registry = *env_.registry;
        request.versionText = registry.EmulatorVersion[size_t(arcadeSystem)];
        request.mameVersion = GetMameVersionNumber(registry, arcadeSystem);
        if (IsMameLikeArcadeSystem(arcadeSystem)) {
            // The main option file, then the game's custom files from the most general to its own.
            CustomIniGameInfo info;
            info.name = selected_.SetName;
            info.parent = selected_.CloneOf;
            // A set that names itself as its BIOS is given none, so it does not appear as its own
            // BIOS in the chain.
            info.bios = selected_.BiosName == selected_.SetName ? QString() : selected_.BiosName;
            info.driverSource = selected_.DriverName;
            info.orientation = selected_.Orientation;
            info.screenType = selected_.ScreenType;
            info.namesSoftwareList = info.isSoftwareListItem = !selected_.SoftwareList.isEmpty();
            // The BIOS test comes first and wins over the clone test. Of the rest, a set with an
            // empty CloneOf takes the game level and one with a parent takes CustomIniParent.
            const int level = IsBiosIconType(selected_.IconType) ? CustomIniBios
                            : selected_.CloneOf.isEmpty() ? CustomIniGame : CustomIniParent;
            const QString iniFolder = registry.IniFolder[size_t(arcadeSystem)];
            const QString mainFile = GetEmulatorIniFile(registry, arcadeSystem, exe);
            // Without an ini folder there is no place for custom files, and the main file stands
            // alone.
            request.optionFiles = iniFolder.isEmpty()
                ? QStringList{mainFile}
                : CustomIniChainFiles(mainFile, iniFolder, info, level, request.mameVersion,
                                      CustomIniLevelFile(level, info, iniFolder, request.mameVersion));
        }
    }
    const bool neoGeo = IsNeoGeoGame(arcadeSystem, selected_.DriverName, selected_.BiosName);
    // Software-list items go by the machine they run on, and Neo Geo games share one section
    // whatever their set names; other games use their own set name.
    request.memcardSection = !selected_.SoftwareList.isEmpty() ? machine : neoGeo ? QStringLiteral("neogeo") : selected_.SetName;
    // The section is empty for a software-list item with no machine chosen. Then, or when the name
    // is refused, both memory card files stay unset.
    if (!request.memcardSection.isEmpty() && IsSafeName(request.memcardSection)) {
        request.memcardSupportFile = GetMemcardSupportIniFile(arcadeSystem);
        request.memcardLastUsedFile = GetMemcardLastUsedFile(arcadeSystem, request.memcardSection);
    }
    if (!selected_.SoftwareList.isEmpty() && !machine.isEmpty() && env_.machineSaveState)
        request.machineSaveState = env_.machineSaveState(arcadeSystem, machine);
    // This may start the emulator and wait for its answer, so it is done only for the MAME-like
    // systems.
    if (IsMameLikeArcadeSystem(arcadeSystem))
        request.switches = MameUsageSwitches(exe);
    request.greyIcons = env_.greyIcons;
    request.infoAlignment = (env_.currentSettings ? env_.currentSettings() : env_.settings).leftAlignInfo ? 0 : 2;
    return AskExtraRunParametersWindow(env_.window, request);
}

SupermodelDisplay ArcadeGameLauncher::Display()
{
    SupermodelDisplay d;
    ListDisplayModes(d.displayModes, true);
    // Qt gives the size in scaled units; times the pixel ratio it is in real pixels, so 1920 x
    // 1080 at a ratio of 2 becomes 3840 x 2160. Without a screen the size keeps its default.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        d.screenSize = screen->size() * screen->devicePixelRatio();
    const QString caption = QStringLiteral("Error: Run Game, Custom Settings - ") + ArcadeSystemTitle(ArcadeSystemSupermodel);
    // The caption is captured by value because the function is called after this method has
    // returned and its locals are gone. It only shows the error and hands nothing back to its
    // caller.
    d.reportInvalidResolution = [caption](const QString &resolution) {
        PrepareMessageBox(false);
        AddMessageBoxText(QStringLiteral("  The Resolution ") + resolution
                          + QStringLiteral(" is not valid for your video card and/or monitor.\r\nIf you try to run the emulator in "
                                           "full screen mode with this resolution, it might damage your monitor and/or your video "
                                           "card. Please change the resolution or run the game in window mode.\r\nAborting..."));
        ShowMessageBox(caption, ArcadeSystemTitle(ArcadeSystemSupermodel) + QStringLiteral("\r\nInvalid resolution."), -1,
                       MessageIconError, 0, 2);
    };
    return d;
}
