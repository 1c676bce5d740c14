/*
 * Takes one arcade or console game from a run request to a finished emulator process and tells the
 * user what stopped it on the way. RunArcadeGame settles which executable runs, with
 * PrepareAlterMAME saying whether an AlterMAME build is the chosen one or a fallback, then turns
 * the stop reasons of BuildArcadeCommand into message boxes. An optional confirmation, the process
 * with its retries, the play record and an error report worded by ExitCodeText follow in that
 * order. Boxes are lists of styled text runs, mostly put together by MessageBuilder and shown by
 * the host, which also starts the processes.
 */
#include "arcade/ArcadeLauncher.h"

#include "arcade/ArcadeMultiSlot.h"
#include "catalogue/GameRecord.h"
#include "core/ArcadeSystems.h"
#include "core/EmulatorProbe.h"
#include "core/FileServices.h"
#include "core/ProcessRunner.h"
#include "core/uCommonCustom.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace {

// The message being built, with the info-line forms of the run boxes.
class MessageBuilder {
public:
    // Settings are read once here: info lines are centred (2) unless left alignment is on, and
    // warnings get size 16 instead of 10 on ultra HD.
    MessageBuilder(ArcadeMessage &m, const ArcadeRunSettings &s) : m_(m), align_(s.leftAlignInfo ? 0 : 2), warnSize_(s.ultraHD ? 16 : 10) {}

    // Font, size and alignment keep the MessageRun defaults, so plain text follows the box's own
    // look.
    void Text(const QString &text, int color = 0, int style = 0) { m_.runs.append({text, color, style}); }
    // Label and value are two runs on one line; the line break belongs to the value, so callers
    // must not add one to the label.
    void InfoLine(const QString &label, const QString &value)
    {
        m_.runs.append({label, 1, 1, QStringLiteral("Trebuchet MS"), -1, 0, align_});
        m_.runs.append({value + QStringLiteral("\r\n"), 2, 1, QStringLiteral("Trebuchet MS"), -1, 0, align_});
    }
    // Alignment is fixed at 0 here, so the command stays on the left even when the info lines are
    // centred.
    void CommandLine(const QString &command, bool leadingNewLine)
    {
        if (leadingNewLine)
            Text(QStringLiteral("\r\n"));
        m_.runs.append({QStringLiteral("run>"), -1, 0, QStringLiteral("Consolas"), -1, 2, 0});
        m_.runs.append({command + QStringLiteral("\r\n"), 6, 0, QStringLiteral("Consolas"), -1, 2, 0});
    }
    // Sets an absolute size, where the other helpers leave it at -1 for the box's size. No line
    // break is added: the caller's text has to bring its own.
    void Warning(const QString &text) { m_.runs.append({text, 8, 2, QStringLiteral("default"), warnSize_, 0, 0}); }
    // Pass true for leadingNewLine when no other warning stands directly above, otherwise the two
    // would be split by an empty line.
    void MissingRomsWarning(const QString &name, bool leadingNewLine)
    {
        Warning((leadingNewLine ? QStringLiteral("\r\n") : QString()) + QStringLiteral("WARNING: One or more ROMs/CHDs are missing, \"")
                + name + QStringLiteral("\" might not run properly!\r\n"));
    }

private:
    // A reference, not a copy: the message must outlive the builder, and fields set directly on
    // it, such as the caption, may be filled before or after the runs.
    ArcadeMessage &m_;
    int align_;
    int warnSize_;
};

} // namespace

// Nothing is put between the runs, so line breaks appear just where the runs carry them. Caption,
// title and game header are not part of the result.
QString ArcadeMessage::PlainText() const
{
    QString text;
    for (const MessageRun &r : runs)
        text += r.text;
    return text;
}

// Lower-casing makes the match ignore case. Only the last path part counts: "/games/mame/start"
// gives "start" and is refused, while "/opt/MAME64" gives "mame64" and matches.
bool IsMameFamilyExecutable(const QString &executable)
{
    const QString name = QFileInfo(executable).fileName().toLower();
    return name.contains(QLatin1String("mame")) || name.contains(QLatin1String("ume"));
}

QString GetGameAvailabilityName(int availability)
{
    switch (availability) {
    case 0: return QStringLiteral("Available");
    case 1: return QStringLiteral("Missing ROMs/CHDs");
    case 2: return QStringLiteral("Not Available");
    default: return QStringLiteral("Unknown");
    }
}

// Must stay in step with ExitCodeText: a code given a wording there needs a true here. Code 2 has
// a meaning for every system, but code 1 only for MAME-like ones.
bool ExitCodeHasMeaning(int exitCode, int arcadeSystem)
{
    return exitCode == ArcadeRunStartFailed || exitCode == ArcadeRunCrashed || exitCode == 0 || exitCode == 2
        || (IsMameLikeArcadeSystem(arcadeSystem) && exitCode >= 1 && exitCode <= 10);
}

// The order of the tests matters. The two negative run values and 0 are settled first, then the
// MAME table, so code 2 reads "Missing files" on a MAME-like system and "Required files are
// missing" on the others.
QString ExitCodeText(int exitCode, int arcadeSystem, int crashSignal)
{
    if (exitCode == ArcadeRunStartFailed)
        return QStringLiteral("The emulator could not be started");
    // A signal of 0 means it is not known, so the sentence is then given without one.
    if (exitCode == ArcadeRunCrashed)
        return crashSignal > 0 ? QStringLiteral("The emulator ended abnormally on signal ") + SignalText(crashSignal)
                               : QStringLiteral("The emulator ended abnormally");
    if (exitCode == 0)
        return QStringLiteral("The operation completed successfully");
    if (IsMameLikeArcadeSystem(arcadeSystem)) {
        // MAME's own exit codes.
        static const char *const mame[] = {
            "", "Failed validity checks", "Missing files", "Fatal error", "Device initialization error",
            "The game does not exist", "Invalid configuration", "Identified all non-ROM files",
            "Identified some files but not all", "Identified no files", "Unknown error"};
        // The code is the index, which is why the table starts with an unused empty entry: code 5
        // gives "The game does not exist". The range test keeps the index within the eleven
        // entries; 11 falls through to the last sentence.
        if (exitCode >= 1 && exitCode <= 10)
            return QLatin1String(mame[exitCode]);
    }
    // Code 1 is the usual failure of every program here; it says no more than that.
    if (exitCode == 2)
        return QStringLiteral("Required files are missing");
    // Outside the codes above an exit code means only what the emulator's own documents say.
    return QStringLiteral("The emulator gave no reason for this exit code");
}

// Works out the three flags for one build. runsWith and retryArmed exclude each other: a build
// that is already the chosen one is not also its own fallback. With n 1 and alternativeBuild 1 the
// result is runsWith true, retryArmed false; with alternativeBuild -1 it is the reverse, given an
// existing file and the preference on.
AlterMameState PrepareAlterMAME(int n, const ArcadeGameInfo &game, int alternativeBuild,
                                const ArcadeRunEmulators &emulators, const ArcadeRunSettings &settings)
{
    AlterMameState s;
    // Console games count as MAME games here whatever arcadeSystem says, so the function also
    // works on a game the caller has not adjusted.
    const int system = game.itemKind == 1 ? ArcadeSystemMame : game.arcadeSystem;
    const QString &file = emulators.alterFile[size_t(n)];
    s.usable = system == ArcadeSystemMame && IsExistingFile(file);
    s.runsWith = s.usable && alternativeBuild == n;
    const bool autoRun = n == 1 ? settings.autoRunAlterMame1 : settings.autoRunAlterMame2;
    s.retryArmed = s.usable && autoRun && !s.runsWith;
    // Software-list and console games ask more of a fallback: a MAME-family file name, and a build
    // number of at least 162 or the value -1. Build 161 disarms the retry; an ordinary arcade game
    // skips this test.
    if (s.retryArmed && (game.IsSoftwareListGame() || game.itemKind == 1)) {
        const int build = MameBuildNumber(emulators.alterBuild[size_t(n)]);
        s.retryArmed = IsMameFamilyExecutable(file) && (build >= 162 || build == -1);
    }
    return s;
}

// Every exit goes through finish(), so the host gets exactly one FinishRunGame call per run, also
// when nothing was started. A new early return must do the same.
ArcadeRunResult RunArcadeGame(const ArcadeRunRequest &request, const ArcadeRunEmulators &emulators,
                              const ArcadeRunSettings &settings, ArcadeLaunchHost &host)
{
    ArcadeRunResult result;
    // A copy, because a console game gets its system replaced just below while the request stays
    // as the caller made it.
    ArcadeGameInfo game = request.game;
    const bool console = game.itemKind == 1;
    if (console)
        game.arcadeSystem = ArcadeSystemMame;
    const int system = game.arcadeSystem;
    const int alter = request.alternativeBuild;

    QString emulatorText;
    if (console)
        emulatorText = host.ConsoleSystemName(game.consoleSystem);
    else if (alter == 1)
        emulatorText = QStringLiteral("AlterMAME");
    else if (alter == 2)
        emulatorText = QStringLiteral("AlterMAME 2");
    else
        emulatorText = ArcadeSystemTitle(system);
    // Reads emulatorText by reference, so that text has to be settled before the first call. It is
    // called again with true once the command build reports custom settings.
    const auto runTitle = [&](bool custom) {
        QString title;
        if (console)
            title = QStringLiteral("Run ") + host.ConsoleKindName(game.consoleSystem) + QStringLiteral(" Game");
        else
            title = QStringLiteral("Run Game");
        return title + (custom ? QStringLiteral(", Custom Settings - ") : QStringLiteral(" - ")) + emulatorText;
    };
    QString title = runTitle(false);
    // Built from the first title and not renewed later, so error boxes do not carry the "Custom
    // Settings" wording.
    const QString errorCaption = QStringLiteral("Error: ") + title;

    // Entry 0 is unused, so the index equals the AlterMAME number. Entries not prepared below stay
    // all false, which later code reads as neither running nor armed.
    std::array<AlterMameState, 3> am{};
    // An explicit choice of one AlterMAME leaves the other unprepared. A run with alternativeBuild
    // 1 therefore has no retry at all: entry 1 is the running build and entry 2 stays false.
    if (alter == -1 || alter == 1)
        am[1] = PrepareAlterMAME(1, game, alter, emulators, settings);
    if (alter == -1 || alter == 2)
        am[2] = PrepareAlterMAME(2, game, alter, emulators, settings);

    // Captures result by reference, so the returned copy holds whatever has been recorded up to
    // the moment of the call.
    const auto finish = [&]() {
        host.FinishRunGame();
        return result;
    };
    // For the stops that come before the command is built; the game header and info lines used by
    // the later boxes are not set up yet.
    const auto errorBox = [&](const QString &text, const QString &caption, const QString &boxTitle, int icon) {
        ArcadeMessage m;
        m.caption = caption;
        m.title = boxTitle;
        m.iconKind = icon;
        m.runs.append({text});
        host.ShowMessage(m);
    };

    // The executable that runs.
    const QString &mainFile = system >= 1 && system <= 8 ? emulators.file[size_t(system)] : QString();
    // A system number outside 1 to 8 has no entry to read and leaves mainFile empty, which the box
    // words as "blank" rather than "not found".
    if (alter == -1) {
        if (!IsExistingFile(mainFile)) {
            errorBox(QStringLiteral("    Cannot execute because the emulator file is ")
                         + (mainFile.isEmpty() ? QStringLiteral("blank") : QStringLiteral("not found"))
                         + QStringLiteral(". Please go to Arcade Emulator Setup screen and make sure the selected emulator exists."),
                     errorCaption, emulatorText, 1);
            return finish();
        }
    } else if (alter == 1 || alter == 2) {
        if (!am[size_t(alter)].runsWith) {
            errorBox(QStringLiteral("    Cannot execute because the emulator file is ")
                         + (emulators.alterFile[size_t(alter)].isEmpty() ? QStringLiteral("blank") : QStringLiteral("not found"))
                         + QStringLiteral(". Please go to Arcade Emulator Setup screen and make sure the selected AlterMAME exists."),
                     errorCaption, emulatorText, 1);
            return finish();
        }
    }
    // Worded as a notice, with the plain title and the info icon, because nothing has failed: the
    // set is simply not a game.
    if (system == ArcadeSystemDemul && !console && IsBiosIconType(game.iconType)) {
        errorBox(QStringLiteral("This is a BIOS set and Demul does not run BIOS sets, only games. Aborting..."), title,
                 game.title, 0);
        return finish();
    }
    if (!console && !host.GamesListExists(system, game.softwareList)) {
        errorBox(game.IsSoftwareListGame()
                     ? QStringLiteral("    The games list of the software list ") + game.softwareListTitle + QStringLiteral(" [")
                           + game.softwareList + QStringLiteral("] is missing or incomplete. Please create the MAME software games list again. Aborting...")
                     : QStringLiteral("    The games list of ") + emulatorText
                           + QStringLiteral(" is missing or incomplete. Please create the games list again. Aborting..."),
                 errorCaption, game.title, 1);
        return finish();
    }

    // At most one runsWith flag can be true, since alternativeBuild holds a single number. When
    // neither is set, the system's own emulator runs.
    const QString exe = am[1].runsWith ? emulators.alterFile[1] : am[2].runsWith ? emulators.alterFile[2] : mainFile;
    ArcadeCommandInput input;
    input.game = game;
    input.executable = exe;
    input.emulatorVersion = emulators.version[size_t(system)];
    input.arcadeFolder = request.arcadeFolder;
    input.askExtraParameters = request.askExtraParameters;
    input.alternativeBuild = am[1].runsWith || am[2].runsWith;
    ArcadeCommandBuild build = BuildArcadeCommand(input, host);
    if (build.customSettingsTitle)
        title = runTitle(true);

    // Chosen in the same order as the executable, so the version in the header belongs to the
    // build that really runs.
    const QString versionText = am[1].runsWith ? emulators.alterVersion[1]
                              : am[2].runsWith ? emulators.alterVersion[2]
                                               : emulators.version[size_t(system)];
    // Shared by the confirmation, stop and error boxes so that they name the game alike. A console
    // game returns early and gets neither version nor usage line.
    const auto fillHeader = [&](ArcadeMessage &m) {
        m.gameHeader = true;
        if (console) {
            // The media header: the medium's caption over the game's file.
            const QString media = MediaKindCaption(game.mediaKind);
            // Without a media caption the file name stands alone, which avoids an empty first
            // line.
            m.gameHeaderText = media.isEmpty() ? game.setName : media + QStringLiteral("\r\n") + game.setName;
            return;
        }
        m.gameHeaderText = host.GameNameLine(game);
        if (!versionText.isEmpty())
            m.gameHeaderText += QStringLiteral("\r\n") + versionText;
        if (!game.usage.isEmpty())
            m.gameHeaderText += QStringLiteral("\r\nusage: ") + game.usage;
    };
    const auto gamesListLine = [&](MessageBuilder &b) {
        if (console)
            b.InfoLine(host.ConsoleKindName(game.consoleSystem) + QStringLiteral(" Games List   "), host.ConsoleSystemName(game.consoleSystem));
        else
            b.InfoLine(QStringLiteral("Games list   "), host.GamesListVersion(system));
    };
    // newLine sets the line apart when it follows other text; pass false where it takes the place
    // of the ordinary emulator line.
    const auto alterLine = [&](MessageBuilder &b, int n, bool newLine) {
        if (newLine)
            b.Text(QStringLiteral("\r\n"));
        b.InfoLine(n == 1 ? QStringLiteral("AlterMAME Emulator   ") : QStringLiteral("AlterMAME 2 Emulator  "),
                   emulators.alterVersion[size_t(n)]);
    };

    // A software-list game whose machine is not available cannot run: the user learns which
    // machine it needs and may choose another one that runs the list.
    for (;;) {
        // Leaves at once when the build already stopped for another reason, which the switch below
        // reports, or when there is no machine to check.
        if (build.stop != ArcadeCommandStop::None || !game.IsSoftwareListGame() || build.machine.isEmpty())
            break;
        int availability = 0;
        const QString machineTitle = host.MachineTitle(system, build.machine, &availability);
        // Only 2, "Not Available", is fatal. A machine with availability 1 passes and gets a
        // warning in the confirmation box instead.
        if (availability != 2)
            break;
        int available = 0;
        const int machines = host.SoftwareListMachineCount(system, game.softwareList, &available);
        const bool fromPanel = !host.SidePanelMachine().isEmpty();
        // A choice is offered only if it can help. With 5 machines, 2 of them available and an
        // empty side panel it is; with 5 and 0 available, or a machine set in the panel, it is
        // not.
        const bool offerChooser = machines > 1 && available > 0 && !fromPanel;
        ArcadeMessage m;
        m.caption = errorCaption;
        m.title = game.title;
        m.iconKind = 1;
        m.headerKind = game.availability;
        fillHeader(m);
        MessageBuilder b(m, settings);
        gamesListLine(b);
        b.InfoLine(QStringLiteral("Software List   "), game.softwareListTitle + QStringLiteral(" [") + game.softwareList + QLatin1Char(']'));
        b.Text(QStringLiteral("\r\n    This software list game runs on the machine "));
        b.Text(machineTitle.isEmpty() ? build.machine : machineTitle, 4);
        b.Text(QStringLiteral(" (") + build.machine + QStringLiteral("), which is "));
        b.Text(QStringLiteral("Not Available"), 3, 1);
        b.Text(QStringLiteral(": its ROMs were not found, so MAME cannot run the game."));
        // What makes every other choice futile is said first: then no choice is offered.
        if (machines <= 1)
            b.Text(QStringLiteral("\r\n\r\n    It is the only machine that runs this software list. Add its ROMs to a ROMs folder and "
                                  "scan the games again to run the game."));
        else if (available <= 0)
            b.Text(QStringLiteral("\r\n\r\n    None of the ") + QString::number(machines)
                   + QStringLiteral(" machines that run this software list is available. Add the ROMs of one of them to a "
                                    "ROMs folder and scan the games again to run the game."));
        else if (fromPanel)
            b.Text(QStringLiteral("\r\n\r\n    The machine is the one chosen in the machines side panel: choose another machine there."));
        else
            b.Text(QStringLiteral("\r\n\r\n    ") + QString::number(machines) + QStringLiteral(" machines run this software list, ")
                   + QString::number(available) + (available == 1 ? QStringLiteral(" of them is available.") : QStringLiteral(" of them are available."))
                   + QStringLiteral(" Would you like to choose another machine now?"));
        m.yesNo = offerChooser;
        // Both tests are needed: the single Close button also returns 6, so without the second one
        // a box that offers nothing would open the chooser.
        if (host.ShowMessage(m) != 6 || !offerChooser)
            return finish();
        const QString chosen = host.ChooseSoftwareListMachine(game);
        // Taking the same machine again would only bring back the same box, so it ends the run
        // just as an empty choice does.
        if (chosen.isEmpty() || chosen == build.machine)
            return finish();
        // The input is not changed here, so the new choice reaches the builder through the host.
        // The loop then starts over and checks the chosen machine too.
        build = BuildArcadeCommand(input, host);
    }

    // Past this switch the command is complete: each stop reason ends the run inside its case.
    switch (build.stop) {
    case ArcadeCommandStop::None:
        break;
    // No box is shown for this reason; the run just ends.
    case ArcadeCommandStop::Silent:
        return finish();
    case ArcadeCommandStop::ConsoleGameFileMissing: {
        ArcadeMessage m;
        m.caption = errorCaption;
        m.title = game.title;
        m.iconKind = 1;
        fillHeader(m);
        MessageBuilder b(m, settings);
        gamesListLine(b);
        b.InfoLine(QStringLiteral("Emulator   "), emulators.version[ArcadeSystemMame]);
        b.Text(QStringLiteral("\r\n    Game file "));
        b.Text(game.setName, 3);
        QString tail = QStringLiteral(" was not found!");
        // The hint about the folders is added only when the host knows of none for this medium,
        // since that alone would explain the missing file.
        if (!host.HasGameFoldersForMedia(game.consoleSystem, game.mediaKind))
            tail += QStringLiteral(" Games folders are empty or not selected.");
        b.Text(tail + QStringLiteral(" Aborting..."));
        host.ShowMessage(m);
        return finish();
    }
    case ArcadeCommandStop::SupermodelRomMissing: {
        ArcadeMessage m;
        m.caption = errorCaption;
        m.title = game.title;
        m.iconKind = 0;
        fillHeader(m);
        MessageBuilder b(m, settings);
        gamesListLine(b);
        b.InfoLine(QStringLiteral("Emulator   "), versionText);
        b.Text(QStringLiteral("Cannot execute because the game file was not found. Aborting..."));
        host.ShowMessage(m);
        return finish();
    }
    // The command is held back because MAME would reject it. The box names the machine, the switch
    // and the media the machine does take, so the user can pick a fitting one.
    case ArcadeCommandStop::MediumNotOnMachine: {
        ArcadeMessage m;
        m.caption = errorCaption;
        m.title = game.title;
        m.iconKind = 1;
        fillHeader(m);
        MessageBuilder b(m, settings);
        gamesListLine(b);
        b.InfoLine(QStringLiteral("Emulator   "), versionText);
        b.Text(QStringLiteral("\r\n    The machine "));
        b.Text(build.machine, 3);
        b.Text(QStringLiteral(" has no medium for the switch "));
        b.Text(build.missingMedium, 3);
        b.Text(QStringLiteral(": MAME would refuse the command. "));
        b.Text(build.machineMedia.isEmpty() ? QStringLiteral("The machine takes no media.")
                                            : QStringLiteral("Its media are ") + build.machineMedia.join(QStringLiteral(", ")) + QLatin1Char('.'));
        b.Text(QStringLiteral(" Choose another machine for the game. Aborting..."));
        host.ShowMessage(m);
        return finish();
    }
    case ArcadeCommandStop::ZincBiosSet:
    case ArcadeCommandStop::ZincInvalidIndex: {
        // The two ZiNc stops share a box but not its tone: a BIOS set is a notice with the normal
        // title, an index of -1 an error.
        const bool bios = build.stop == ArcadeCommandStop::ZincBiosSet;
        ArcadeMessage m;
        m.caption = bios ? title : errorCaption;
        m.title = game.title;
        m.iconKind = bios ? 0 : 1;
        fillHeader(m);
        m.runs.append({bios ? QStringLiteral("This is a BIOS set and ZiNc does not run BIOS sets, only games. Aborting...")
                            : QStringLiteral("Invalid ZiNc game index (-1). Please create games list again. Aborting...")});
        host.ShowMessage(m);
        return finish();
    }
    }

    const ArcadeCommand command = FinalizeCommandLine(build.command, game);
    // The alternative builds get the same arguments as the main command. The working folder has to
    // change together with the program, otherwise the build would start in the other emulator's
    // folder.
    const auto withProgram = [&](const QString &program) {
        ArcadeCommand c = command;
        c.program = program;
        c.workingFolder = FolderOf(program);
        return c;
    };
    int machineAvailability = 0;
    const QString machineTitle = build.machine.isEmpty() ? QString() : host.MachineTitle(system, build.machine, &machineAvailability);
    // Falls back to the machine's short name when the games list has no title for it, so the texts
    // below do not show a gap.
    const QString machineText = machineTitle.isEmpty() ? build.machine : machineTitle;

    // A blank Demul system name opens the box even with confirmation turned off, because that run
    // must be stopped and explained.
    if (settings.confirmRun || build.demulSystemNameBlank) {
        ArcadeMessage m;
        m.offerDontShowAgain = true;
        fillHeader(m);
        // Several games run at once here, so the header names the multi-slot machine in place of
        // the single game.
        if (build.multiSlot) {
            m.gameHeaderText = build.multiSlotMachine;
            if (!versionText.isEmpty())
                m.gameHeaderText += QStringLiteral("\r\n") + versionText;
        }
        m.executeAbort = true;
        MessageBuilder b(m, settings);
        gamesListLine(b);
        if (am[1].runsWith)
            alterLine(b, 1, false);
        else if (am[2].runsWith)
            alterLine(b, 2, false);
        else
            b.InfoLine(QStringLiteral("Emulator   "), emulators.version[size_t(system)]);
        if (build.multiSlot) {
            if (!machineTitle.isEmpty()) {
                b.Text(QStringLiteral("\r\n"));
                b.InfoLine(QStringLiteral("Multi-slot Machine   "), machineTitle + QStringLiteral("\r\n"));
            }
            for (int i = 0; i < build.multiSlotTitles.size(); ++i) {
                // Slot numbers start at 1 and are padded to two digits: index 0 is shown as "01",
                // index 11 as "12".
                b.Text(QStringLiteral("%1 ").arg(i + 1, 2, 10, QLatin1Char('0')), 5);
                b.Text(build.multiSlotTitles.at(i) + QStringLiteral("\r\n"), 2);
            }
        }
        if (console) {
            b.InfoLine(QStringLiteral("MAME Machine   "), machineText);
        } else if (game.IsSoftwareListGame()) {
            b.InfoLine(QStringLiteral("Machine   "), machineText);
            b.InfoLine(QStringLiteral("Software List   "), game.softwareListTitle);
        }
        if (build.demulSystemNameBlank) {
            b.Text(QStringLiteral("\r\n    The system name is blank, Demul cannot run games without it. If this is a playable game, "
                                  "please post a message in the forum or contact by e-mail.\r\n\r\n"
                                  "Forum: the issue tracker of this program\r\nE-mail: see the program's documents"));
        } else {
            b.CommandLine(CommandDisplayText(command), true);
        }
        // Announces the retry under the same flags that start it further down. A change to one
        // condition must be made in the other, or the box promises a run that does not come.
        if (am[1].retryArmed && !am[1].runsWith) {
            alterLine(b, 1, true);
            b.Text(QStringLiteral("Will be used if it fails to load with MAME\r\n"));
            b.CommandLine(CommandDisplayText(withProgram(emulators.alterFile[1])), false);
        }
        if (am[2].retryArmed && !am[2].runsWith) {
            alterLine(b, 2, true);
            b.Text(QStringLiteral("Will be used if it fails to load with AlterMAME\r\n"));
            b.CommandLine(CommandDisplayText(withProgram(emulators.alterFile[2])), false);
        }
        if (build.multiSlot) {
            // each slot's game carries its own state in the slots window
        } else if (!console && game.availability > 0)
            b.MissingRomsWarning(game.setName, true);
        else if (system == ArcadeSystemZinc && build.zincRomMissing)
            b.Warning(QStringLiteral("\r\nWARNING: Zip file was not found. \"") + game.setName
                      + QStringLiteral("\" cannot be run!\r\nZiNc might return \"Error 1: Incorrect Function\" message.\r\n"));
        // The empty line in front is wanted only when no game warning was printed above. A game
        // with availability 1 already has one, so the machine's warning follows directly; with
        // availability 0 it brings its own break.
        if (!build.multiSlot && !machineTitle.isEmpty() && machineAvailability > 0)
            b.MissingRomsWarning(build.machine, console || game.availability == 0);
        // Turns the prepared confirmation into a one-button error: the execute and
        // don't-show-again options are taken back, and the run ends whatever the user presses.
        if (build.demulSystemNameBlank) {
            m.caption = errorCaption;
            m.title = game.title;
            m.iconKind = 1;
            m.executeAbort = false;
            m.offerDontShowAgain = false;
            host.ShowMessage(m);
            return finish();
        }
        m.caption = title;
        m.title = build.multiSlot ? MultiSlotRunTitle(build.multiSlotMachine) : game.title;
        m.headerKind = game.availability;
        m.iconKind = build.multiSlot ? 5 : -1;
        m.defaultButton = 0;
        m.yesNo = true;
        // Only 7, No or Abort, stops the run; any other answer goes on to start it.
        if (host.ShowMessage(m) == 7)
            return finish();
    }

    // The run, retried with the alternative builds when they are armed. A program that could not
    // be started counts as a failure, never as a play; any exit code but 0 is a failure (MAME's 1
    // included: ignoring it is the console launchers' preference).
    const auto failed = [](int code) { return code != 0; };
    // Called once for the whole series, not per attempt, and matched by AfterGameRun after the
    // last retry. No return may be put between the two.
    host.BeforeGameRun();
    // One clock spans the main run and its retries, so the time given to RecordPlay includes the
    // attempts that failed.
    QElapsedTimer clock;
    clock.start();
    // The signal of each crashed run: the main run's, then the retries' (index 1, 2).
    std::array<int, 3> crashSignal{};
    // Every start goes through here, which keeps runs and exitCodes the same length, with each
    // code at the index of its command.
    const auto run = [&](const ArcadeCommand &c, int which) {
        const int code = host.RunGameProcess(c, system);
        result.runs.append(c);
        result.exitCodes.append(code);
        // A crash counts as having run; only a process that never started leaves the flag as it
        // was.
        if (code != ArcadeRunStartFailed)
            result.ran = true;
        // Has to be read straight after the run, because the host knows just the last crash and a
        // retry could replace it.
        crashSignal[size_t(which)] = code == ArcadeRunCrashed ? host.LastCrashSignal() : 0;
        return code;
    };
    const int mainCode = run(command, 0);
    std::array<bool, 3> retried{};
    std::array<int, 3> retryCode{};
    if (failed(mainCode)) {
        // AlterMAME 1 goes first, and AlterMAME 2 follows only if that fails as well. If the main
        // run gives 5 and AlterMAME 1 gives 0, AlterMAME 2 is not started.
        if (!am[1].runsWith && am[1].retryArmed) {
            retried[1] = true;
            retryCode[1] = run(withProgram(emulators.alterFile[1]), 1);
            if (failed(retryCode[1]) && !am[2].runsWith && am[2].retryArmed) {
                retried[2] = true;
                retryCode[2] = run(withProgram(emulators.alterFile[2]), 2);
            }
        } else if (!am[2].runsWith && am[2].retryArmed) {
            // Without an armed AlterMAME 1, AlterMAME 2 is tried directly after the main run.
            retried[2] = true;
            retryCode[2] = run(withProgram(emulators.alterFile[2]), 2);
        }
    }
    host.AfterGameRun();
    // Only a run that one of the builds finished well is a play; a run that ends in the error
    // report below is not.
    const bool playedWell = !failed(mainCode) || (retried[1] && !failed(retryCode[1]))
                            || (retried[2] && !failed(retryCode[2]));
    if (result.ran && playedWell) {
        host.RecordPlay(game, quint64(clock.elapsed()));
        result.playRecorded = true;
    }
    // Remains the first run's code even if a retry went well: a caller can see exitCode 5 together
    // with playRecorded true.
    result.exitCode = mainCode;

    // Looks at the main run alone. A good retry does not return here, so the user still learns
    // that the main emulator failed and which build took over.
    if (!failed(mainCode)) {
        if (!console)
            host.RefreshGameImages();
        return finish();
    }
    // A start failure alone was reported by the process runner already.
    if (mainCode == ArcadeRunStartFailed && !retried[1] && !retried[2])
        return finish();

    ArcadeMessage m;
    fillHeader(m);
    MessageBuilder b(m, settings);
    gamesListLine(b);
    if (am[1].runsWith && !am[1].retryArmed)
        alterLine(b, 1, false);
    else if (am[2].runsWith && !am[2].retryArmed)
        alterLine(b, 2, false);
    else
        b.InfoLine(QStringLiteral("Emulator   "), emulators.version[size_t(system)]);
    if (console)
        b.InfoLine(QStringLiteral("MAME Machine   "), machineText + QStringLiteral(" ") + host.ConsoleSystemName(game.consoleSystem));
    else if (game.IsSoftwareListGame())
        b.InfoLine(QStringLiteral("Machine   "), game.softwareListTitle);
    // For a console game the missing files belong to the machine, so that is named as the cause
    // and the game as what cannot run.
    const auto missingFiles = [&]() {
        if (console)
            b.Warning(QStringLiteral("\r\nRequired \"") + build.machine + QStringLiteral("\" machine files are missing, \"")
                      + game.setName + QStringLiteral("\" cannot be run.\r\n"));
        else
            b.Warning(QStringLiteral("\r\nRequired files are missing, \"") + game.setName + QStringLiteral("\" cannot be run.\r\n"));
    };
    // A crash has no exit code to show, only the signal.
    const auto errorLine = [&](int code, int which) {
        // Code 2 on a MAME-like system reads "Error 2: Missing files."; the part up to the number
        // is bold, and the full stop is added because ExitCodeText returns none.
        b.Text(code == ArcadeRunCrashed ? QStringLiteral("\r\nError") : QStringLiteral("\r\nError ") + QString::number(code), 9, 1);
        b.Text(QStringLiteral(": ") + ExitCodeText(code, system, crashSignal[size_t(which)]) + QLatin1Char('.'));
    };
    errorLine(mainCode, 0);
    if (mainCode == 2) {
        b.Text(QStringLiteral("\r\n"));
        missingFiles();
    }
    if (system == ArcadeSystemZinc && mainCode == 1)
        b.Text(QStringLiteral("\r\n\r\n    Make sure all sets required by this game are on the same folder and that you have the "
                              "\"d3d-ogl12.zip\" plugin installed. Zorvane supports multiple ROMs folders in case you like to "
                              "separate your games by system, but ZiNc emulator can only load a game if all sets are located "
                              "on the same place (bios set + game set + clone set)."));
    // Remembered for the spacing of the closing question, which would otherwise stand right under
    // the success line.
    bool retrySucceeded = false;
    // Reports the builds in the order they were tried and skips those that were not started.
    for (int n = 1; n <= 2; ++n) {
        if (!retried[size_t(n)])
            continue;
        alterLine(b, n, true);
        const int c = retryCode[size_t(n)];
        if (failed(c)) {
            errorLine(c, n);
            if (c == 1 || c == 5)
                b.Text(QStringLiteral("\r\n"));
            else if (c == 2) {
                b.Text(QStringLiteral("\r\n"));
                missingFiles();
            }
        } else {
            retrySucceeded = true;
            b.Text(QStringLiteral("\r\nSuccess ") + QString::number(mainCode) + QStringLiteral(" :") + ExitCodeText(0, system)
                   + QLatin1Char('.'));
        }
    }
    m.title = game.title;
    // Missing files are the one failure with a follow-up: the user is asked whether to open the
    // ROM details, also when a retry succeeded. Other codes get a box with a single button.
    if (mainCode == 2) {
        if (retrySucceeded)
            b.Text(QStringLiteral("\r\n"));
        if (game.IsSoftwareListGame() || console) {
            b.Text(QStringLiteral("\r\nCheck for missing ROMs/CHDs and make sure the machine "));
            b.Text(machineText, 4);
            b.Text(QStringLiteral(" (") + build.machine + QStringLiteral(") doesn't have missing ROMs/CHDs. Would you like to view ROMs/CHDs details now ?"));
        } else {
            b.Text(QStringLiteral("\r\nCheck for missing ROMs/CHDs. Would you like to view ROMs/CHDs details now ?"));
        }
        m.caption = errorCaption;
        m.headerKind = game.availability;
        m.iconKind = 1;
        m.yesNo = true;
        m.defaultButton = 0;
        // 6 is Yes. The details open before finish() hands control back to the games list.
        if (host.ShowMessage(m) == 6)
            host.ShowGameDetails();
    } else {
        m.caption = title;
        m.iconKind = 1;
        host.ShowMessage(m);
    }
    return finish();
}
