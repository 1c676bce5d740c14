/*
 * Turns lines of MAME's option files into control values of the simple editor and back again. One
 * table ties option names to controls: Apply stores a line's text in the MameOptionsState, and
 * SimpleValue makes the text again for a save. ResetSimpleState has to run before any file is
 * read, because list values are looked up in the items it sets; then comes the main option file,
 * then the custom chain over it. Reading and writing need the same SimpleMameOptions, which decide
 * whether the refresh rate travels inside the resolution. A save reloads the main option file and
 * sorts out changed lines from inherited ones in memory before it hands them to the shared save
 * routines.
 */
#include "mameopts/SimpleMameIni.h"

#include "core/DataPaths.h"
#include "core/EmulatorOptionFiles.h"
#include "core/FileServices.h"
#include "core/MameIniPath.h"
#include "core/TextCodec.h"
#include "core/MameOptionFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// The kind decides which hash of the state holds the value: Checked for Bool, Text for Folder,
// Folders for FolderList, Position for Int and Float, Index for the rest. Apply and SimpleValue
// both switch over it, so a new kind needs a case in each.
enum class SimpleKind { Bool, Folder, FolderList, Int, Float, SampleRate, Resolution, Refresh };

// One option with its aliases. `control` is the key into the state's hashes, and `format` is used
// by the Float kind alone, both to round on reading and to print on writing.
struct SimpleOption {
    const char *names;
    const char *control;
    SimpleKind kind;
    const char *format;
};

// Within an entry the first name matters: it is the one added to a file when MAME could not be
// asked. The order of the entries is the order in which a save adds missing options.
const SimpleOption Options[] = {
    {"readconfig rc", "ReadConfigFiles", SimpleKind::Bool, ""},
    {"rompath rp", "FolderROMs", SimpleKind::FolderList, ""},
    {"samplepath sp", "FolderSamples", SimpleKind::Folder, ""},
    {"artpath artwork_directory", "FolderArtworks", SimpleKind::FolderList, ""},
    {"inipath", "FolderIniFiles", SimpleKind::FolderList, ""},
    {"nvram_directory", "FolderNVRAM", SimpleKind::Folder, ""},
    {"input_directory", "FolderInputDeviceLogs", SimpleKind::Folder, ""},
    {"snapshot_directory", "FolderGameSnapshots", SimpleKind::Folder, ""},
    {"autoframeskip afs", "AutoFrameskip", SimpleKind::Bool, ""},
    {"frameskip fs", "Frameskip", SimpleKind::Int, ""},
    {"throttle", "Throttle", SimpleKind::Bool, ""},
    {"ror", "RotateRight", SimpleKind::Bool, ""},
    {"rol", "RotateLeft", SimpleKind::Bool, ""},
    {"flipx", "FlipX", SimpleKind::Bool, ""},
    {"flipy", "FlipY", SimpleKind::Bool, ""},
    {"antialias aa", "Antialias", SimpleKind::Bool, ""},
    {"beam", "VectorBeamWidth", SimpleKind::Float, "%2.2f"},
    {"flicker", "VectorFlickerEffect", SimpleKind::Float, "%3.2f"},
    {"sound", "Sound", SimpleKind::Bool, ""},
    {"samplerate sr", "SampleRate", SimpleKind::SampleRate, ""},
    {"samples", "Samples", SimpleKind::Bool, ""},
    {"volume vol", "Volume", SimpleKind::Int, ""},
    {"mouse", "Mouse", SimpleKind::Bool, ""},
    {"joystick joy", "Joystick", SimpleKind::Bool, ""},
    {"cheat c", "Cheat", SimpleKind::Bool, ""},
    {"skip_gameinfo", "SkipGameInfo", SimpleKind::Bool, ""},
    {"window w", "WindowMode", SimpleKind::Bool, ""},
    {"maximize max", "MaximizeWindow", SimpleKind::Bool, ""},
    {"keepaspect ka", "KeepAspectRatio", SimpleKind::Bool, ""},
    {"waitvsync vs", "WaitVerticalSync", SimpleKind::Bool, ""},
    {"syncrefresh srf", "SyncronizeRefreshRate", SimpleKind::Bool, ""},
    {"hwstretch hws", "HardwareStretch", SimpleKind::Bool, ""},
    {"resolution r", "Resolution", SimpleKind::Resolution, ""},
    {"refresh", "RefreshRate", SimpleKind::Refresh, ""},
    {"triplebuffer tb", "TripleBuffer", SimpleKind::Bool, ""},
    {"switchres", "SwitchResolution", SimpleKind::Bool, ""},
};

const SimpleOption *FindSimple(QByteArrayView name)
{
    // Names are compared as whole words and case-sensitively, so "r" finds the resolution and not
    // "ror" or "rol". The pointer returned goes into the static table and stays valid.
    for (const SimpleOption &o : Options)
        if (QByteArray(o.names).split(' ').contains(name.toByteArray()))
            return &o;
    return nullptr;
}

// The position here is the item index of the SampleRate list, so both must keep the same order.
// Index 3 (48000) is the fallback in reading, writing and reset, and the loops count on six
// entries.
const int SampleRates[] = {11025, 22050, 44100, 48000, 96000, 192000};

bool IsAutoWord(const QString &text) { return text.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0; }

// The text the writer stores for one option of the simple editor.
QString SimpleValue(const MameOptionsState &s, const SimpleOption &o, const SimpleMameOptions &options)
{
    // A list without a usable selection counts as "auto", so the code below never has to handle an
    // empty resolution or refresh rate.
    auto itemText = [&s](const char *control) {
        const QString text = s.ItemText(QString::fromLatin1(control));
        return text.isEmpty() ? QStringLiteral("auto") : text;
    };
    const QString control = QString::fromLatin1(o.control);
    switch (o.kind) {
    case SimpleKind::Bool: return s.Checked.value(control) ? QStringLiteral("1") : QStringLiteral("0");
    case SimpleKind::Folder: return s.Text.value(control);
    case SimpleKind::FolderList: return s.Folders.value(control).join(QLatin1Char(';'));
    case SimpleKind::Int: return QString::number(qRound(s.Position.value(control)));
    // Printing through the format fixes the number of decimals: with "%2.2f" a beam of 1.5 becomes
    // "1.50".
    case SimpleKind::Float: return QString::asprintf(o.format, s.Position.value(control));
    case SimpleKind::SampleRate: {
        const int index = s.ItemIndex(control);
        return QString::number(index >= 0 && index < 6 ? SampleRates[index] : 48000);
    }
    case SimpleKind::Resolution: {
        const QString resolution = itemText("Resolution"), refresh = itemText("RefreshRate");
        // An automatic refresh rate, or one with a line of its own, leaves the resolution alone.
        // Otherwise both go into one value: "800x600" with "75" gives "800x600@75", and "auto"
        // with "75" gives "0x0@75", which Apply splits and shows as "auto" and "75" again.
        if (options.SeparateRefreshOption || IsAutoWord(refresh))
            return resolution;
        return (IsAutoWord(resolution) ? QStringLiteral("0x0") : resolution) + QLatin1Char('@') + refresh;
    }
    case SimpleKind::Refresh: {
        const QString refresh = itemText("RefreshRate");
        // On its own line an automatic rate is written as "0"; Apply reads "0" and an empty value
        // back as "auto".
        return IsAutoWord(refresh) ? QStringLiteral("0") : refresh;
    }
    }
    return {};
}

// The names of an option of the table.
QList<QByteArray> SimpleNames(const SimpleOption &o) { return QByteArray(o.names).split(' '); }

// Whether a line of the file sets the option, under any of its names.
bool FileNamesOption(const MameOptionFile &file, const SimpleOption &o)
{
    // An alias counts as well: a file that sets "rc" is not given a second line for "readconfig".
    const QList<QByteArray> names = SimpleNames(o);
    for (int i = 0; i < file.LineCount(); ++i)
        if (const QByteArray name = MameIniLineName(file.Line(i)); !name.isEmpty() && names.contains(name))
            return true;
    return false;
}

// The name and section an option the file lacks is added under: as this MAME lists it, or, where
// it could not be asked, its first name under the section MAME keeps it in. Nothing when this MAME
// does not know it.
std::optional<std::pair<QByteArray, QByteArray>> NameAndSectionToAdd(const MameOptionsState &s, const SimpleOption &o)
{
    const QList<QByteArray> names = SimpleNames(o);
    if (s.Reported) {
        // MAME's own spelling wins over the table's first name, so an option it lists only as
        // "artwork_directory" is added under that name and not as "artpath".
        for (const MameReportedOption &reported : *s.Reported)
            if (names.contains(reported.Name))
                return std::pair{reported.Name, reported.Section};
        return std::nullopt;
    }
    // Here only the first name is looked up. An option that the section list lacks is still added,
    // with an empty heading.
    for (const MameSectionOption &option : MameOptionsInSectionOrder())
        if (option.Name == names.first())
            return std::pair{names.first(), option.Heading};
    return std::pair{names.first(), QByteArray()};
}

// A text that is not among the items selects item 0, which is "auto" in both lists that come here.
// The file's own text is then not visible in the control, but a save of the main option file keeps
// that line as long as the selection is not changed.
void SelectText(MameOptionsState &s, const QString &control, const QString &text)
{
    const int index = s.FindItem(control, text);
    s.Index.insert(control, index < 0 ? 0 : index);
}

// Stores one line's value in the hash that SimpleValue reads for the same kind. With `folders`
// false the folder options are passed over, so custom files cannot change them. A number that
// cannot be read leaves the value of an earlier line or file in place.
void Apply(MameOptionsState &s, const SimpleOption &o, const QString &value, bool folders, const SimpleMameOptions &opt)
{
    const QString control = QString::fromLatin1(o.control);
    switch (o.kind) {
    case SimpleKind::Folder:
        if (folders)
            s.Text.insert(control, value);
        return;
    case SimpleKind::FolderList:
        if (folders)
            s.Folders.insert(control, SplitRomPathText(value));
        return;
    case SimpleKind::Bool: {
        bool ok = false;
        const int n = value.toInt(&ok);
        if (ok)   // a value that is no number is passed over
            s.Checked.insert(control, (n & 0xFF) != 0);
        return;
    }
    case SimpleKind::Int: {
        bool ok = false;
        const int n = value.toInt(&ok);
        if (ok)
            s.Position.insert(control, n);
        return;
    }
    case SimpleKind::Float: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (ok && std::isfinite(d))
            s.Position.insert(control, QString::asprintf(o.format, d).toDouble());
        return;
    }
    case SimpleKind::SampleRate: {
        // A rate outside the table selects 48000 and does not keep the earlier selection, unlike
        // the numeric kinds above.
        int index = 3;
        for (int i = 0; i < 6; ++i)
            if (value == QString::number(SampleRates[i]))
                index = i;
        s.Index.insert(control, index);
        return;
    }
    case SimpleKind::Resolution: {
        QString resolution = value, refresh;
        // A plain "auto" stands for both parts. Otherwise "640x480@75" splits into "640x480" and
        // "75", and a value without "@" leaves `refresh` empty, which becomes "auto" further down.
        if (IsAutoWord(value)) {
            resolution = QStringLiteral("auto");
            refresh = QStringLiteral("auto");
        } else if (!opt.SeparateRefreshOption) {
            const int at = value.indexOf(QLatin1Char('@'));
            resolution = at < 0 ? value : value.left(at);
            refresh = at < 0 ? QString() : value.mid(at + 1);
        }
        // "0x0" means no fixed resolution, as in "0x0@75", so it selects "auto" although the list
        // has an item "0x0" too.
        if (resolution.isEmpty() || resolution == QLatin1String("0x0"))
            resolution = QStringLiteral("auto");
        SelectText(s, control, resolution);
        // With a separate refresh line the RefreshRate list belongs to that line alone; setting it
        // here would overwrite the rate whenever the resolution comes later in the file.
        if (!opt.SeparateRefreshOption)
            SelectText(s, QStringLiteral("RefreshRate"), refresh.isEmpty() || refresh == QLatin1String("0") ? QStringLiteral("auto") : refresh);
        return;
    }
    case SimpleKind::Refresh:
        SelectText(s, control, value.isEmpty() || value == QLatin1String("0") ? QStringLiteral("auto") : value);
        return;
    }
}

} // namespace

// "auto" has to stay first: SelectText falls back to item 0 and ResetSimpleState selects it.
QStringList SimpleResolutionItems()
{
    return QStringLiteral("auto|0x0|320x200|320x240|400x300|480x360|512x384|640x400|640x480|720x480|720x576|800x600|848x480|"
                          "960x600|1024x768|1088x612|1152x864|1280x720|1280x768|1280x800|1280x960|1280x1024|1360x768|1440x900|"
                          "1600x900|1600x1024|1600x1200|1680x1050|1920x1080|1920x1200|1920x1440|2048x1536")
        .split(QLatin1Char('|'));
}

QStringList SimpleRefreshItems()
{
    return QStringLiteral("auto|50|59|60|70|72|75|85|100|120|140|144|150|170|200|240").split(QLatin1Char('|'));
}

// Gives the controls their values for options no file sets. The writer resets a second state the
// same way and compares against it, so a changed default here also changes which missing options a
// save adds: Sound is on by default, and only switching it off adds a line for it.
void ResetSimpleState(MameOptionsState &s)
{
    s.Items.insert(QStringLiteral("Resolution"), SimpleResolutionItems());
    s.Items.insert(QStringLiteral("RefreshRate"), SimpleRefreshItems());
    s.Items.insert(QStringLiteral("SampleRate"), MameControlItems(QStringLiteral("SampleRate")));
    s.Index.insert(QStringLiteral("Resolution"), 0);
    s.Index.insert(QStringLiteral("RefreshRate"), 0);
    s.Index.insert(QStringLiteral("SampleRate"), 3);
    s.Position.insert(QStringLiteral("VectorBeamWidth"), 1.0);
    s.Position.insert(QStringLiteral("VectorFlickerEffect"), 0);
    s.Position.insert(QStringLiteral("Volume"), 0);
    s.Position.insert(QStringLiteral("Frameskip"), 0);
    // Frame skipping is read from and written to Position in this editor, so a list selection
    // under the same name is dropped.
    s.Index.remove(QStringLiteral("Frameskip"));
    s.Checked.insert(QStringLiteral("Sound"), true);
    s.Checked.insert(QStringLiteral("HardwareStretch"), true);
}

// The result has to come from the main option file and then be used for the custom files as well.
// When the file cannot be loaded, the options keep their initial values.
SimpleMameOptions DetectSimpleIniOptions(const QString &mainOptionFile)
{
    SimpleMameOptions options;
    MameOptionFile file;
    if (!file.Load(mainOptionFile))
        return options;
    for (int i = 0; i < file.LineCount() && !(options.HasIniPath && options.SeparateRefreshOption); ++i) {
        const QByteArray name = MameIniLineName(file.Line(i));
        // A commented-out "# inipath " line also shows that the option exists. The refresh rate
        // needs an active line, because only that takes the rate out of the resolution value.
        if (name == "inipath" || file.Line(i).startsWith("# inipath "))
            options.HasIniPath = true;
        if (name == "refresh")
            options.SeparateRefreshOption = true;
    }
    return options;
}

// Lines are applied in file order over what the state already holds, so the last line of an option
// wins, and a later file overrides an earlier one. A file that cannot be loaded changes nothing.
void ReadSimpleMameIni(MameOptionsState &state, const QString &fileName, bool folders, const SimpleMameOptions &options)
{
    MameOptionFile file;
    if (!file.Load(fileName))
        return;
    for (int i = 0; i < file.LineCount(); ++i) {
        const QByteArray name = MameIniLineName(file.Line(i));
        if (const SimpleOption *o = name.isEmpty() ? nullptr : FindSimple(name))
            Apply(state, *o, DecodeText(MameIniLineValue(file.Line(i))), folders, options);
    }
}

// The stems of levels 4 to 7 are fixed here, without a look at the game, and the screen level
// exists for vector games only: an lcd game (type 2) gets an empty stem, and the level is skipped.
QString SimpleCustomIniLevelName(int level, const CustomIniGameInfo &game)
{
    switch (level) {
    case CustomIniArcade: return QStringLiteral("arcade");
    case CustomIniConsole: return QStringLiteral("console");
    case CustomIniComputer: return QStringLiteral("computer");
    case CustomIniOtherSystem: return QStringLiteral("othersys");
    case CustomIniScreen: return game.screenType == 1 ? QStringLiteral("vector") : QString();
    default: return CustomIniLevelName(level, game);
    }
}

namespace {

// The file of one level, or empty when the level does not apply or no ini folder is set. The file
// itself need not exist, as the readers pass over one that does not load.
QString SimpleLevelFile(const MameOptionsState &s, int level)
{
    const QString stem = SimpleCustomIniLevelName(level, s.Game);
    if (stem.isEmpty() || s.IniFolder.isEmpty())
        return QString();
    const QString plain = AppendBackslash(s.IniFolder) + stem + QStringLiteral(".ini");
    if (level != CustomIniDriver)
        return plain;
    // Builds 0 to 118 use the plain driver file. Later builds and unknown ones (-1) take the file
    // in "source" when it is there and fall back to the plain one.
    if (s.Build >= 0 && s.Build < 119)
        return plain;
    const QString source = AppendBackslash(s.IniFolder) + QStringLiteral("source/") + stem + QStringLiteral(".ini");
    return QFileInfo(source).isFile() ? source : plain;
}

} // namespace

// Expects the main option file to have been read already, since the chain only lays its values
// over it. The main level has no chain and returns at once.
void ReadSimpleCustomIniChain(MameOptionsState &state, const SimpleMameOptions &options)
{
    if (state.Tag != 1 || state.Level == CustomIniMain)
        return;
    // The edited level is left out of the loop because its file is read last, from
    // CustomOptionFile: for a driver file (level 9) levels 1 to 8 come first, then the edited file
    // over them.
    for (int level = 1; level < state.Level && level <= CustomIniGame; ++level) {
        const QString file = SimpleLevelFile(state, level);
        if (!file.isEmpty())
            ReadSimpleMameIni(state, file, false, options);
    }
    ReadSimpleMameIni(state, state.CustomOptionFile, false, options);
}

QByteArray FormatSimpleIniLine(QByteArrayView name, QByteArrayView value, int build)
{
    // Known builds below 107 get 23; build 107, later ones and an unknown build (-1) get 25.
    return FormatMameIniLine(name, value, build >= 0 && build < 107 ? 23 : 25);
}

// Without MAME's answer nothing is marked, so no option is held back from a save. With it, one
// known name of an entry is enough to keep its control usable.
void DetectSimpleUnknownOptions(MameOptionsState &s)
{
    s.Unknown.clear();
    if (!s.Reported)
        return;
    QSet<QByteArray> known;
    for (const MameReportedOption &option : *s.Reported)
        known.insert(option.Name);
    for (const SimpleOption &o : Options) {
        // The Hz box also gives the resolution's refresh rate: it stays.
        if (o.kind == SimpleKind::Refresh)
            continue;
        const QList<QByteArray> names = SimpleNames(o);
        if (std::none_of(names.begin(), names.end(), [&known](const QByteArray &name) { return known.contains(name); })) {
            s.Unknown.insert(QString::fromLatin1(o.control), QString::fromLatin1(names.first()));
            s.Disabled.insert(QString::fromLatin1(o.control));
        }
    }
}

// Works in two passes: first over the lines the main option file has, then over the options it
// lacks. With Tag 0 the changes go into `main` itself; with Tag 1 the differing options are
// gathered in `out`. An early return leaves the option files as they were.
MameSaveResult WriteSimpleMameIni(MameOptionsState &s, const SimpleMameOptions &options)
{
    s.AddedUnasked.clear();
    if (s.MainOptionFile.isEmpty())
        return MameSaveResult::EmptyMainPath;
    NoteAnswerSinceOpen(s);
    if (s.Tag == 1) {
        if (const MameSaveResult refused = CustomOptionFileRefusal(s.CustomOptionFile); refused != MameSaveResult::Saved)
            return refused;
    }
    MameOptionFile main;
    if (!main.Load(s.MainOptionFile))
        return MameSaveResult::MainMissing;
    // Lower levels, nearest first, for the comparison with validation.
    std::vector<QHash<QString, QString>> parents;
    // Without validation a custom file is compared with the main option file alone. With it, level
    // 9 gathers levels 8 down to 1, so that the first hit in `parents` is the nearest level that
    // sets an option. Level 1 has nothing below it.
    if (s.Tag == 1 && s.ValidateAllCustomFiles && s.Level >= 2)
        for (int level = s.Level - 1; level >= 1; --level) {
            const QString file = SimpleLevelFile(s, level);
            MameOptionFile lines;
            if (file.isEmpty() || !lines.Load(file))
                continue;
            QHash<QString, QString> values;
            for (int i = 0; i < lines.LineCount(); ++i) {
                // The keys are stored in lower case, so each lookup in `parents` has to lower its
                // name too.
                const QByteArray n = MameIniLineName(lines.Line(i).trimmed());
                if (!n.isEmpty() && !values.contains(QString::fromLatin1(n).toLower()))
                    values.insert(QString::fromLatin1(n).toLower(), DecodeText(MameIniLineValue(lines.Line(i).trimmed())));
            }
            parents.push_back(values);
        }
    // What the editor showed for the main level: its design values under the main option file's.
    // A line whose option still has that value keeps its bytes, and an option the file lacks is
    // added only when the user set it apart from it.
    MameOptionsState asRead;
    asRead.Items = s.Items;
    // Reset and read follow the order in which the editor's values come about. A control the user
    // left alone therefore gives the same text from both states, even where the file's own text
    // could not be shown.
    ResetSimpleState(asRead);
    ReadSimpleMameIni(asRead, s.MainOptionFile, true, options);
    MameOptionFile out;
    out.LoadFromBytes(QByteArray());
    bool changed = false;
    for (int i = 0; i < main.LineCount(); ++i) {
        const QByteArray name = MameIniLineName(main.Line(i));
        const SimpleOption *o = name.isEmpty() ? nullptr : FindSimple(name);
        if (!o)
            continue;
        const bool folder = o->kind == SimpleKind::Folder || o->kind == SimpleKind::FolderList;
        // Folder options are saved in the main option file only, and the greyed control of an
        // unknown option holds no choice of the user.
        if ((folder && s.Tag != 0) || s.Unknown.contains(QString::fromLatin1(o->control)))
            continue;
        const QString value = SimpleValue(s, *o, options);
        // Float options are compared as numbers in a custom file, so an inherited "1.0" and a
        // control's "1.00" count as equal and add no line.
        const int mode = o->kind == SimpleKind::Float ? 1 : 0;
        if (s.Tag == 0) {
            // The first test asks whether the user changed the control, the second whether the
            // line's text really differs. A line "samplerate 12345" shows as 48000 and gives 48000
            // from both states, so it stays; choosing 44100 replaces it. The line keeps the name
            // it had, alias or not.
            if (SimpleValue(asRead, *o, options) != value && DecodeText(MameIniLineValue(main.Line(i))) != value) {
                main.ReplaceLine(i, FormatSimpleIniLine(name, value.toUtf8(), s.Build));
                changed = true;
            }
            continue;
        }
        // The main option file's value holds unless a lower level sets the option; the nearest
        // such level ends the search.
        QString inherited = DecodeText(MameIniLineValue(main.Line(i)));
        for (const auto &level : parents) {
            const auto it = level.constFind(QString::fromLatin1(name).toLower());
            if (it != level.constEnd()) {
                inherited = *it;
                break;
            }
        }
        if (MameValuesDiffer(inherited, value, mode))
            out.AppendLine(FormatSimpleIniLine(name, value.toUtf8(), s.Build));
    }
    // The options the main option file lacks are saved as the full editor saves them: a changed
    // one is added under its section (in a custom file, where it differs from what it inherits).
    // One this MAME does not know is never saved (its control is greyed and says so). The refresh
    // rate travels in the resolution unless the file has its own line.
    for (const SimpleOption &o : Options) {
        const bool folder = o.kind == SimpleKind::Folder || o.kind == SimpleKind::FolderList;
        if (o.kind == SimpleKind::Refresh || (folder && s.Tag != 0) || s.Unknown.contains(QString::fromLatin1(o.control))
            || FileNamesOption(main, o))
            continue;
        const QString value = SimpleValue(s, o, options);
        // The main option file has no line for this option, so the starting point is the default
        // value the editor showed for it, which a lower level's file may then replace under any of
        // the option's names.
        QString inherited = SimpleValue(asRead, o, options);
        const QList<QByteArray> names = SimpleNames(o);
        for (const auto &level : parents) {
            const auto named = std::find_if(names.begin(), names.end(), [&level](const QByteArray &n) {
                return level.contains(QString::fromLatin1(n).toLower());
            });
            if (named != names.end()) {
                inherited = level.value(QString::fromLatin1(*named).toLower());
                break;
            }
        }
        if (!MameValuesDiffer(inherited, value, o.kind == SimpleKind::Float ? 1 : 0))
            continue;
        // Checked only after the comparison, so an unchanged option never gets this far. Where
        // MAME has answered but lists none of the names, the option is dropped.
        const auto add = NameAndSectionToAdd(s, o);
        if (!add)
            continue;
        const QByteArray line = FormatSimpleIniLine(add->first, value.toUtf8(), s.Build);
        if (s.Tag == 0) {
            main.AddOption(add->second, line);
            changed = true;
        } else {
            out.AppendLine(line);
        }
        if (!s.Reported)
            s.AddedUnasked << QString::fromLatin1(add->first);
    }
    // Up to here the changes exist only in memory; `changed` stays false when no line was replaced
    // or added.
    if (s.Tag == 0)
        return SaveMainOptionFile(s, main, changed);
    return SaveCustomOptionFile(out, s.CustomOptionFile);
}
