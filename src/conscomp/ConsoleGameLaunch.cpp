/*
 * Starts a game in the emulator chosen for its system and tells the user how the run ended. The
 * run checks the parameters file, the emulator and the game file, turns a stored template into
 * arguments, changes the settings files of a few emulators, asks for confirmation, starts the
 * processes and puts the settings back. Messages, file lookups, processes and play records go
 * through the host object, while the result collects what was run and why it stopped. Every error
 * stop comes before the first process starts, and once a settings file has been prepared
 * successfully the only early way out is a declined confirmation, which restores it.
 */
#include "conscomp/ConsoleGameLaunch.h"

#include "core/AtomicFileWriter.h"
#include "core/CommandLine.h"
#include "core/EmulatorProbe.h"
#include "core/FileServices.h"
#include "core/IniFile.h"
#include "core/LinkRuleOperations.h"
#include "core/uCommonCustom.h"
#include "conscomp/ConsoleGameFileSearch.h"
#include "conscomp/ConsoleListCreation.h"
#include "conscomp/EmulatorPreparation.h"
#include "conscomp/MultiFloppyGames.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace {

// The message that stops a run names the prepared file and the writer's reason: a refusal of the
// link rule met on the way (the file or its journal) is not told again.
void ToldOfPreparedFile(const QString &settingsFile)
{
    RefusedLinkWriteTold(settingsFile);
    RefusedLinkWriteTold(RestoreJournalFile(settingsFile));
}

// The message of one launch: heading, media header, info lines, then the text.
class LaunchMessage {
public:
    // Builds the part that all messages of one launch share, so a caller only adds its own text.
    // mountMode matters only for the note behind the media caption.
    LaunchMessage(const ConsoleRunGame &game, const ConsoleEmulatorSettings &emulator, bool mountMode)
    {
        m_.title = game.Title.isEmpty() ? game.FileName : game.Title;
        m_.gameHeader = true;
        QString media = MediaKindCaption(game.MediaKind);
        if (game.MediaKind == MediaDiscImage && mountMode)
            media += QStringLiteral(" (mounted on a virtual drive)");
        m_.gameHeaderText = media.isEmpty() ? game.FileName : media + QStringLiteral("\r\n") + game.FileName;
        // The outcome of GetSystemKindName is not checked; "Console" is there as the starting
        // value.
        QString kind = QStringLiteral("Console");
        GetSystemKindName(game.ConsoleSystem, false, kind);
        Info(kind + QStringLiteral(" Games List   "), SystemDisplayName(game.ConsoleSystem));
        // UseEmulator must be a valid slot number here. A slot without a title is shown by the
        // file name of its executable.
        const QString title = emulator.Title[size_t(emulator.UseEmulator)];
        Info(QStringLiteral("Emulator   "), title.isEmpty() ? QFileInfo(emulator.SelectedPath()).fileName() : title);
    }
    // Label and value are separate runs so that they can be styled apart. The line break belongs
    // to the value, so each call ends its own line; Text and Highlight add no break.
    void Info(const QString &label, const QString &value)
    {
        m_.runs.append({label, 1, 1, QStringLiteral("Trebuchet MS"), -1, 0, 2});
        m_.runs.append({value + QStringLiteral("\r\n"), 2, 1, QStringLiteral("Trebuchet MS"), -1, 0, 2});
    }
    void Text(const QString &text) { m_.runs.append({text}); }
    void Highlight(const QString &text) { m_.runs.append({text, 3, 1}); }
    void Command(const QString &command)
    {
        m_.runs.append({QStringLiteral("run>"), -1, 0, QStringLiteral("Consolas"), -1, 2, 0});
        m_.runs.append({command + QStringLiteral("\r\n"), 6, 0, QStringLiteral("Consolas"), -1, 2, 0});
    }
    ArcadeMessage &Message() { return m_; }

private:
    ArcadeMessage m_;
};

// Item kind 1 gets the kind word, as in "Error: Run Console Game [system]"; other items get
// "Error: Run Game [system]".
QString ErrorTitle(const ConsoleRunGame &game)
{
    if (game.ItemKind != 1)
        return QStringLiteral("Error: Run Game [") + SystemDisplayName(game.ConsoleSystem) + QLatin1Char(']');
    QString kind = QStringLiteral("Console");
    GetSystemKindName(game.ConsoleSystem, false, kind);
    return QStringLiteral("Error: Run ") + kind + QStringLiteral(" Game [") + SystemDisplayName(game.ConsoleSystem) + QLatin1Char(']');
}

bool IsGeePee32(const QString &emulator) { return IsExecutableNamed(emulator, {"geepee32"}); }

} // namespace

// Searches with the busy notice shown. An empty result means not found, which is what
// RunConsoleComputerGame tests for.
QString ConsoleLaunchHost::FindGameFile(const QStringList &folders, const QString &fileName, bool useSheet, int mediaKind)
{
    QString path;
    return FindGameFileInFolderList(folders, fileName, path, true, useSheet, mediaKind) ? path : QString();
}

// The key is the executable's name without its last extension, followed by the media text, in the
// section of the system's display name. The user's file goes first, and the defaults are read only
// when it gives nothing. No value means that there is no template to run with.
std::optional<QString> GetEmulatorParameter(const QString &emulatorPath, int system, int mediaTypeIndex, int parameterIndex,
                                            bool mountMode, const QString &userFile, const QString &defaultFile)
{
    QString media;
    // Mounting asks for media index 0 instead of the game's own kind, so a mounted disc can have a
    // template different from that of a disc image passed as a file.
    if (!GetMediaTypeName(mountMode ? 0 : mediaTypeIndex, parameterIndex, true, media))
        return std::nullopt;
    const QString key = QFileInfo(emulatorPath).completeBaseName() + media;
    const QString section = SystemDisplayName(system);
    QString value = IniFile(userFile).ReadString(section, key, QString());
    // An empty template is valid here: the emulator may need no arguments to boot the mounted
    // disc. The defaults are not consulted in this mode.
    if (mountMode)
        return value;
    if (value.isEmpty() && QFileInfo(defaultFile).isFile())
        value = IniFile(defaultFile).ReadString(section, key, QString());
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

// The template is split first and filled afterwards, so a path with blanks stays within one
// argument: "-rom=%s" with "/g/My Game.bin" gives the single argument "-rom=/g/My Game.bin". "%%"
// becomes "%", and any other use of the percent sign is an error. A template without "%s" is
// accepted and the path is then unused.
TemplateArguments FormatTemplateArguments(const QString &parameterTemplate, const QString &path)
{
    TemplateArguments out;
    // Counted over the whole template, not per argument, so "-a %s -b %s" fails at the second tag.
    int filled = 0;
    for (const QString &argument : SplitCommandLine(parameterTemplate)) {
        QString formatted;
        for (qsizetype i = 0; i < argument.size(); ++i) {
            const QChar c = argument.at(i);
            if (c != QLatin1Char('%')) {
                formatted += c;
                continue;
            }
            // A percent sign at the very end has no next character and takes the error branch.
            const QChar next = i + 1 < argument.size() ? argument.at(i + 1) : QChar();
            if (next == QLatin1Char('%')) {
                formatted += QLatin1Char('%');
                ++i;
            } else if (next == QLatin1Char('s') && filled == 0) {
                // The path goes straight to the output and is not scanned, so a percent sign in a
                // file name stays as it is.
                formatted += path;
                ++filled;
                ++i;
            } else {
                out.error = next == QLatin1Char('s') ? QStringLiteral("The parameter holds more than one \"%s\" tag.")
                                                     : QStringLiteral("The parameter holds \"%") + next
                                                           + QStringLiteral("\", which is not a \"%s\" tag (write \"%%\" for a percent sign).");
                // The arguments finished so far stay in the result, so callers must test ok()
                // before they use them.
                return out;
            }
        }
        out.arguments << formatted;
    }
    return out;
}

// Upper and lower case are alike: ".FXE" gives "/FXE=". No value means an extension that the
// caller must refuse.
std::optional<QString> Gp32GamePrefix(const QString &extension)
{
    const QString ext = extension.toLower();
    if (ext == QLatin1String(".gxb"))
        return QStringLiteral("/GXB=");
    if (ext == QLatin1String(".fxe"))
        return QStringLiteral("/FXE=");
    if (ext == QLatin1String(".smc"))
        return QStringLiteral("/SMC=");
    return std::nullopt;
}

// A number that is no console system returns the untouched result without a message. Apart from
// that and the missing parameters file, every way out calls FinishConsoleRun exactly once, and a
// new exit has to keep to this.
ConsoleRunResult RunConsoleComputerGame(const ConsoleRunRequest &request, const ConsoleSystemSettings &settings,
                                        const ConsoleRunSettings &runSettings, ConsoleLaunchHost &host)
{
    ConsoleRunResult result;
    const ConsoleRunGame &game = request.game;
    const int system = game.ConsoleSystem;
    if (!IsConsoleSystemNumber(system))
        return result;
    const ConsoleEmulatorSettings &emulator = settings.Emulators[size_t(system)];
    const QString userFile = request.parametersFile.isEmpty() ? GetEmulatorParametersIniName(true, 0) : request.parametersFile;
    const QString defaultFile = request.defaultParametersFile.isEmpty() ? GetEmulatorParametersIniName(true, 1) : request.defaultParametersFile;
    const QString errorTitle = ErrorTitle(game);
    // This flag decides much of what follows: the template asked for, whether a disc sheet may
    // replace the image, the extra mount steps, and whether the emulator-specific preparation is
    // skipped.
    const bool mountMode = game.MediaKind == MediaDiscImage && emulator.MountDaemonTools;

    // Shows the message, keeps its plain text in the result and hands the result back, so a failed
    // check can end in one return. A caption set by the caller is kept. It does not restore
    // prepared settings.
    const auto stop = [&](LaunchMessage &message, bool finish = true) {
        if (message.Message().caption.isEmpty())
            message.Message().caption = errorTitle;
        message.Message().iconKind = 1;
        result.stopText = message.Message().PlainText();
        host.ShowMessage(message.Message());
        if (finish)
            host.FinishConsoleRun();
        return result;
    };

    // Without the parameters file nothing can be started; another user's file where others may
    // write counts as none.
    const QFileInfo params(userFile);
    // An empty file is refused like a missing one. Only the user's file is required; the defaults
    // are tested where they are read.
    if (!params.isFile() || params.size() == 0 || !ReachableForReading(userFile)) {
        LaunchMessage m(game, emulator, mountMode);
        m.Text(QStringLiteral("\r\n    File "));
        m.Highlight(userFile);
        m.Text(QStringLiteral(" was not found! The frontend can't function properly without it. Aborting..."));
        return stop(m, false);
    }

    // The emulator is checked before the game file, so a folder search that may take long is not
    // started for a run that cannot happen.
    const QString exe = emulator.SelectedPath();
    if (!IsExistingFile(exe)) {
        LaunchMessage m(game, emulator, mountMode);
        if (!exe.isEmpty()) {
            m.Command(exe);
            m.Text(QStringLiteral("\r\n    Emulator file not found! Please make sure the file exists or select another emulator before running games."));
        } else {
            m.Text(QStringLiteral("\r\n    Emulator ") + QString::number(emulator.UseEmulator)
                   + QStringLiteral(" not selected. Please select one before running games. You can also try to run this game with MAME."));
        }
        return stop(m);
    }

    // The game file.
    VirtualDriveSettings drive;
    QString gamePath;
    // The drive tool and its templates come from the same user parameters file, and the tool must
    // exist before the image is searched for.
    if (mountMode) {
        drive = LoadVirtualDriveSettings(std::nullopt, userFile);
        if (!IsExistingFile(drive.Tool)) {
            LaunchMessage m(game, emulator, mountMode);
            m.Text(QStringLiteral("\r\n    The virtual drive executable file could not be found or hasn't been selected yet. Please go to "));
            m.Highlight(QStringLiteral("Console/Computer Emulators Setup"));
            m.Text(QStringLiteral(" screen to select a file.\r\n\r\n    Any program that mounts a disc image can be used, for example "));
            m.Highlight(QStringLiteral("udisksctl"));
            m.Text(QStringLiteral(" with the mount parameters "));
            m.Highlight(QStringLiteral("loop-setup -f \"%s\""));
            m.Text(QStringLiteral(".\r\n\r\nThis feature is for disc images only. Aborting..."));
            return stop(m);
        }
    }
    // Item kind 1 is looked up in the system's game folders, other items through the host's ROM
    // lookup. An item that is neither leaves the path empty and stops below as not found.
    if (game.ItemKind == 1) {
        const QStringList &folders = settings.Folders(system, game.MediaKind);
        // A sheet is asked for only without mounting, so the drive tool gets the image file
        // itself.
        gamePath = host.FindGameFile(folders, game.FileName, !mountMode && runSettings.useDiscSheet, game.MediaKind);
    } else if (game.HasRomFiles) {
        gamePath = host.FindRomFile(game.FileName, game.ArcadeSystem);
    }
    if (gamePath.isEmpty()) {
        LaunchMessage m(game, emulator, mountMode);
        m.Text(QStringLiteral("\r\n    Game file "));
        m.Highlight(game.FileName);
        m.Text(QStringLiteral(" was not found!"));
        // The extra hint must ask about the same folders that the lookup above used, hence the
        // same split by item kind.
        const bool noFolders = game.ItemKind == 1 ? !HasGameFoldersForMedia(settings, system, game.MediaKind) : !host.HasRomFolder(game.ArcadeSystem);
        if (noFolders)
            m.Text(QStringLiteral(" Games folders are empty or not selected."));
        m.Text(QStringLiteral(" Aborting..."));
        return stop(m);
    }
    // A list with a single disk is treated as an ordinary game.
    const bool multiDisk = game.ItemKind == 1 && request.disks.size() > 1;
    // The Commodore machines boot the focused game, whatever the disks' order (WinVICE's flip list
    // runs last to first); the other systems' disk options start with the first disk.
    const bool bootsFocusedGame = IsCommodoreSystem(system);
    // With the disks A and B and B focused, a Commodore system gets B and the others get A.
    // gamePath remains the focused game in both cases.
    QString gameArgument = multiDisk && !bootsFocusedGame ? request.disks.first() : gamePath;
    // The prefix is joined to the path before the template is filled, so the tag yields one
    // argument such as "/FXE=/g/a.fxe". An extension without a prefix ends the run.
    if (system == 11 && IsGeePee32(exe)) {
        const QString ext = ExtractFileExtW(game.FileName).toLower();
        const std::optional<QString> prefix = Gp32GamePrefix(ext);
        if (!prefix) {
            LaunchMessage m(game, emulator, mountMode);
            m.Text(QStringLiteral("\r\n    File extension "));
            m.Highlight(ext);
            m.Text(QStringLiteral(" not supported. Valid file extensions are: "));
            m.Highlight(QStringLiteral(".gxb"));
            m.Text(QStringLiteral("; "));
            m.Highlight(QStringLiteral(".fxe"));
            m.Text(QStringLiteral("; "));
            m.Highlight(QStringLiteral(".smc"));
            m.Text(QStringLiteral("\r\n\r\nAborting..."));
            return stop(m);
        }
        gameArgument = *prefix + gamePath;
    }

    // The parameter template and the command.
    const int media = IsMediaKind(game.MediaKind) ? game.MediaKind : 1;
    // The choice between parameter 1 and 2 is kept per media kind, so it is read with the same
    // index as the template. A game whose kind is no media kind uses 1 for both.
    const std::optional<QString> parameter =
        GetEmulatorParameter(exe, system, media, emulator.UseParameterIndex[size_t(media)], mountMode, userFile, defaultFile);
    if (!parameter) {
        LaunchMessage m(game, emulator, mountMode);
        m.Command(exe);
        m.Text(QStringLiteral("\r\n    No parameters were found. Please make sure the emulator parameter is not empty. Also check the "
                              "selected parameter (1 or 2) in the main tool bar buttons.\r\n\r\nIf the game is a disc image, check "
                              "if the emulator requires or not a parameter to load the game."));
        return stop(m);
    }
    ProcessCommand command;
    command.Program = exe;
    // Relative names that the emulator opens resolve in its own folder. The drive tool is later
    // given the same working folder.
    command.WorkingFolder = QFileInfo(exe).absolutePath();
    if (mountMode) {
        command.Arguments = SplitCommandLine(*parameter);   // the drive boots the disc: no file
    } else {
        const TemplateArguments formatted = FormatTemplateArguments(*parameter, gameArgument);
        if (!formatted.ok()) {
            LaunchMessage m(game, emulator, mountMode);
            m.Command(exe + QLatin1Char(' ') + *parameter);
            m.Text(QStringLiteral("\r\n    ") + formatted.error + QStringLiteral(" Aborting..."));
            return stop(m);
        }
        command.Arguments = formatted.arguments;
    }
    ProcessCommand mount;
    ProcessCommand unmount;
    if (mountMode) {
        // The mount template is filled with the image path. The unmount template is only split, so
        // it receives no path.
        const TemplateArguments mountArguments = FormatTemplateArguments(drive.Mount, gamePath);
        if (!mountArguments.ok()) {
            LaunchMessage m(game, emulator, mountMode);
            m.Command(drive.Tool + QLatin1Char(' ') + drive.Mount);
            m.Text(QStringLiteral("\r\n    ") + mountArguments.error + QStringLiteral(" Aborting..."));
            return stop(m);
        }
        mount.Program = unmount.Program = drive.Tool;
        mount.WorkingFolder = unmount.WorkingFolder = command.WorkingFolder;
        mount.Arguments = mountArguments.arguments;
        unmount.Arguments = SplitCommandLine(drive.Unmount);
    }

    // What a few emulators need beyond their template. The files they read are changed here and
    // put back after the run (or when the run is declined).
    PreparedEntries prepared;
    // Called after a declined confirmation and after the run. A failure is shown to the user but
    // does not change the result of the launch.
    const auto restorePrepared = [&] {
        QString error;
        if (RestorePreparedEntries(prepared, &error))
            return;
        LaunchMessage m(game, emulator, mountMode);
        m.Message().caption = errorTitle;
        m.Message().iconKind = 1;
        m.Text(QStringLiteral("\r\n    The emulator's own settings in "));
        m.Highlight(prepared.FileName);
        m.Text(QStringLiteral(" could not be put back: ") + error
               + QStringLiteral("\r\n\r\n    They are kept beside the file and put back at the next start."));
        host.ShowMessage(m.Message());
    };
    if (!mountMode && game.ItemKind == 1) {
        const QString configFolder = request.gameConfigFolder.isEmpty() ? GameConfigFolder() : request.gameConfigFolder;
        const QString configFile = GameConfigFile(configFolder, system, game.MediaKind, exe, game.FileName);
        // A game without several disks gets the target None, so the multi-disk branches below do
        // not apply to it.
        const MultiDiskTarget target = multiDisk ? MultiDiskTargetFor(system, exe) : MultiDiskTarget::None;
        QStringList disks = request.disks;
        // A limit of 0 leaves the list whole. With a limit of 2, five disks are cut to the first
        // two, and the steps below use this shortened list.
        if (multiDisk && MultiDiskLimit(target) > 0)
            disks = disks.mid(0, MultiDiskLimit(target));
        if (multiDisk && target == MultiDiskTarget::None) {
            LaunchMessage m(game, emulator, mountMode);
            const QString title = emulator.Title[size_t(emulator.UseEmulator)];
            m.Text(QStringLiteral("\r\n"));
            m.Message().runs << UnsupportedMultiDiskEmulatorText(system, title.isEmpty() ? QFileInfo(exe).fileName() : title, exe);
            return stop(m);
        }
        // The flip list is written to the game's configuration file, so this must come before the
        // test further down that hands an existing configuration file to the emulator.
        if (target == MultiDiskTarget::FlipList) {
            QString error;
            if (configFile.isEmpty() || !WriteFlipList(configFile, disks, &error)) {
                LaunchMessage m(game, emulator, mountMode);
                m.Text(QStringLiteral("\r\n    Flip list file "));
                m.Highlight(configFile);
                m.Text(QStringLiteral(" could not be saved. Please make sure the destination folder exists and try again. Aborting..."));
                return stop(m);
            }
        } else if (multiDisk && target != MultiDiskTarget::AppleIIgs && target != MultiDiskTarget::WinApe) {
            // The Apple IIGS and WinAPE targets are left out because their disks are written into
            // the emulator's settings below, not put into the arguments.
            command.Arguments = ReplaceDiskArguments(command.Arguments, target, disks);
        }
        if (system == 48 && game.MediaKind == 1 && !multiDisk) {
            std::optional<QStringList> floppy;
            if (IsAtariPlusPlusExe(exe) && IsAtariProgramFile(gamePath)) {
                // An Atari program file under Atari++ borrows the template of media index 3, with
                // the parameter choice of media kind 1. A missing or malformed template is no
                // error here: the optional simply stays empty.
                const std::optional<QString> t =
                    GetEmulatorParameter(exe, system, 3, emulator.UseParameterIndex[1], false, userFile, defaultFile);
                if (t) {
                    const TemplateArguments f = FormatTemplateArguments(*t, gamePath);
                    if (f.ok())
                        floppy = f.arguments;
                }
            }
            ApplyAtariCartridgeOptions(command.Arguments, exe, gamePath, request.fileSize, floppy);
        }
        // The game's own configuration is handed to the emulator only when it is one the program
        // may read itself, and one that no other user can swap before the emulator opens it.
        if (!configFile.isEmpty() && IsExistingFile(configFile) && ReachableForReading(configFile)
            && StableForHandingOn(configFile)) {
            // For system 44 the configuration file replaces all arguments, the game path included.
            // Elsewhere it is added behind them, so the game argument stays.
            if (system == 44)
                command.Arguments = QStringList{configFile};
            else
                command.Arguments << QStringLiteral("-flipname") << configFile;
        }
        if (system == 53 && game.MediaKind == MediaFloppyDisk && IsAppleIIgsEmulatorExe(exe)) {
            const QString config = AppleIIgsConfigFile(exe);
            QString error;
            if (config.isEmpty()) {
                LaunchMessage m(game, emulator, mountMode);
                m.Message().caption = QStringLiteral("Warning! Load Floppy Game on Apple IIGS");
                m.Text(QStringLiteral("\r\n    The emulator config file was not found. "));
                m.Highlight(QStringLiteral("KEGS32"));
                m.Text(QStringLiteral(" and "));
                m.Highlight(QStringLiteral("GSport"));
                m.Text(QStringLiteral(" and "));
                m.Highlight(QStringLiteral("GSplus"));
                m.Text(QStringLiteral(" emulators do not support loading disks from the command line. Disk file names must be added "
                                      "manually in the config file.\r\n\r\n    Please make sure file "));
                m.Highlight(QStringLiteral("config.kegs"));
                m.Text(QStringLiteral(" exist for "));
                m.Highlight(QStringLiteral("KEGS32"));
                m.Text(QStringLiteral(" emulator or "));
                m.Highlight(QStringLiteral("config.txt"));
                m.Text(QStringLiteral(" exist for "));
                m.Highlight(QStringLiteral("GSport"));
                m.Text(QStringLiteral(" and/or "));
                m.Highlight(QStringLiteral("GSplus"));
                m.Text(QStringLiteral(" emulator.\r\n\r\nAborting..."));
                return stop(m);
            }
            // A single floppy is passed as a list of one. prepared is handed in so that the
            // restore after the run knows what to put back.
            if (!WriteAppleIIgsConfig(config, multiDisk ? disks : QStringList{gamePath}, prepared, &error)) {
                ToldOfPreparedFile(config);
                LaunchMessage m(game, emulator, mountMode);
                m.Text(QStringLiteral("\r\n    File "));
                m.Highlight(config);
                m.Text(QStringLiteral(" could not be written: ") + error + QStringLiteral(" Aborting..."));
                return stop(m);
            }
            command.Arguments.clear();   // these emulators take no disk on the command line
        }
        if (system == 59 && IsWinApeExe(exe)) {
            // The cartridge of a run that never ended is the game's, not the user's: its own
            // comes back first (a failure stops the write below with its reason).
            FinishPendingRestore(WinApeSettingsFile(exe), nullptr);
            // The cartridge now set is read so that it can be written back unchanged when the game
            // is a tape or a set of disks. A cassette thus gives the user's cartridge, the game as
            // tape and two empty drives.
            const QString cartridge = ReadWinApeCartridge(exe);
            bool write = true;
            QString cart = cartridge, tape, drive0, drive1;
            if (multiDisk) {
                // Two drives take the first two disks; value() gives an empty string for one that
                // is not there.
                drive0 = disks.value(0);
                drive1 = disks.value(1);
            } else if (game.MediaKind == MediaCartridge) {
                cart = gamePath;
            } else if (game.MediaKind == MediaCassetteTape) {
                tape = gamePath;
            } else {
                write = false;   // a single floppy disk goes on the command line
            }
            if (write) {
                QString error;
                if (!WriteWinApeSettings(exe, cart, tape, drive0, drive1, prepared, &error)) {
                    ToldOfPreparedFile(WinApeSettingsFile(exe));
                    LaunchMessage m(game, emulator, mountMode);
                    m.Message().caption = QStringLiteral("Warning");
                    m.Message().title = QStringLiteral("Edit .ini file");
                    m.Text(QStringLiteral("    File "));
                    m.Highlight(WinApeSettingsFile(exe));
                    // The test compares the writer's exact words, so this text and the one
                    // WriteWinApeSettings reports must stay the same.
                    m.Text(error == QLatin1String("not found")
                               ? QStringLiteral(" was not found. Unable to edit file.\r\n\r\nThe game cannot be run!")
                               : QStringLiteral(" could not be written: ") + error + QStringLiteral("\r\n\r\nThe game cannot be run!"));
                    return stop(m);
                }
                // The game is now named in the settings file, so the arguments built so far, the
                // game path among them, are dropped.
                command.Arguments.clear();
            }
        }
    }

    // Confirmation.
    if (runSettings.confirmRun) {
        // The settings files are already changed at this point, so that the commands shown are the
        // final ones. That is why a refusal has to restore them.
        LaunchMessage m(game, emulator, mountMode);
        QString kind = QStringLiteral("Console");
        GetSystemKindName(system, false, kind);
        m.Message().caption = game.ItemKind == 1 ? QStringLiteral("Run ") + kind + QStringLiteral(" Game: ") + SystemDisplayName(system)
                                                 : QStringLiteral("Run Game: ") + SystemDisplayName(system);
        m.Message().yesNo = true;
        m.Message().executeAbort = true;
        m.Message().offerDontShowAgain = true;
        m.Message().iconKind = -1;
        // The commands are listed in the order in which they will run, the unmount both first and
        // last.
        if (mountMode) {
            m.Highlight(QStringLiteral("\r\nUnmount Image From Virtual Drive\r\n"));
            m.Command(FormatCommandLine(unmount));
            m.Highlight(QStringLiteral("Mount Image On Virtual Drive\r\n"));
            m.Command(FormatCommandLine(mount));
            m.Highlight(QStringLiteral("Execute Emulator\r\n"));
            m.Command(FormatCommandLine(command));
            m.Highlight(QStringLiteral("\r\nUnmount Image From Virtual Drive\r\n"));
            m.Command(FormatCommandLine(unmount));
        } else {
            m.Text(QStringLiteral("\r\n"));
            m.Command(FormatCommandLine(command));
        }
        // Only the answer 6 goes on; any other answer, however the message was closed, counts as a
        // refusal. The result then holds no runs.
        if (host.ShowMessage(m.Message()) != 6) {
            restorePrepared();
            host.FinishConsoleRun();
            return result;
        }
    }

    // Run.
    QElapsedTimer timer;
    // The time handed to RecordPlay is in milliseconds and starts before the mount steps, so it
    // covers these as well as the game.
    timer.start();
    const auto run = [&](const ProcessCommand &c, bool isGame) {
        // Recorded before the start, so the list also holds a command that failed to start.
        result.runs.append(c);
        return host.RunProcess(c, isGame);
    };
    if (mountMode) {
        // The drive may still hold an earlier image, so it is emptied before the mount. The exit
        // codes of the drive steps are not looked at, and the emulator is started whatever they
        // are.
        run(unmount, false);
        host.Pause(20);
        run(mount, false);
    }
    // An emulator that reads settings prepared for this game ends with the program, with all it
    // started (a launcher script's emulator, one that detached itself): the next start puts the
    // user's own settings back, which must not happen under a running emulator. For the same
    // reason they go back after the run only once no process of it is left, and the journal names
    // the run before its first process starts.
    if (prepared.Prepared) {
        command.EndWithProgram = true;
        command.WaitForItsGroup = true;
        // The token must be in the command and in the journal before the process starts, so this
        // order has to stay. A journal that cannot be written does not stop the run, as no error
        // is asked for.
        command.RunToken = NewRunToken();
        RecordRun(prepared, command.RunToken, nullptr);
    }
    const int code = run(command, true);
    // The crash signal and the error output are fetched before the unmount below, because that is
    // another process run by the same host and could replace them.
    const int crashSignal = code == ProcessCrashed ? host.LastCrashSignal() : 0;
    const QStringList said = code == ProcessStartFailed ? QStringList() : LastErrorLines(host.LastErrorOutput());
    if (mountMode)
        run(unmount, false);
    // Runs whatever the exit code was, also when the emulator did not start, and before any error
    // report waits for the user.
    restorePrepared();
    result.exitCode = code;
    result.ran = code != ProcessStartFailed;

    // A program that never started was reported by the runner and is no play, nor is a run that
    // ends in the error report below (a crash, an emulator that refused the game).
    const bool failed = result.ran && code != 0 && !(code == 1 && runSettings.ignoreExitCode1);
    if (result.ran && !failed) {
        host.RecordPlay(game, quint64(timer.elapsed()));
        result.playRecorded = true;
    }
    if (failed) {
        LaunchMessage m(game, emulator, mountMode);
        m.Message().caption = errorTitle;
        m.Message().iconKind = 1;
        m.Text(QStringLiteral("\r\n"));
        if (code == ProcessCrashed) {
            m.Message().runs.append({QStringLiteral("Error"), 9, 1});
            m.Text(QStringLiteral(": ") + ExitCodeText(ArcadeRunCrashed, -1, crashSignal) + QLatin1Char('.'));
        } else {
            // The code is shown unsigned, so -1 appears as 4294967295.
            m.Message().runs.append({QStringLiteral("Error ") + QString::number(quint32(code)), 9, 1});
            // A code without a meaning of its own says nothing; what the emulator wrote may.
            m.Text(QStringLiteral(": ")
                   + (said.isEmpty() || ExitCodeHasMeaning(code, -1) ? ExitCodeText(code, -1)
                                                                      : QStringLiteral("The emulator ended with an error"))
                   + QLatin1Char('.'));
            if (code == 2)
                m.Message().runs.append({QStringLiteral("\r\n\r\nRequired files are missing, \"") + game.FileName
                                             + QStringLiteral("\" cannot be run.\r\n"),
                                         8, 2});
        }
        // Added to both kinds of report, a crash and an error code, when the emulator left any
        // lines.
        if (!said.isEmpty())
            m.Text(QStringLiteral("\r\n\r\nThe emulator wrote:\r\n") + said.join(QStringLiteral("\r\n")));
        host.ShowMessage(m.Message());
    }
    // Also reached when the emulator did not start. It comes after the report, so the host is told
    // of the end once the last message has been shown.
    host.FinishConsoleRun();
    return result;
}
