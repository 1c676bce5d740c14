/*
 * Builds the command that starts a game in its emulator. BuildArcadeCommand picks a branch by item
 * kind, software list and system, collects the arguments in the order the emulator reads them, and
 * turns to the services object for lookups and for questions to the user. Custom parameter files
 * can add arguments or name the machine, and media switches are translated to the names of the
 * machine that will run. A launch that cannot go on returns early with a stop reason, so a caller
 * must look at the stop field before using the command. FinalizeCommandLine and CommandDisplayText
 * work on a command that is already built.
 */
#include "arcade/ArcadeCommandLine.h"

#include "catalogue/GameRecord.h"
#include "core/ArcadeSystems.h"
#include "core/EmulatorProbe.h"
#include "core/FileServices.h"
#include "core/LinkRuleOperations.h"
#include "core/SafeName.h"
#include "core/TextLines.h"
#include "core/CommandLine.h"
#include "core/TextCodec.h"
#include "arcade/DaphneSettings.h"

#include <QFileInfo>

#include <optional>

namespace {

QString BaseNameOf(const QString &fileName)
{
    return RemoveFileExtW(QFileInfo(fileName).fileName());
}

// The stem of MAME's media switch for a console media kind.
QString MediaSwitchStem(int mediaKind)
{
    // The empty first entry lets kinds 1 to 6 index the table directly. The stem has no slot
    // number; the caller adds the "1", so kind 1 ends up as "-cart1".
    static const char *ids[] = {"", "cart", "disc", "flop", "cass", "hard", "quick"};
    return mediaKind >= 1 && mediaKind <= 6 ? QLatin1String(ids[mediaKind]) : QString();
}

const QString GamePlaceholder = QStringLiteral("<game>");

bool HoldsGamePlaceholder(const QStringList &args)
{
    for (const QString &a : args)
        if (a.contains(GamePlaceholder, Qt::CaseInsensitive))
            return true;
    return false;
}

// Puts the set name where the parameters hold "<game>", inside that argument; without one the
// set name follows the other arguments.
void InsertGameName(QStringList &args, bool withCustomParameters, const QString &setName)
{
    if (withCustomParameters && HoldsGamePlaceholder(args)) {
        for (QString &a : args)
            a.replace(GamePlaceholder, setName, Qt::CaseInsensitive);
    } else {
        args << setName;
    }
}

// The value of the name in one of the program's own files; none when the file cannot be read (or
// may not be: another user's file where others may write counts as absent).
std::optional<QString> ReadNameValue(const QString &file, const QString &name)
{
    // Three results are kept apart: nullopt for a file that gave no data, an empty string for a
    // file without the name, and the value otherwise. ReadCustomParameters goes on to its next
    // file only for the first of them.
    const OwnFileContent content = ReadOwnFile(file);
    if (!content.Data)
        return std::nullopt;
    const QString text = DecodeText(*content.Data);
    for (const QString &line : SplitTextLines(text)) {
        const int eq = int(line.indexOf(QLatin1Char('=')));
        // The name must fill the whole text before the first "=", apart from case; blanks around
        // it are not trimmed. Later "=" signs stay in the value, and the first matching line wins.
        if (eq > 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

// A file of the program's own that is there and may be handed to an emulator: another user's file
// where others may write is not, nor one that another user could swap before the emulator opens it.
bool IsOwnFileThere(const QString &path)
{
    return QFileInfo(path).isFile() && ReachableForReading(path) && StableForHandingOn(path);
}

} // namespace

QString CommandDisplayText(const ArcadeCommand &command)
{
    // The executable always in quotes, as the confirmation box has always shown it.
    const QString program = QLatin1Char('"') + command.program + QLatin1Char('"');
    return command.arguments.isEmpty() ? program : program + QLatin1Char(' ') + JoinArguments(command.arguments);
}

QString GetDemulRunMode(const QString &driverFile, bool oldDemul)
{
    // Several driver files share the "naomi" mode. A driver not listed here gives its own base
    // name, in its original case, so "awave.c" is "atomiswave" for an old Demul and "awave" for a
    // newer one.
    const QString driver = driverFile.toLower();
    static const char *naomi[] = {"naomigd.c", "naomi2.c", "naomi2gd.c", "spider.c"};
    for (const char *n : naomi)
        if (driver == QLatin1String(n))
            return QStringLiteral("naomi");
    if (driver == QLatin1String("awave.c") && oldDemul)
        return QStringLiteral("atomiswave");
    return BaseNameOf(driverFile);
}

bool IsOldDemul(const QString &demulVersionText)
{
    // Reads the minor version's first digit at a fixed distance from " v": in "Demul v0.57" the
    // character two places on is "0" and the one four places on is "5", below 7, so it is old.
    // With "v0.7" the digit is 7 and it is not. Text that does not fit this form counts as not
    // old.
    const int v = int(demulVersionText.indexOf(QLatin1String(" v")));
    if (v < 0 || v + 4 >= demulVersionText.size())
        return false;
    if (demulVersionText.at(v + 2) != QLatin1Char('0'))
        return false;
    const QChar minor = demulVersionText.at(v + 4);
    return minor.isDigit() && minor.digitValue() < 7;
}

CustomParameters ReadCustomParameters(const QString &folder, const ArcadeGameInfo &game, const QString &machine)
{
    CustomParameters result;
    const bool softList = game.IsSoftwareListGame();
    QString prefix;
    if (softList) {
        // The names become parts of a file path, so each one is tested before it is used. An
        // unsafe list name ends the search, as it would be the folder of nearly all the
        // candidates; an unsafe set, parent or machine name only drops its own file.
        if (!IsSafeName(game.softwareList))
            return result;
        prefix = game.softwareList + QLatin1Char('/');
    }
    // Candidates run from the most specific to the most general: the set, its parent, then for
    // software lists the whole list and the machine. The machine's file lies directly in the
    // folder, not in the list's subfolder.
    QStringList candidates;
    if (IsSafeName(game.setName))
        candidates << folder + prefix + game.setName + QStringLiteral(".txt");
    if (IsSafeName(game.parent))
        candidates << folder + prefix + game.parent + QStringLiteral(".txt");
    if (softList) {
        candidates << folder + prefix + game.softwareList + QStringLiteral(".txt");
        if (IsSafeName(machine))
            candidates << folder + machine + QStringLiteral(".txt");
    }
    for (const QString &file : candidates) {
        if (!QFileInfo(file).isFile())
            continue;
        const std::optional<QString> value = ReadNameValue(file, QStringLiteral("custom_params"));
        if (!value)
            continue;
        // The first readable file settles the matter even when its value is empty, so a set can
        // have a file with no parameters to keep its parent's from applying.
        result.found = true;
        result.text = value->trimmed();
        // A first word that is not a switch and has more text after it is the machine: "nes
        // -nothrottle" names "nes". A single word such as "nes" has no blank and stays an ordinary
        // parameter.
        const int blank = int(result.text.indexOf(QLatin1Char(' ')));
        if (!result.text.startsWith(QLatin1Char('-')) && blank > 0)
            result.machine = result.text.left(blank);
        break;
    }
    return result;
}

bool IsRaineExecutable(const QString &executable)
{
    return QFileInfo(executable).fileName().contains(QLatin1String("raine"), Qt::CaseInsensitive);
}

ArcadeCommand FinalizeCommandLine(const ArcadeCommand &command, const ArcadeGameInfo &game)
{
    // Works on a copy, so the caller's command keeps its arguments. For Raine the whole argument
    // list is replaced, not extended, because the list was built with MAME's switches.
    ArcadeCommand out = command;
    // The test looks at the executable's own name: a folder or a ROM path holding "raine" (say,
    // "/home/lorraine") must not strip the user's options.
    if (game.itemKind == 0 && game.arcadeSystem == ArcadeSystemMame && game.softwareList.isEmpty()
        && !IsBatchFile(command.program) && IsRaineExecutable(command.program))
        out.arguments = {QStringLiteral("-nogui"), game.setName};
    return out;
}

namespace {

// Media switches are the machine's own: a switch the command would give becomes the one the
// machine's media list names for that medium. False (with `missing` set) when the machine has no
// such medium; a machine whose media are not known keeps the switch as it is.
class MediaSwitches {
public:
    // The media list is fetched once, here, so the object must be made only after the machine is
    // settled, and a change of machine needs a new object.
    MediaSwitches(ArcadeCommandServices &services, int system, const QString &machine)
        : media_(services.MachineMedia(system, machine))
    {
    }
    // Rewrites the switch in place. Empty text and words without a leading "-" pass unchanged,
    // which lets callers hand over an optional switch without testing it first.
    bool Resolve(QString &switchText)
    {
        if (!media_ || !switchText.startsWith(QLatin1Char('-')))
            return true;
        const QString brief = ResolveMediaSwitch(*media_, switchText);
        if (brief.isEmpty()) {
            missing_ = switchText;
            return false;
        }
        switchText = QLatin1Char('-') + brief;
        return true;
    }
    // Every switch of the list (arguments that follow a switch are values, left alone).
    bool ResolveAll(QStringList &args, qsizetype from)
    {
        // Callers pass a start of 1 to leave the leading argument out of the check. When a switch
        // fails, the ones before it are already rewritten, so the list must then be dropped, as
        // the callers do by stopping.
        for (qsizetype i = from; i < args.size(); ++i)
            if (args[i].startsWith(QLatin1Char('-')) && !Resolve(args[i]))
                return false;
        return true;
    }
    void Report(ArcadeCommandBuild &build) const
    {
        // Gives the caller what it needs to explain the stop: the switch that was refused and the
        // switches the machine does offer, by short name where there is one and by full name
        // otherwise.
        build.missingMedium = missing_;
        build.machineMedia.clear();
        if (media_)
            for (const MachineMediaInstance &m : *media_)
                build.machineMedia << QLatin1Char('-') + (m.Brief.isEmpty() ? m.Name : m.Brief);
    }

private:
    std::optional<MachineMediaList> media_;
    QString missing_;
};

} // namespace

ArcadeCommandBuild BuildArcadeCommand(const ArcadeCommandInput &input, ArcadeCommandServices &services)
{
    ArcadeCommandBuild build;
    const ArcadeGameInfo &game = input.game;
    ArcadeCommand &cmd = build.command;
    cmd.program = input.executable;
    cmd.workingFolder = FolderOf(input.executable);
    QStringList &args = cmd.arguments;
    const int system = game.arcadeSystem;
    const QString customParamsFolder = input.arcadeFolder + QStringLiteral("custom_params/mame/");
    // Returns the build as filled so far along with the reason, so fields such as the machine and
    // the missing medium must be set before the call.
    const auto stop = [&](ArcadeCommandStop why) {
        build.stop = why;
        return build;
    };

    if (game.itemKind == 1) {
        // A console or computer item runs with MAME: machine, media switch, game file.
        const QString file = services.FindConsoleGameFile(game);
        if (file.isEmpty())
            return stop(ArcadeCommandStop::ConsoleGameFileMissing);
        // The stored machine comes first and the user's choice is sought only without one. If that
        // gives none either, the launch ends with the Silent reason.
        QString machine = services.StoredConsoleMachine(game.consoleSystem, game.mediaKind);
        if (machine.isEmpty())
            machine = services.ChooseConsoleMachine(game);
        if (machine.isEmpty())
            return stop(ArcadeCommandStop::Silent);
        build.machine = machine;
        MediaSwitches switches(services, system, machine);
        QString medium = QLatin1Char('-') + MediaSwitchStem(game.mediaKind) + QLatin1Char('1');
        if (!switches.Resolve(medium)) {
            switches.Report(build);
            return stop(ArcadeCommandStop::MediumNotOnMachine);
        }
        args << machine << medium << file;
    } else if (IsMameLikeArcadeSystem(system) && !game.softwareList.isEmpty()) {
        // A software-list game: find the machine that runs it.
        QString machine = services.SidePanelMachine();
        // The machine is sought in the side panel, then in the stored choice, then in the custom
        // parameters, and last through the user. The parameters are read in between because the
        // machine found so far names one of their candidate files.
        if (machine.isEmpty())
            machine = services.StoredSoftwareListMachine(system, game.softwareList);
        const CustomParameters custom = system == ArcadeSystemMame ? ReadCustomParameters(customParamsFolder, game, machine)
                                                             : CustomParameters();
        const bool withCustom = !custom.text.isEmpty();
        if (machine.isEmpty())
            machine = custom.machine;
        if (machine.isEmpty())
            machine = services.ChooseSoftwareListMachine(game);
        if (machine.isEmpty())
            return stop(ArcadeCommandStop::Silent);
        if (withCustom) {
            // A machine named in the parameters overrides the one found above. It is already the
            // first word of the split text, so it is not added again; parameters without one get
            // the machine put in front.
            if (!custom.machine.isEmpty()) {
                args << SplitCommandLine(custom.text);
                machine = custom.machine;
            } else {
                args << machine << SplitCommandLine(custom.text);
            }
        } else {
            args << machine;
        }
        build.machine = machine;
        // Comes after the override, since media names must be those of the machine that really
        // runs. Only the list's required switches and the game's own medium are translated; custom
        // parameters stay as the user wrote them.
        MediaSwitches switches(services, system, machine);
        QStringList required = SplitCommandLine(services.SoftwareListMediaSwitch(system, game.setName, game.softwareList));
        QString mediaSwitch = game.media.isEmpty() ? QString() : QLatin1Char('-') + game.media;
        if (!switches.ResolveAll(required, 0) || !switches.Resolve(mediaSwitch)) {
            switches.Report(build);
            return stop(ArcadeCommandStop::MediumNotOnMachine);
        }
        const QString media = mediaSwitch.mid(1);   // the machine's own name of the medium
        args << required;
        if (withCustom) {
            // Without "<game>" the set name goes last and belongs to the switch before it, so that
            // switch must be the game's medium. For "cart1" the stem is "cart": if the last switch
            // is "-cart" or "-cart2" the user has already given it, otherwise "-cart1" is added.
            // With "<game>" the parameters place the game themselves and no medium is added.
            if (!HoldsGamePlaceholder(args) && !media.isEmpty()) {
                QString stem = media;
                if (!stem.isEmpty() && stem.back() >= QLatin1Char('1') && stem.back() <= QLatin1Char('9'))
                    stem.chop(1);
                const QString wanted = QLatin1Char('-') + stem;
                QString lastSwitch;
                for (const QString &a : args)
                    if (a.startsWith(QLatin1Char('-')))
                        lastSwitch = a;
                if (lastSwitch.isEmpty() || lastSwitch.left(wanted.size()).compare(wanted, Qt::CaseInsensitive) != 0)
                    args << QLatin1Char('-') + media;
            }
            InsertGameName(args, true, game.setName);
        } else {
            if (!media.isEmpty())
                args << QLatin1Char('-') + media;
            args << game.setName;
        }
    } else if (system == ArcadeSystemDice && game.setName == QLatin1String("attack2")) {
        args << QStringLiteral("attack");
    } else if (system != ArcadeSystemSupermodel && system != ArcadeSystemDemul && system != ArcadeSystemZinc) {
        // Several selected games of a multi-slot machine run together in its slots.
        if (IsMameLikeArcadeSystem(system)) {
            // The slot machine is the driver's base name, except that Neo Geo games are brought
            // together under "neogeo" by their BIOS, whatever their driver file is called.
            QString machine = BaseNameOf(game.driver);
            if (game.bios.compare(QLatin1String("neogeo"), Qt::CaseInsensitive) == 0
                || machine.compare(QLatin1String("neopcb"), Qt::CaseInsensitive) == 0)
                machine = QStringLiteral("neogeo");
            const MultiSlotChoice slots = services.SelectMultiSlotGames(system, machine);
            if (slots.aborted)
                return stop(ArcadeCommandStop::Silent);
            if (slots.used) {
                // The slot switches are the machine's own cartridge slots.
                QStringList slotArgs = slots.arguments;
                // The first slot argument is left out of the check, and the slots are those of the
                // machine that the selection returned. That machine goes into the machine field,
                // while multiSlotMachine keeps the name the games were selected under.
                MediaSwitches switches(services, system, slots.machine);
                if (!switches.ResolveAll(slotArgs, 1)) {
                    build.machine = slots.machine;
                    switches.Report(build);
                    return stop(ArcadeCommandStop::MediumNotOnMachine);
                }
                args << slotArgs;
                build.machine = slots.machine;
                build.multiSlot = true;
                build.multiSlotMachine = machine;
                build.multiSlotTitles = slots.slotTitles;
            }
        }
        // Also reached when the slot selection was not used. Other systems, and items of another
        // kind, get empty custom parameters here and so just the set name.
        if (!build.multiSlot) {
            const CustomParameters custom = system == ArcadeSystemMame && game.itemKind == 0
                ? ReadCustomParameters(customParamsFolder, game, QString())
                : CustomParameters();
            const QStringList customArgs = SplitCommandLine(custom.text);
            // Parameters that name "<game>" get the set name there, inside their argument; MAME
            // never receives the placeholder itself.
            if (HoldsGamePlaceholder(customArgs)) {
                args << customArgs;
                InsertGameName(args, true, game.setName);
            } else {
                args << game.setName << customArgs;
            }
        }
    }

    // Extra MAME parameters, asked before the run.
    QStringList extraArguments;
    if (IsMameLikeArcadeSystem(system) && input.askExtraParameters && !input.alternativeBuild && !build.multiSlot) {
        // No value means the user gave up and ends the launch; an empty list means a run without
        // extras. The question comes after the machine is settled, since the service is told its
        // name.
        const std::optional<QStringList> extra = services.AskExtraRunParameters(system, input.executable, build.machine);
        if (!extra)
            return stop(ArcadeCommandStop::Silent);
        extraArguments = *extra;
    }

    if (game.itemKind == 0) {
        switch (system) {
        case ArcadeSystemSupermodel: {
            // The ROM is looked up before the extra parameters are asked for, so a missing one
            // stops the launch without a needless question.
            const QString zip = services.FindRomFile(game.setName, ArcadeSystemSupermodel);
            if (zip.isEmpty())
                return stop(ArcadeCommandStop::SupermodelRomMissing);
            if (input.askExtraParameters) {
                const std::optional<QStringList> extra = services.AskExtraRunParameters(system, input.executable, QString());
                if (!extra)
                    return stop(ArcadeCommandStop::Silent);
                extraArguments = *extra;
            }
            const QString folder = input.arcadeFolder + QStringLiteral("emulator_ini/supermodel_ini/");
            args << SupermodelLaunchOptions(folder, BaseNameOf(input.executable) + QStringLiteral(".ini"),
                                            game.setName, services.Display());
            build.customSettingsTitle = true;
            args << zip;
            break;
        }
        case ArcadeSystemDaphne:
            args << BuildDaphneCommandLine(input.arcadeFolder + QStringLiteral("emulator_ini/daphne_zv.ini"));
            break;
        case ArcadeSystemDemul:
            // Demul takes the game as a run mode plus a set name. Without a driver there is no
            // mode to give, so neither argument is added and a flag tells the caller; the build
            // does not stop.
            if (!game.driver.isEmpty())
                args << QStringLiteral("-run=") + GetDemulRunMode(game.driver, IsOldDemul(input.emulatorVersion))
                     << QStringLiteral("-rom=") + game.setName;
            else
                build.demulSystemNameBlank = true;
            break;
        case ArcadeSystemZinc: {
            // ZiNc starts a game by number, not by set name, so a negative number leaves nothing
            // to run. A BIOS set gets its own reason, apart from other sets without a number.
            if (game.zincNumber < 0)
                return stop(IsBiosIconType(game.iconType) ? ArcadeCommandStop::ZincBiosSet
                                                                       : ArcadeCommandStop::ZincInvalidIndex);
            args << QString::number(game.zincNumber);
            build.customSettingsTitle = true;
            const QString folder = input.arcadeFolder + QStringLiteral("emulator_ini/zinc_cfg/");
            // Settings are sought for the driver, then for the set, and last in the shared file,
            // which clears the custom settings mark set above. The test after the choice also
            // leaves the option out when the chosen file is empty or the shared one is not there.
            QString file;
            const QString driverStem = BaseNameOf(game.driver);
            if (IsSafeName(driverStem) && IsOwnFileThere(folder + driverStem + QStringLiteral(".cfg")))
                file = driverStem + QStringLiteral(".cfg");
            else if (IsSafeName(game.setName) && IsOwnFileThere(folder + game.setName + QStringLiteral(".cfg")))
                file = game.setName + QStringLiteral(".cfg");
            else {
                file = QStringLiteral("zinc_zv.cfg");
                build.customSettingsTitle = false;
            }
            if (FileExistsNotEmpty(folder + file) && IsOwnFileThere(folder + file))
                args << QStringLiteral("--use-config-file=") + folder + file;
            // A clone may have its ROMs in the parent's file, so the parent is tried second. The
            // emulator gets the folder, not the file, and a missing ROM is only flagged here,
            // unlike for Supermodel.
            QString rom = services.FindRomFile(game.setName, ArcadeSystemZinc);
            if (rom.isEmpty() && !game.parent.isEmpty())
                rom = services.FindRomFile(game.parent, ArcadeSystemZinc);
            if (!rom.isEmpty())
                args << QStringLiteral("--roms-directory=") + FolderOf(rom);
            else
                build.zincRomMissing = true;
            break;
        }
        default:
            break;
        }
    }
    args << extraArguments;
    // Saved states are kept apart by machine, list and set, snapshots by list and set only. Set
    // "smb" of list "nes" on machine "nes" gives "nes/nes/smb" and "nes/smb/%i"; MAME itself
    // replaces "%i" with a running number.
    if (game.IsSoftwareListGame())
        args << QStringLiteral("-statename") << build.machine + QLatin1Char('/') + game.softwareList + QLatin1Char('/') + game.setName
             << QStringLiteral("-snapname") << game.softwareList + QLatin1Char('/') + game.setName + QStringLiteral("/%i");
    return build;
}
