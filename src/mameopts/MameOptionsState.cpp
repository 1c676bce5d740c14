/*
 * Turns the text of MAME option files into the state of the option editor's controls, and holds
 * the small conversions between option text, control state and labels. ReadLines looks a line's
 * name up in the vocabulary and hands its value to Reader::Apply, which writes into the maps of
 * MameOptionsState by the entry's kind. Files are layered by reading them one after another into
 * the same state, so a later line overrides an earlier one: design values first, then the values
 * MAME reports, the main option file and the custom chain. A value that a control cannot show goes
 * to Kept together with the control's snapshot, and a later usable value removes it again.
 * LoadReportedOptions has to run before ReloadMameOptions, which looks at Reported to decide what
 * it reads.
 */
#include "mameopts/MameOptionsState.h"

#include "core/EmulatorProbe.h"
#include "core/ArcadeSystems.h"
#include "core/EmulatorOptionFiles.h"
#include "core/FileServices.h"
#include "core/MameIniPath.h"
#include "mameopts/MameValueSources.h"
#include "core/TextCodec.h"
#include "core/MameOptionFile.h"

#include <QFileInfo>

#include <cmath>

namespace {

using K = OptionKind;

// Leaves *out untouched on failure, so a caller's preset survives. The whole trimmed text must be
// a number: " 12 " gives 12, while "12a" and "" fail.
bool ParseInt(const QString &text, int *out)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (ok)
        *out = n;
    return ok;
}

bool ParseNumber(const QString &text, double *out)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);   // always "." whatever the locale
    if (ok && std::isfinite(d))
        *out = d;
    return ok && std::isfinite(d);
}

// The result uses "." as its decimal point, so ParseNumber can read it back when Apply rounds a
// Float value.
QString FormatNumber(const char *format, double value)
{
    return QString::asprintf(format, value);
}

// A control without a gauge accepts any number. The tiny tolerance lets a value that sits on a
// limit pass in spite of binary rounding.
bool InRange(const QString &control, double value)
{
    const MameGaugeSpec *gauge = FindMameGauge(control);
    return !gauge || (value >= gauge->min - 1e-9 && value <= gauge->max + 1e-9);
}

// Applies option texts to one state, which it only refers to, so the state must outlive it. With
// `folders` false the folder kinds are skipped, and a custom file cannot replace the folders of
// the main option file.
class Reader {
public:
    Reader(MameOptionsState &state, bool folders) : s(state), folders(folders) {}

    void Apply(const MameOptionEntry &entry, const QString &value);

private:
    // The value could not be taken: the control keeps what it shows, the file's text is kept.
    void Keep(const QString &control, const QString &value)
    {
        // The snapshot is taken here, so the control must already be in its final state when Keep
        // is called. A second unusable value for the same control replaces the first.
        s.Kept.insert(control, {value, s.Snapshot(control)});
    }
    void Taken(const QString &control) { s.Kept.remove(control); }
    void Select(const QString &control, int index)
    {
        s.Index.insert(control, index);
        Taken(control);
    }

    MameOptionsState &s;
    bool folders;
};

// Converts one value by the entry's kind. It may run many times for the same control, and the last
// call wins. List kinds depend on Items being filled beforehand, since they check or search the
// item list.
void Reader::Apply(const MameOptionEntry &entry, const QString &value)
{
    const QString control = QString::fromLatin1(entry.control);
    const QString name = MameOptionMainName(entry);
    switch (entry.kind) {
    case K::Folder:
        if (folders) {
            s.Text.insert(control, value);
            Taken(control);
        }
        return;
    case K::FolderList:
        if (folders)
            s.Folders.insert(control, SplitRomPathText(value));
        return;
    case K::ControllerPath: {
        if (!folders)
            return;
        s.Text.insert(control, value);
        QStringList names;
        // The value may name several folders, so the names found in all of them go into one list.
        // Each folder is resolved against the location of the emulator's executable.
        for (const QString &folder : SplitRomPathText(ExpandMameValue(value)))
            ListControllerConfigNames(ResolveConfiguredPath(folder, s.ExePath, false), names, false);
        // The name "standard" is dropped in any letter case. "(None)" then goes in first, so item
        // 0 stands for no definition, and names found in more than one folder are listed once.
        names.removeIf([](const QString &n) { return n.compare(QLatin1String("standard"), Qt::CaseInsensitive) == 0; });
        QStringList items{QStringLiteral("(None)")};
        for (const QString &n : names)
            if (!items.contains(n))
                items << n;
        s.Items.insert(QStringLiteral("ControllerDefinitions"), items);
        return;
    }
    case K::SkipWarnings:
        return;   // only from ui.ini
    case K::Bool: {
        int n = 0;
        if (!ParseInt(value, &n))
            return Keep(control, value);
        // Any number other than 0 ticks the box, so "2" reads like "1". Text that is no number
        // leaves the box alone and is kept.
        s.Checked.insert(control, n != 0);
        Taken(control);
        return;
    }
    case K::Int: {
        int n = 0;
        // An empty font size counts as 0, which MameGaugeLabel shows as "[Auto]". For other
        // integer gauges an empty value fails to parse and is kept.
        if (value.trimmed().isEmpty() && control == QLatin1String("DebuggerFontSize"))
            n = 0;
        else if (!ParseInt(value, &n))
            return Keep(control, value);
        // Tested before the general range so that the user gets a message; 180 itself still passes
        // this test. The message is added once, even if several files carry such a value.
        if (control == QLatin1String("AutobootDelay") && n > 180) {
            const QString message = QStringLiteral("    The auto-boot delay is higher than 180 seconds (3 minutes). This value "
                                                   "is not supported.\r\n Please contact the author so this can be changed. Thank you.");
            if (!s.ReaderMessages.contains(message))
                s.ReaderMessages << message;
            return Keep(control, value);
        }
        if (!InRange(control, n))
            return Keep(control, value);
        s.Position.insert(control, n);
        Taken(control);
        return;
    }
    case K::Float: {
        double d = 0;
        if (!ParseNumber(value, &d))
            return Keep(control, value);
        // Rounds by printing and parsing again: with a format of "%.2f", 0.857 becomes 0.86. The
        // range is checked afterwards, so it is the rounded number that must fit the gauge.
        ParseNumber(FormatNumber(entry.param, d), &d);
        if (!InRange(control, d))
            return Keep(control, value);
        s.Position.insert(control, d);
        Taken(control);
        return;
    }
    case K::Text:
        s.Text.insert(control, value);
        Taken(control);
        return;
    case K::TextDefault:
        s.Text.insert(control, value.isEmpty() ? QString::fromLatin1(entry.param) : value);
        Taken(control);
        return;
    case K::TextNone:
        s.Text.insert(control, value.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0 ? QString() : value);
        Taken(control);
        return;
    case K::AutoCustom: {
        const QString edit = control + QStringLiteral("Custom");
        // For gl_lib only the exact lower-case "auto" counts, so "AUTO" is taken as a library name
        // there. The other options accept any letter case.
        const bool isAuto = name == QLatin1String("gl_lib") ? value == QLatin1String("auto")
                                                            : value.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0;
        // Choosing auto only disables the edit and leaves its text as it was. A custom value
        // enables the edit and fills it.
        if (isAuto) {
            Select(control, 0);
            s.Disabled.insert(edit);
        } else {
            Select(control, 1);
            s.Disabled.remove(edit);
            s.Text.insert(edit, value);
        }
        if (name == QLatin1String("gl_lib")) {
            const QString button = QStringLiteral("SDLAlternativeLibGLToUseCustomButtonSelect");
            if (isAuto)
                s.Disabled.insert(button);
            else
                s.Disabled.remove(button);
        }
        return;
    }
    case K::ListNumber: {
        int n = 0;
        if (!ParseInt(value, &n))
            return Keep(control, value);
        // The offset shifts values that do not start at 0: with an offset of 1, "-1" selects item
        // 0 and "2" selects item 3.
        const int index = n + entry.offset;
        const int count = int(s.Items.value(control).size());
        if (index >= 0 && index < count)
            Select(control, index);
        else if (control == QLatin1String("SpeakerReport"))
            Select(control, 0);
        else
            Keep(control, value);
        return;
    }
    case K::NumProcessors: {
        int n = 0;
        if (value.isEmpty() || value.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0)
            Select(control, 0);
        else if (!ParseInt(value, &n))
            Keep(control, value);
        else
            Select(control, n > 0 && n < s.Items.value(control).size() ? n : 0);
        return;
    }
    case K::ListText: {
        const int index = s.FindItem(control, value);
        // A text that is not in the list selects the first item and is not remembered in Kept.
        Select(control, index < 0 ? 0 : index);
        return;
    }
    case K::Keyword: {
        // Handled before the keyword table: "1" selects item 1, "0" selects item 3, and any other
        // value changes nothing.
        if (name == QLatin1String("debug_internal")) {
            if (value == QLatin1String("1"))
                Select(control, 1);
            else if (value == QLatin1String("0"))
                Select(control, 3);
            return;
        }
        if (name == QLatin1String("sound")) {
            // The option may hold a plain 0 or 1 instead of a keyword. "1" selects the first item
            // and "0" the last, and SoundBooleanTag records that the value was in this form.
            if (value == QLatin1String("1") || value == QLatin1String("0")) {
                Select(control, value == QLatin1String("1") ? 0 : int(s.Items.value(control).size()) - 1);
                s.SoundBooleanTag = 1;
                return;
            }
            s.SoundBooleanTag = 0;
        }
        // These two options match in any letter case because the value is lowered first. For the
        // others the value must equal a table keyword exactly.
        const QString key = name == QLatin1String("debugger") || name == QLatin1String("bgfx_backend") ? value.toLower() : value;
        const auto table = MameKeywordTable(entry);
        for (int i = 0; i < int(table.size()); ++i)
            if (table[size_t(i)].contains(key))
                return Select(control, name == QLatin1String("sound") && key == QLatin1String("none")
                                           ? int(s.Items.value(control).size()) - 1 : i);
        if (name == QLatin1String("uifontprovider") && value.isEmpty())
            return Select(control, 0);
        // With no match, an entry's `rest` item is chosen if it has one. With -1 the selection
        // stays and a non-empty text is kept; an empty one is ignored.
        if (entry.rest >= 0)
            Select(control, entry.rest);
        else if (!value.isEmpty())
            Keep(control, value);
        return;
    }
    case K::Video: {
        // The position in these arrays becomes the list index, so their order has to agree with
        // VideoOutputModeItems, and `count` with their lengths. A name the current build's table
        // lacks gives item 0, "auto".
        static const char *const windows[] = {"auto", "gdi", "ddraw", "d3d", "opengl", "bgfx", "none"};
        static const char *const sdl[] = {"auto", "soft", "opengl", "accel", "bgfx", "none"};
        int index = 0;
        const int count = s.SdlBuild ? 6 : 7;
        for (int i = 0; i < count; ++i)
            if (value == QLatin1String(s.SdlBuild ? sdl[i] : windows[i]))
                index = i;
        Select(control, index);
        // Only these two modes choose an effects page; other values leave the page as it is.
        if (value == QLatin1String("bgfx"))
            s.EffectsSubPage = 1;
        else if (value == QLatin1String("opengl"))
            s.EffectsSubPage = 3;
        return;
    }
    case K::SnapSize: {
        s.SnapSizeRaw = value.toLower();
        const int x = s.SnapSizeRaw.indexOf(QLatin1Char('x'));
        // "640x480" gives width "640" and height "480". A value without an "x" also ticks the auto
        // box, but only a real "auto" empties the two edits.
        if (s.SnapSizeRaw == QLatin1String("auto") || x < 0) {
            s.Checked.insert(QStringLiteral("SnapSizeAuto"), true);
            if (s.SnapSizeRaw == QLatin1String("auto")) {
                s.Text.insert(QStringLiteral("SnapSizeWidth"), QString());
                s.Text.insert(QStringLiteral("SnapSizeHeight"), QString());
            }
        } else {
            s.Checked.insert(QStringLiteral("SnapSizeAuto"), false);
            s.Text.insert(QStringLiteral("SnapSizeWidth"), s.SnapSizeRaw.left(x));
            s.Text.insert(QStringLiteral("SnapSizeHeight"), s.SnapSizeRaw.mid(x + 1));
        }
        return;
    }
    case K::DebuggerFont:
        // An empty value and "auto" both become "Lucida Console", so the hint marks that font as
        // "[Auto]" even when the file names it outright.
        s.DebuggerFontName = value.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0 || value.isEmpty()
            ? QStringLiteral("Lucida Console") : value;
        s.Hint.insert(QStringLiteral("DebuggerFont"), s.DebuggerFontName == QLatin1String("Lucida Console")
                                                          ? QStringLiteral("Lucida Console\n[Auto]") : s.DebuggerFontName);
        return;
    case K::Bios: {
        // Without a BIOS list there is nothing to select, and BiosRaw stays as it was as well.
        // Otherwise the raw text is stored, and an unmatched name leaves row 0 selected.
        if (s.BiosSets.empty())
            return;
        s.BiosRaw = value;
        s.BiosSelected = 0;
        for (int i = 0; i < int(s.BiosSets.size()); ++i)
            if (s.BiosSets[size_t(i)].SetName.compare(value, Qt::CaseInsensitive) == 0) {
                s.BiosSelected = i;
                break;
            }
        return;
    }
    case K::Language: {
        if (s.Languages.empty())
            return;
        // The row is set before Keep runs because Snapshot reads LanguageSelected for the language
        // list. English and unknown captions stay on row 0.
        s.LanguageSelected = 0;
        Taken(control);
        if (value.isEmpty())
            return Keep(control, value);   // MAME's own default stays unwritten until a row is chosen
        if (value.compare(QLatin1String("English"), Qt::CaseInsensitive) == 0)
            return;
        QString caption = value;
        // A caption may stand in quotes in the file; one surrounding pair is removed before
        // comparing.
        if (caption.size() >= 2 && caption.startsWith(QLatin1Char('"')) && caption.endsWith(QLatin1Char('"')))
            caption = caption.mid(1, caption.size() - 2);
        for (int i = 0; i < int(s.Languages.size()); ++i)
            if (s.Languages[size_t(i)].Caption.compare(caption, Qt::CaseInsensitive) == 0) {
                s.LanguageSelected = i;
                break;
            }
        return;
    }
    case K::Plugin: {
        // Plug-ins count only when Tag is 1, plug-in support is enabled and rows exist. The value
        // is the full set: rows it does not name are unticked.
        if (s.Tag != 1 || s.Disabled.contains(QStringLiteral("EnableLUAPluginSupport")) || s.Plugins.empty())
            return;
        const QStringList names = value.split(QLatin1Char(','));
        for (MamePluginRow &row : s.Plugins)
            row.Checked = names.contains(row.Name);
        return;
    }
    case K::Screen: {
        // Row and field are packed into the offset: 10 means row 1 (10 / 8) and field 2 (10 % 8),
        // the resolution. ScreenSettings must have a row for each offset in the vocabulary.
        MameScreenRow &row = s.ScreenSettings[size_t(entry.offset / 8)];
        const int field = entry.offset % 8;
        if (field == ScreenFieldResolution) {
            // One option text feeds two fields, so both are written each time; a resolution
            // without "@" sets the refresh rate back to "auto".
            const ResolutionValue r = ParseResolutionValue(value);
            row.Field[ScreenFieldResolution] = r.resolution;
            row.Field[ScreenFieldRefresh] = r.refresh;
        } else if (field == ScreenFieldView) {
            row.Field[ScreenFieldView] = NormalizeScreenView(value);
        } else {
            row.Field[size_t(field)] = value;
        }
        return;
    }
    case K::Ignored:
        return;
    }
}

// Applies lines from top to bottom, so the last of several lines for one option wins. Lines
// without a name and unknown options are skipped. With skipWarningsOnly, the first SkipWarnings
// line ends the reading, even if its value is no number.
void ReadLines(MameOptionsState &state, const MameOptionFile &file, bool folders, bool skipWarningsOnly)
{
    Reader reader(state, folders);
    for (int i = 0; i < file.LineCount(); ++i) {
        const QByteArray name = MameIniLineName(file.Line(i));
        if (name.isEmpty())
            continue;
        const MameOptionEntry *entry = FindMameOption(name);
        if (!entry)
            continue;
        if (skipWarningsOnly) {
            if (entry->kind == K::SkipWarnings) {
                int n = 0;
                if (ParseInt(DecodeText(MameIniLineValue(file.Line(i))), &n))
                    state.Checked.insert(QStringLiteral("SkipWarnings"), n != 0);
                return;
            }
            continue;
        }
        reader.Apply(*entry, DecodeText(MameIniLineValue(file.Line(i))));
    }
}

} // namespace

MameOptionsState::MameOptionsState()
{
    ResetToDesign();
}

// Brings the controls back to their values before any file is read. The item lists are filled
// first because Apply checks indexes against them; the design values then take the same path as
// file values.
void MameOptionsState::ResetToDesign()
{
    Checked.clear();
    Index.clear();
    Position.clear();
    Text.clear();
    Folders.clear();
    Kept.clear();
    for (const MameOptionEntry &entry : MameOptionVocabulary()) {
        const QString control = QString::fromLatin1(entry.control);
        const QStringList items = MameControlItems(control);
        // A list that already has items keeps them, so lists filled from elsewhere survive a
        // reset. The lists inserted further down are replaced each time.
        if (!items.isEmpty() && !Items.contains(control))
            Items.insert(control, items);
    }
    for (const QString &list : {QStringLiteral("ScreensSelector"), QStringLiteral("ScreenName"), QStringLiteral("ScreenAspectRatio"),
                                QStringLiteral("ScreenResolution"), QStringLiteral("ScreenRefreshRate"), QStringLiteral("ScreenView")})
        Items.insert(list, MameControlItems(list));
    Items.insert(QStringLiteral("VideoOutputMode"), VideoOutputModeItems(SdlBuild));
    Items.insert(QStringLiteral("NumberProcessors"), {QStringLiteral("Auto")});
    Items.insert(QStringLiteral("RAMSize"), {});
    for (const MameGaugeSpec &gauge : MameGauges())
        Position.insert(QString::fromLatin1(gauge.control), gauge.design);
    Reader reader(*this, true);
    // The kinds left out depend on data from outside, such as BIOS sets, languages, plug-ins or
    // folders on disk. The controller controls get their start values by hand below.
    for (const MameOptionEntry &entry : MameOptionVocabulary())
        if (entry.kind != K::Bios && entry.kind != K::Language && entry.kind != K::Plugin && entry.kind != K::ControllerPath)
            reader.Apply(entry, QString::fromLatin1(entry.design));
    Text.insert(QStringLiteral("FolderControllerDefinitions"), QStringLiteral("ctrlr"));
    Index.insert(QStringLiteral("ControllerDefinitions"), 0);
    Index.insert(QStringLiteral("ScreensSelector"), 0);
    Checked.insert(QStringLiteral("SkipWarnings"), false);
    Checked.insert(QStringLiteral("SnapSizeAuto"), true);
    for (MameScreenRow &row : ScreenSettings)
        row.Field[ScreenFieldRefresh] = QStringLiteral("auto");
    // Applying the design values can leave messages, kept texts or the sound tag behind. They are
    // cleared last because they should describe only what real files contained.
    SoundBooleanTag = 0;
    ReaderMessages.clear();
    Kept.clear();
}

// Gives an empty string when nothing valid is selected, for example when the list has fewer items
// than the index needs.
QString MameOptionsState::ItemText(const QString &control) const
{
    const int index = ItemIndex(control);
    const QStringList items = Items.value(control);
    return index >= 0 && index < items.size() ? items[index] : QString();
}

// Ignores letter case and returns the first match, or -1 if there is none.
int MameOptionsState::FindItem(const QString &control, const QString &text) const
{
    const QStringList items = Items.value(control);
    for (int i = 0; i < items.size(); ++i)
        if (items[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Reduces a control's state to one text that can be compared later. The language and BIOS lists
// come first because their selection lives in separate fields; then the first map that holds the
// control decides. An unknown control gives an empty string.
QString MameOptionsState::Snapshot(const QString &control) const
{
    if (control == QLatin1String("DisplayLanguageList"))
        return QString::number(LanguageSelected);
    if (control == QLatin1String("BiosSetsListView"))
        return QString::number(BiosSelected);
    if (Checked.contains(control))
        return Checked.value(control) ? QStringLiteral("1") : QStringLiteral("0");
    if (Index.contains(control))
        return QString::number(Index.value(control));
    if (Position.contains(control))
        return QString::number(Position.value(control), 'g', 10);
    if (Folders.contains(control))
        return Folders.value(control).join(QLatin1Char(';'));
    return Text.value(control);
}

// Reads one file over the present state; a missing or unreadable file changes nothing. With Tag 0,
// ui.ini is searched first for the warnings switch, which Apply ignores in ordinary option files.
void ReadMameIni(MameOptionsState &state, const QString &fileName, bool folders)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return;
    if (state.IsEnabled(QStringLiteral("SkipWarnings")) && state.Tag == 0) {
        const QString ui = FindMameOptionFile(EditorIniFolders(state), QStringLiteral("ui.ini"));
        MameOptionFile uiFile;
        if (uiFile.Load(ui))
            ReadLines(state, uiFile, false, true);
    }
    MameOptionFile file;
    if (!file.Load(fileName))
        return;
    ReadLines(state, file, folders, false);
}

// Reads the custom files in chain order, so a later file overrides an earlier one. It does nothing
// at the main level or when Tag is not 1.
void ReadCustomIniChain(MameOptionsState &state)
{
    if (state.Level == CustomIniMain || state.Tag != 1)
        return;
    const QStringList files = CustomIniChainFiles(state.MainOptionFile, state.IniFolder, state.Game, state.Level,
                                                  state.Build, state.CustomOptionFile);
    for (int i = 1; i < files.size(); ++i)   // the main option file was read with its folders
        ReadMameIni(state, files[i], false);
    // The source file stands in for a custom file that does not exist yet. It is read last, and
    // only if the chain has not read it already.
    if (!state.CustomOptionSource.isEmpty() && !QFileInfo::exists(state.CustomOptionFile)
        && !files.contains(state.CustomOptionSource))
        ReadMameIni(state, state.CustomOptionSource, false);
}

void ReadMainOptionFile(MameOptionsState &state)
{
    // An option the file does not name has the value MAME gives it, not the control's design value.
    if (state.Reported && !state.MainOptionFile.isEmpty() && QFileInfo(state.MainOptionFile).isFile()) {
        // The reported values are written out as option lines in memory, so they pass through the
        // same parsing and range checks as a file. The main option file is read after them and
        // overrides what it names.
        QByteArray bytes;
        for (const MameReportedOption &option : *state.Reported)
            bytes += FormatMameIniLine(option.Name, option.Value) + '\n';
        MameOptionFile reported;
        reported.LoadFromBytes(bytes);
        ReadLines(state, reported, true, false);
    }
    ReadMameIni(state, state.MainOptionFile, true);
}

// Drops the old report first, so a change of emulator cannot leave values from the previous one.
// ReportLate is set only if there is no report and the emulator's answer is still late.
void LoadReportedOptions(MameOptionsState &state)
{
    state.Reported.reset();
    if (IsMameLikeArcadeSystem(state.ArcadeSystem))
        state.Reported = MameReportedOptions(state.ExePath);
    state.ReportLate = !state.Reported && EmulatorAnswerIsLate(state.ExePath);
}

// True only when the state was loaded without a report, the executable exists and its folder
// answer has since arrived.
void NoteAnswerSinceOpen(MameOptionsState &state)
{
    state.AnsweredSinceOpen = !state.Reported && IsMameLikeArcadeSystem(state.ArcadeSystem)
        && QFileInfo(state.ExePath).isFile() && MameIniFoldersAnswered(state.ExePath);
}

QString UnknownOptionHint(const QString &option)
{
    return QStringLiteral("This MAME does not know the option \"%1\": it is not saved.").arg(option);
}

void ReloadMameOptions(MameOptionsState &state)
{
    state.ReaderMessages.clear();
    ReadMainOptionFile(state);
    // Read only where MAME could not be asked (Reported is known before the first reload).
    state.MainLevelValues = state.Reported ? QHash<QString, QString>() : MameOptionValues(state);
    // Custom files are read only after MainLevelValues is taken, so those values show the main
    // level without any custom override.
    if (state.Tag == 1)
        ReadCustomIniChain(state);
}

// Splits at the first "@": "640x480@60" gives "640x480" and "60", and "0x0@60" gives "auto" and
// "60". A missing or zero part becomes "auto", so neither field comes back empty.
ResolutionValue ParseResolutionValue(const QString &value)
{
    if (value.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("auto"), QStringLiteral("auto")};
    const int at = value.indexOf(QLatin1Char('@'));
    ResolutionValue r{at < 0 ? value : value.left(at), at < 0 ? QString() : value.mid(at + 1)};
    if (r.resolution.isEmpty() || r.resolution == QLatin1String("0x0"))
        r.resolution = QStringLiteral("auto");
    if (r.refresh.isEmpty() || r.refresh == QLatin1String("0"))
        r.refresh = QStringLiteral("auto");
    return r;
}

// The reverse of ParseResolutionValue. A refresh rate alone needs a placeholder size, so "auto"
// with "60" becomes "0x0@60"; two automatic parts become a plain "auto".
QString FormatResolutionValue(const QString &resolution, const QString &refresh)
{
    const bool autoResolution = resolution.isEmpty() || resolution.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0;
    const bool autoRefresh = refresh.isEmpty() || refresh.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0;
    if (!autoResolution)
        return autoRefresh ? resolution : resolution + QLatin1Char('@') + refresh;
    return autoRefresh ? QStringLiteral("auto") : QStringLiteral("0x0@") + refresh;
}

// Shortens any view that contains one of the two words, so "Screen 0 Cropped" becomes "Cropped".
// Other view names pass unchanged.
QString NormalizeScreenView(const QString &view)
{
    if (view.contains(QLatin1String("cropped"), Qt::CaseInsensitive))
        return QStringLiteral("Cropped");
    if (view.contains(QLatin1String("stretched"), Qt::CaseInsensitive))
        return QStringLiteral("Stretched");
    return view;
}

// Turns the short names of NormalizeScreenView back into full view names for screen 0; other names
// pass unchanged.
QString ExpandScreenView(const QString &view)
{
    if (view.contains(QLatin1String("cropped"), Qt::CaseInsensitive))
        return QStringLiteral("Screen 0 Cropped");
    if (view.contains(QLatin1String("stretched"), Qt::CaseInsensitive))
        return QStringLiteral("Screen 0 Stretched");
    return view;
}

// 45 gives "00:45 sec" and 125 gives "02:05 min". Negative input counts as 0.
QString MameDurationText(int seconds)
{
    const int s = qMax(0, seconds);
    return QString::asprintf("%.2d:%.2d", (s / 60) % 60, s % 60) + (s > 59 ? QStringLiteral(" min") : QStringLiteral(" sec"));
}

QString MameGaugeLabel(const QString &control, double position, const QString &format)
{
    const int whole = qRound(position);
    if (control == QLatin1String("Benchmark"))
        return QStringLiteral("Benchmark [") + MameDurationText(whole) + QLatin1Char(']');
    if (control == QLatin1String("SecondsToRun"))
        return QStringLiteral("Time to Run Before Automatically Exiting [") + MameDurationText(whole) + QLatin1Char(']');
    if (control == QLatin1String("AutobootDelay"))
        return QStringLiteral("Delay Timer [") + MameDurationText(whole) + QLatin1Char(']');
    if (control == QLatin1String("SaveStateRewindBufferSize"))
        return QStringLiteral("Rewind Buffer Size [%1 MegaBytes]").arg(whole);
    if (control == QLatin1String("DebuggerFontSize"))
        return whole < 1 ? QStringLiteral("Font Size [Auto]") : QStringLiteral("Font Size %1").arg(whole);
    if (control == QLatin1String("NumberScreens"))
        return QStringLiteral("Number of Screens [%1]").arg(whole);
    // The caller's format comes first, then the gauge's own. A control with neither gets an empty
    // label.
    QString f = format;
    if (f.isEmpty())
        if (const MameGaugeSpec *gauge = FindMameGauge(control))
            f = QString::fromLatin1(gauge->labelFormat);
    const QByteArray fmt = f.toLatin1();
    // The argument must fit the conversion in the format: the rounded int for "%d", the double
    // otherwise. "%u" is rewritten because the number passed is signed.
    if (fmt.contains("%u") || fmt.contains("%d"))
        return QString::asprintf(QByteArray(fmt).replace("%u", "%d").constData(), whole);
    return QString::asprintf(fmt.constData(), position);
}

// Mode 0 replaces the text; any other mode appends with ";", unless the text is empty. Trailing
// slashes are cut, but the last character stays, so "/" remains "/".
QString PutFolderIntoText(const QString &text, const QString &folder, int mode)
{
    QString f = folder;
    while (f.size() > 1 && (f.endsWith(QLatin1Char('/')) || f.endsWith(QLatin1Char('\\'))))
        f.chop(1);
    if (mode == 0 || text.isEmpty())
        return f;
    return text + QLatin1Char(';') + f;
}

QString AddShaderChain(const QString &text, const QString &name)
{
    return text.isEmpty() ? name : text + QLatin1Char(',') + name;
}

// Quotes are added only if the name contains a blank. For fonts, "ui" in any letter case is
// written as "default".
QString MameChosenFileText(const QString &name, bool font)
{
    QString text = name;
    if (font && text.compare(QLatin1String("ui"), Qt::CaseInsensitive) == 0)
        text = QStringLiteral("default");
    return text.contains(QLatin1Char(' ')) ? QLatin1Char('"') + text + QLatin1Char('"') : text;
}
