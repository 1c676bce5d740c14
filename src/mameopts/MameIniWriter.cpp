/*
 * Turns the editor's state back into option lines and saves them. WriteMameIni is the entry: for
 * the main option file (Tag 0) it changes lines of the existing file, for a custom file it builds
 * a new one from the values that differ from what the lower levels give. Both ways walk the list
 * of OptionsToWrite and get each value's text from MameOptionValue. The save leaves its target and
 * the options it added in SavedOptionFile and AddedUnasked, which the message functions at the end
 * read, so those are called after it.
 */
#include "mameopts/MameOptionsState.h"

#include "core/AtomicFileWriter.h"
#include "core/FileLookup.h"
#include "core/FileServices.h"
#include "core/MameIniPath.h"
#include "mameopts/MameValueSources.h"
#include "core/TextCodec.h"
#include "platform/PlatformServices.h"
#include "core/MameOptionFile.h"
#include "core/RefusedLinkWrites.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cmath>
#include <cstring>

namespace {

using K = OptionKind;

// An empty text counts as "auto" too, so a cleared box and a box showing "Auto" are saved alike.
bool IsAuto(const QString &text)
{
    return text.isEmpty() || text.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0;
}

bool IsReadOnlyExisting(const QString &file)
{
    return IsReadOnlyFileW(file);
}

// name (lower case) -> value of one lower level's file.
using ParentValues = QHash<QString, QString>;

// A file that cannot be loaded gives an empty table, which the comparison treats as a level that
// names no option.
ParentValues LoadParentIniValues(const QString &file)
{
    ParentValues values;
    MameOptionFile lines;
    if (!lines.Load(file))
        return values;
    for (int i = 0; i < lines.LineCount(); ++i) {
        QByteArrayView line = lines.Line(i);
        while (!line.isEmpty() && line.front() == ' ')
            line = line.sliced(1);
        if (line.isEmpty() || line.front() == '#')
            continue;
        const QByteArray name = MameIniLineName(line);
        if (name.isEmpty())
            continue;
        // The keys are lower case because InheritedValue lowers the names it looks for.
        const QString key = QString::fromLatin1(name).toLower();
        if (!values.contains(key))
            values.insert(key, DecodeText(MameIniLineValue(line)));
    }
    return values;
}

std::vector<ParentValues> LoadParentInisForValidation(const MameOptionsState &state)
{
    std::vector<ParentValues> levels;   // nearest lower level first
    // Level 1 has no custom level below it, and the main level (255) lies outside the range. With
    // validation off the list is empty too, and values are then compared with the main level
    // alone.
    if (!state.ValidateAllCustomFiles || state.Level <= 1 || state.Level > CustomIniGame)
        return levels;
    // Walks downward so that the nearest level comes first: an edit at level 9 loads 8, 7 and so
    // on to 1. A level without a file leaves no gap in the list.
    for (int level = state.Level - 1; level >= 1; --level) {
        const QString file = CustomIniLevelFile(level, state.Game, state.IniFolder, state.Build,
                                                DriverFilePolicy::CompareOnSave);
        if (!file.isEmpty() && QFileInfo(file).isFile())
            levels.push_back(LoadParentIniValues(file));
    }
    return levels;
}

// One option a save may write: its name as MAME spells it, the section MAME keeps it in, and the
// value MAME uses when no file of the chain names it.
struct OptionToWrite {
    QByteArray Name;
    // Empty for an option taken from the main option file or from the vocabulary alone, where no
    // heading is known.
    QByteArray Section;
    QString Value;
};

// The options a save may write, in the order of MAME's own option files: what this MAME lists
// itself, or, when it could not be asked, the options of its main option file and then every
// other option the editor knows, under the section MAME keeps it in.
std::vector<OptionToWrite> OptionsToWrite(const MameOptionsState &state, const MameOptionFile &main)
{
    std::vector<OptionToWrite> options;
    // MAME's own list is taken whole; the main option file is not consulted for further names.
    if (state.Reported) {
        for (const MameReportedOption &option : *state.Reported)
            options.push_back({option.Name, option.Section, DecodeText(option.Value)});
        return options;
    }
    QSet<QByteArray> seen;
    QSet<const MameOptionEntry *> entries;
    // The first name added for an option wins. The entry test catches a second name of the same
    // option, the name test repeated lines of an option the vocabulary does not know.
    const auto add = [&](const QByteArray &name, const QByteArray &section, const QString &value) {
        const MameOptionEntry *entry = FindMameOption(name);
        if (seen.contains(name) || (entry && entries.contains(entry)))
            return;
        seen.insert(name);
        if (entry)
            entries.insert(entry);
        options.push_back({name, section, value});
    };
    // The main file goes first so that its spelling and value are the ones kept. The section list
    // follows because it brings headings, and the vocabulary last, for what neither of them named.
    for (int i = 0; i < main.LineCount(); ++i)
        if (const QByteArray name = MameIniLineName(main.Line(i)); !name.isEmpty())
            add(name, QByteArray(), DecodeText(MameIniLineValue(main.Line(i))));
    for (const MameSectionOption &option : MameOptionsInSectionOrder())
        add(option.Name, option.Heading, QString());
    for (const MameOptionEntry &entry : MameOptionVocabulary())
        add(MameOptionMainName(entry).toLatin1(), QByteArray(), QString());
    return options;
}

// Where MAME could not be asked and its main option file lacks the option: whether the user set
// it apart from what the main level gave when the files were read. Nothing when that is not known.
std::optional<bool> UnaskedOptionChanged(const MameOptionsState &state, const MameOptionEntry &entry, const QString &value)
{
    // No value is an answer of its own here, different from false: it makes WriteMameIni compare
    // with the values as read instead.
    if (state.Reported || state.MainLevelValues.isEmpty())
        return std::nullopt;
    const auto it = state.MainLevelValues.constFind(MameOptionMainName(entry));
    if (it == state.MainLevelValues.constEnd())
        return std::nullopt;
    return *it != value;
}

// The lines of a file that set the option, under any of its names.
std::vector<int> LinesOfOption(const MameOptionFile &file, const MameOptionEntry &entry)
{
    // An option may have older names besides its main one, and a file may use one of them or
    // repeat a line. The indexes come back in rising order, so back() is the last such line in the
    // file.
    const QStringList names = MameOptionNames(entry);
    std::vector<int> lines;
    for (int i = 0; i < file.LineCount(); ++i) {
        const QByteArray name = MameIniLineName(file.Line(i));
        if (!name.isEmpty() && names.contains(QString::fromLatin1(name)))
            lines.push_back(i);
    }
    return lines;
}

// The value of the nearest lower level that names the option, under any of its names.
std::optional<QString> InheritedValue(const std::vector<ParentValues> &levels, const MameOptionEntry &entry)
{
    // The levels are the outer loop, so a nearer file that uses one of the option's other names
    // still beats a farther file that uses the main one.
    const QStringList names = MameOptionNames(entry);
    for (const ParentValues &level : levels)
        for (const QString &name : names)
            if (const auto it = level.constFind(name.toLower()); it != level.constEnd())
                return *it;
    return std::nullopt;
}

// MAME's ui.ini of the edited main option file.
MameOptionFileTarget MameUiIniForChange(const MameOptionsState &state)
{
    return MameOptionFileForChange(EditorIniFolders(state), QStringLiteral("ui.ini"));
}

// true when ui.ini needed no change or took it. A ui.ini that lacks the option gets it; with no
// ui.ini at all, the user's copy starts as the one MAME itself writes.
bool SaveSkipWarnings(MameOptionsState &state)
{
    // The setting belongs to the main option file's editor; a custom file, or a control that is
    // not enabled, leaves ui.ini alone and counts as success.
    if (!state.IsEnabled(QStringLiteral("SkipWarnings")) || state.Tag != 0)
        return true;
    const MameOptionFileTarget ui = MameUiIniForChange(state);
    MameOptionFile file;
    const bool exists = !ui.Source.isEmpty() && file.Load(ui.Source);
    int line = exists ? file.FindOption("skip_warnings") : -1;
    const QByteArray value = state.Checked.value(QStringLiteral("SkipWarnings")) ? "1" : "0";
    // A missing file or line is compared as "0". An unticked box therefore never creates a ui.ini
    // or adds the line, while a ticked one does.
    if ((line >= 0 ? MameIniLineValue(file.Line(line)) : QByteArray("0")) == value)
        return true;   // MAME's own default is 0
    // Source is the file that was read and Target the one to write, and the two may differ. An
    // empty Target means that no place for the change was found.
    if (ui.Target.isEmpty() || IsReadOnlyExisting(ui.Target))
        return false;
    if (!exists) {
        // The new file must be the very one chosen as target, otherwise the change would land in a
        // file other than the one checked above. Its lines are new, so the option has to be
        // searched for again.
        const QString made = MakeMameOptionFileForSave(state.ExePath, QStringLiteral("ui.ini"));
        if (made != ui.Target || !file.Load(made))
            return false;
        line = file.FindOption("skip_warnings");
    }
    if (line >= 0)
        file.ReplaceLine(line, FormatMameIniLine("skip_warnings", value));
    else
        file.AddOption("UI MISC OPTIONS", FormatMameIniLine("skip_warnings", value));
    return SaveMameOptionFile(file, ui.Target) == MameSaveResult::Saved;
}

// Ownership is tested before the read-only flag, so a file to which both apply is reported as not
// the user's own. What has neither flag is a plain write failure.
MameSaveResult SaveResultOf(const FileWriteResult &written)
{
    if (written)
        return MameSaveResult::Saved;
    if (written.notUsersOwn)
        return MameSaveResult::NotUsersOwn;
    return written.readOnly ? MameSaveResult::ReadOnly : MameSaveResult::WriteFailed;
}

} // namespace

MameSaveResult SaveMameOptionFile(const MameOptionFile &file, const QString &path)
{
    const MameSaveResult saved = SaveResultOf(file.SaveUsersOwn(path));
    // Done after a failed write too, and for the folder rather than the file, because a save may
    // have added a name to it.
    InvalidateFolderListing(QFileInfo(path).absolutePath());
    return saved;
}

// Saved means only that nothing stands in the way; nothing has been written at this point.
// WriteMameIni asks before it reads any file, SaveCustomOptionFile asks again just before the
// write.
MameSaveResult CustomOptionFileRefusal(const QString &path)
{
    if (path.isEmpty())
        return MameSaveResult::EmptyCustomPath;
    if (IsReadOnlyExisting(path))
        return MameSaveResult::ReadOnly;
    if (!IsUsersOwnPath(path))
        return MameSaveResult::NotUsersOwn;
    return MameSaveResult::Saved;
}

MameSaveResult SaveCustomOptionFile(const MameOptionFile &lines, const QString &path)
{
    if (const MameSaveResult refused = CustomOptionFileRefusal(path); refused != MameSaveResult::Saved)
        return refused;
    // No lines means that no value differs from the lower levels. The file is then removed instead
    // of being left empty, and the result is Removed so that the caller can tell.
    if (lines.LineCount() > 0)
        return SaveMameOptionFile(lines, path);
    // Nothing left to differ is no reason to remove a file whose read failed: what it holds was
    // never read.
    if (!UnreadFileRefusal(path).isEmpty())
        return MameSaveResult::WriteFailed;
    const FileWriteResult removed = RemoveUsersOwnFile(path);
    InvalidateFolderListing(QFileInfo(path).absolutePath());
    return removed ? MameSaveResult::Removed : SaveResultOf(removed);
}

MameOptionFileTarget MainOptionFileForChange(const MameOptionsState &state)
{
    // Only the file's name is taken from the state. The folder comes from the ini folders, so the
    // target can lie elsewhere than the file that was read.
    return MameOptionFileForChange(EditorIniFolders(state), QFileInfo(state.MainOptionFile).fileName());
}

MameSaveResult SaveMainOptionFile(MameOptionsState &state, const MameOptionFile &file, bool changed)
{
    // Cleared first, so that a path from an earlier save does not show up in this one's message;
    // MameSavedOptionFile falls back to the main option file while it is empty.
    state.SavedOptionFile.clear();
    // An unchanged file is reported as saved without touching the disk, even where it could not
    // have been written.
    if (!changed)
        return MameSaveResult::Saved;
    const MameOptionFileTarget where = MainOptionFileForChange(state);
    if (where.Target.isEmpty()) {
        // Nothing is written in this branch. The path is kept so that the error message can name
        // the file that was wanted.
        state.SavedOptionFile = where.Wanted.isEmpty() ? state.MainOptionFile : where.Wanted;
        switch (where.Refused) {
        case MameChangeRefusal::NotOwn: return MameSaveResult::NotUsersOwn;
        case MameChangeRefusal::FolderNotWritable: return MameSaveResult::FolderNotWritable;
        default: return MameSaveResult::ReadOnly;
        }
    }
    // Set before the write, so that a failure can be reported with the path it concerns.
    state.SavedOptionFile = where.Target;
    const MameSaveResult saved = SaveMameOptionFile(file, where.Target);
    ForgetMameIniFolders();   // the inipath may have changed, or a new copy is read first
    // The state moves to the new file only after a successful write; the next save then loads that
    // copy. After a failure it still points to the file that was read.
    if (saved == MameSaveResult::Saved)
        state.MainOptionFile = where.Target;
    return saved;
}

// Mode 1 compares as numbers, other modes compare the exact text. "1.0" and "1.00" are equal in
// mode 1 and different in mode 0.
bool MameValuesDiffer(const QString &inherited, const QString &value, int mode)
{
    if (mode != 1)
        return inherited != value;
    bool ok1 = false, ok2 = false;
    const double a = inherited.trimmed().toDouble(&ok1);
    const double b = value.trimmed().toDouble(&ok2);
    // A value that is not a number, such as "auto", falls back to a comparison of the trimmed
    // texts.
    if (!ok1 || !ok2)
        return inherited.trimmed() != value.trimmed();
    // The small tolerance keeps rounding in the conversion from counting as a change.
    return std::fabs(a - b) > 1e-9;
}

// Gives the text to save for one option, built from the state of its control. No value means that
// the option is not for this save and its line must be left alone; an empty string is a real
// value. The state is not const because a blank text option gets its default put in.
std::optional<QString> MameOptionValue(MameOptionsState &s, const MameOptionEntry &entry, int *compareMode)
{
    // Set before the first return, so the mode is valid whatever value comes back. Only decimal
    // options are compared as numbers.
    if (compareMode)
        *compareMode = entry.kind == K::Float ? 1 : 0;
    const QString control = QString::fromLatin1(entry.control);
    const QString name = MameOptionMainName(entry);
    // A value the reader could not take is written back as the file had it, until it is changed.
    const auto kept = s.Kept.constFind(control);
    // The control still shows what it showed after reading, so the user has not touched it. Screen
    // entries skip this test and are built from their row below.
    if (kept != s.Kept.constEnd() && s.Snapshot(control) == kept->shown && entry.kind != K::Screen)
        return kept->raw;
    const int index = s.ItemIndex(control);
    switch (entry.kind) {
    case K::Folder:
    case K::ControllerPath:
        return s.Text.value(control);
    case K::FolderList:
        return s.Folders.value(control).join(QLatin1Char(';'));
    case K::Bool:
        return s.Checked.value(control) ? QStringLiteral("1") : QStringLiteral("0");
    case K::Int:
        // The position is a decimal number and is rounded, not cut: 2.6 is saved as 3.
        return QString::number(qRound(s.Position.value(control)));
    case K::Float:
        // For this kind param is a printf format that must take exactly one double: "%.2f" turns 1
        // into "1.00".
        return QString::asprintf(entry.param, s.Position.value(control));
    case K::Text: {
        QString text = s.Text.value(control);
        // The default goes into the state as well, so that the editor and the saved file agree. An
        // option with an empty param has no default and stays blank.
        if (text.isEmpty() && *entry.param) {
            text = QString::fromLatin1(entry.param);
            s.Text.insert(control, text);
        }
        if (name == QLatin1String("statename"))
            text = text.toLower();
        return text;
    }
    case K::TextDefault:
        return s.Text.value(control);
    case K::TextNone: {
        const QString text = s.Text.value(control);
        return text.isEmpty() || text.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0 ? QStringLiteral("none") : text;
    }
    case K::AutoCustom: {
        // The typed value lives under the control's name with "Custom" added. It counts only while
        // the second choice is selected, and a blank one is saved as "auto".
        const QString edit = s.Text.value(control + QStringLiteral("Custom"));
        return index == 1 && !edit.isEmpty() ? edit : QStringLiteral("auto");
    }
    case K::ListNumber:
        // The offset shifts the list position to the number: with an offset of 1, position 0 gives
        // -1 and position 3 gives 2. No selection counts as the first position.
        return QString::number(qMax(index, 0) - entry.offset);
    case K::NumProcessors:
        // The position is itself the number of processors, so the list has to run without gaps
        // after its first entry.
        return index <= 0 ? QStringLiteral("auto") : QString::number(index);
    case K::ListText: {
        const QString text = s.ItemText(control);
        if (name == QLatin1String("snapview"))
            return text.isEmpty() ? QStringLiteral("internal") : text.toLower();
        // The first position means no choice and is saved empty. Other entries keep their case,
        // unlike the remaining list options, which are lowered.
        if (name == QLatin1String("ctrlr") || name == QLatin1String("ramsize"))
            return index <= 0 ? QString() : text;
        return text.toLower();
    }
    case K::Keyword: {
        const auto table = MameKeywordTable(entry);
        if (name == QLatin1String("debug_internal"))
            return index == 1 || index == 2 ? QStringLiteral("1") : QStringLiteral("0");
        // Here sound is a plain on/off option: the last item of the list is off and the others are
        // on. With four items, position 3 gives "0" and position 1 gives "1".
        if (name == QLatin1String("sound") && s.SoundBooleanTag == 1)
            return index == int(s.Items.value(control).size()) - 1 ? QStringLiteral("0") : QStringLiteral("1");
        // The third choice is the debugger of the platform, whose keyword differs between the two
        // kinds of build.
        if (name == QLatin1String("debugger") && index == 2)
            return s.SdlBuild ? QStringLiteral("qt") : QStringLiteral("windows");
        // No selection, or a position beyond the table. Three options get a keyword of their own
        // here, the others "auto".
        if (index < 0 || index >= int(table.size())) {
            if (name == QLatin1String("scalemode"))
                return QStringLiteral("none");
            if (name == QLatin1String("samplerate"))
                return QStringLiteral("48000");
            if (name == QLatin1String("ui"))
                return QStringLiteral("cabinet");
            return QStringLiteral("auto");
        }
        // The first entry of a table row is the spelling that is written.
        return table[size_t(index)].first();
    }
    case K::Video: {
        // The order must match that of the list box, as the position is the index: 2 is "ddraw" in
        // one table and "opengl" in the other. A new entry also needs the bound below changed, or
        // it is saved as "auto".
        static const char *const windows[] = {"auto", "gdi", "ddraw", "d3d", "opengl", "bgfx", "none"};
        static const char *const sdl[] = {"auto", "soft", "opengl", "accel", "bgfx", "none"};
        if (index < 0 || index >= (s.SdlBuild ? 6 : 7))
            return QStringLiteral("auto");
        return QString::fromLatin1(s.SdlBuild ? sdl[index] : windows[index]);
    }
    case K::SnapSize: {
        const QString w = s.Text.value(QStringLiteral("SnapSizeWidth")), h = s.Text.value(QStringLiteral("SnapSizeHeight"));
        // A size needs both numbers: 640 and 480 give "640x480", while 640 with a blank height
        // gives "auto".
        if (s.Checked.value(QStringLiteral("SnapSizeAuto")) || w.isEmpty() || h.isEmpty())
            return QStringLiteral("auto");
        return w + QLatin1Char('x') + h;
    }
    case K::DebuggerFont:
        // This font stands for the default choice, so picking it is saved as "auto" and not by its
        // name.
        return s.DebuggerFontName == QLatin1String("Lucida Console") || s.DebuggerFontName.isEmpty() ? QStringLiteral("auto")
                                                                                                    : s.DebuggerFontName;
    case K::Bios:
        // Without a valid selection the value is empty, not missing, so an earlier choice can
        // still be cleared.
        if (s.BiosSelected < 0 || s.BiosSelected >= int(s.BiosSets.size()))
            return QString();
        return s.BiosSets[size_t(s.BiosSelected)].SetName;
    case K::Language: {
        if (s.Languages.empty())
            return std::nullopt;   // no language folder to choose from: the line stays as it is
        if (s.LanguageSelected < 0 || s.LanguageSelected >= int(s.Languages.size()))
            return QStringLiteral("English");
        const QString caption = s.Languages[size_t(s.LanguageSelected)].Caption;
        if (caption.isEmpty())
            return QStringLiteral("English");
        // A caption with a space is put in quotes so that it reads as one value.
        return caption.contains(QLatin1Char(' ')) ? QLatin1Char('"') + caption + QLatin1Char('"') : caption;
    }
    case K::Plugin: {
        // Plugins take part only when Tag is 1. There an empty list is still a value: with no row
        // ticked the result is an empty string.
        if (s.Tag != 1)
            return std::nullopt;
        QStringList names;
        for (const MamePluginRow &row : s.Plugins)
            if (row.Checked)
                names << row.Name;
        return names.join(QLatin1Char(','));
    }
    case K::Screen: {
        // The offset packs row and field as row * 8 + field, so 17 means row 2, field 1. A row can
        // thus have at most eight fields.
        const int rowIndex = entry.offset / 8;
        const MameScreenRow &row = s.ScreenSettings[size_t(rowIndex)];
        const int field = entry.offset % 8;
        QString value;
        // The resolution option carries the refresh rate as well, so one value is made from two
        // fields of the row.
        if (field == ScreenFieldResolution)
            value = FormatResolutionValue(row.Field[ScreenFieldResolution], row.Field[ScreenFieldRefresh]);
        else if (field == ScreenFieldView && rowIndex == 0)
            value = ExpandScreenView(row.Field[ScreenFieldView]);
        else if (field == ScreenFieldView) {
            // The reader shortened "Screen N Cropped" of the per-screen views too: give it back.
            value = row.Field[ScreenFieldView];
            // Row 0 holds the settings for all screens and row 1 those of screen 0, hence the
            // minus one: "Cropped" in row 2 becomes "Screen 1 Cropped".
            if (value == QLatin1String("Cropped") || value == QLatin1String("Stretched"))
                value = QStringLiteral("Screen %1 %2").arg(rowIndex - 1).arg(value);
        } else
            value = row.Field[size_t(field)];
        // MAME's keyword is "auto": the boxes show it as "Auto".
        return IsAuto(value) ? QStringLiteral("auto") : value;
    }
    // SkipWarnings has its value in ui.ini and is saved by SaveSkipWarnings; returning nothing
    // keeps it out of the file written here.
    case K::SkipWarnings:
    case K::Ignored:
        return std::nullopt;
    }
    return std::nullopt;
}

// Saves the state to the main option file or to the custom file, depending on Tag. The first
// problem found ends the save, and its result is what MameSaveErrorMessage takes.
MameSaveResult WriteMameIni(MameOptionsState &state)
{
    if (state.MainOptionFile.isEmpty())
        return MameSaveResult::EmptyMainPath;
    NoteAnswerSinceOpen(state);
    if (state.Tag == 0) {
        // A failure here does not stop the main file from being saved. It is remembered and
        // reported at the end.
        const bool uiSaved = SaveSkipWarnings(state);
        MameOptionFile file;
        if (!file.Load(state.MainOptionFile))
            return MameSaveResult::MainMissing;
        // The values as they were read: an option whose value the user left alone keeps its line
        // byte for byte, however the editor would spell it ("1.0" stays, not "1.00"), and an
        // option the file lacks stays out of it.
        MameOptionsState asRead = state;
        // The copy is filled from the same file, so both sides of the comparison below pass
        // through MameOptionValue and are spelled alike. A file's "1.0" becomes "1.00" on both
        // sides and counts as untouched.
        ReadMainOptionFile(asRead);
        bool changed = false;
        state.AddedUnasked.clear();
        for (const OptionToWrite &option : OptionsToWrite(state, file)) {
            const MameOptionEntry *entry = FindMameOption(option.Name);
            // A name the vocabulary does not know has no control in the editor, so its line stays
            // in the file as it is.
            if (!entry)
                continue;
            const std::optional<QString> value = MameOptionValue(state, *entry);
            if (!value)
                continue;
            // Searched anew for each option, because an option added in an earlier round may have
            // moved the lines.
            const std::vector<int> lines = LinesOfOption(file, *entry);
            const std::optional<bool> unasked = lines.empty() ? UnaskedOptionChanged(state, *entry, *value) : std::nullopt;
            // For an option the file lacks, the value remembered from the main level decides where
            // it is known; otherwise the value as read does.
            if (unasked ? !*unasked : MameOptionValue(asRead, *entry) == value)
                continue;
            for (const int i : lines) {
                // A line that already holds the value keeps its own spacing.
                if (DecodeText(MameIniLineValue(file.Line(i))) == *value)
                    continue;
                // The line keeps the name it had, which may be one of the option's other names.
                // Repeated lines all get the new value, so it does not matter which of them is
                // read.
                file.ReplaceLine(i, FormatMameIniLine(MameIniLineName(file.Line(i)), value->toUtf8()));
                changed = true;
            }
            if (lines.empty()) {
                file.AddOption(option.Section, FormatMameIniLine(option.Name, value->toUtf8()));
                changed = true;
                // Noted for MameUnaskedSaveText, which lists the options that were added without
                // an answer from MAME.
                if (!state.Reported)
                    state.AddedUnasked << QString::fromLatin1(option.Name);
            }
        }
        const MameSaveResult saved = SaveMainOptionFile(state, file, changed);
        // An error of the main file takes precedence. The ui.ini failure shows only when the main
        // file itself gave no error.
        return saved == MameSaveResult::Saved && !uiSaved ? MameSaveResult::WriteFailed : saved;
    }

    // Asked before any file is read, so a custom file that could not be written ends the save at
    // once.
    if (const MameSaveResult refused = CustomOptionFileRefusal(state.CustomOptionFile); refused != MameSaveResult::Saved)
        return refused;
    MameOptionFile main;
    if (!main.Load(state.MainOptionFile))
        return MameSaveResult::MainMissing;   // the custom file stays as it was
    const std::vector<ParentValues> parents = LoadParentInisForValidation(state);
    // What the editor shows for the values of the main level, for the options the main option
    // file lacks: such an option is saved only when the user set another value than MAME's.
    MameOptionsState asMain = state;
    // This works on a copy, so the user's settings in state are not overwritten by the main
    // file's.
    ReadMainOptionFile(asMain);
    MameOptionFile out;
    // The custom file is built anew and its earlier lines are not carried over. That is how an
    // option set back to the inherited value disappears from it.
    out.LoadFromBytes(QByteArray());
    state.AddedUnasked.clear();
    for (const OptionToWrite &option : OptionsToWrite(state, main)) {
        const MameOptionEntry *entry = FindMameOption(option.Name);
        // Folders and controller paths are saved in the main option file only.
        if (!entry || entry->kind == K::Folder || entry->kind == K::FolderList || entry->kind == K::ControllerPath)
            continue;
        int mode = 0;
        const std::optional<QString> value = MameOptionValue(state, *entry, &mode);
        if (!value)
            continue;
        // Spelled as the main option file spells it; MAME reads the last of repeated lines.
        const std::vector<int> lines = LinesOfOption(main, *entry);
        const QByteArray name = lines.empty() ? option.Name : MameIniLineName(main.Line(lines.back()));
        // True when neither the main file nor MAME itself can give a value to compare with, but
        // the editor remembers what the main level held when it was read.
        const bool unasked = lines.empty() && !state.Reported && state.MainLevelValues.contains(MameOptionMainName(*entry));
        // The value to compare with comes from the remembered main level, from the editor's
        // reading of the main file, with MAME's default behind it, or from the option's last line
        // in that file.
        QString inherited = unasked ? state.MainLevelValues.value(MameOptionMainName(*entry))
            : lines.empty()         ? MameOptionValue(asMain, *entry).value_or(option.Value)
                                    : DecodeText(MameIniLineValue(main.Line(lines.back())));
        // A lower custom file overrides the main level. If the main file has 1, vertical.ini has 0
        // and the user wants 1 for the game, the line must be written although it equals the main
        // file's.
        if (const std::optional<QString> lower = InheritedValue(parents, *entry))
            inherited = *lower;
        if (MameValuesDiffer(inherited, *value, mode)) {
            out.AppendLine(FormatMameIniLine(name, value->toUtf8()));
            if (unasked)
                state.AddedUnasked << QString::fromLatin1(name);
        }
    }
    return SaveCustomOptionFile(out, state.CustomOptionFile);
}

QHash<QString, QString> MameOptionValues(const MameOptionsState &state)
{
    MameOptionsState values = state;   // a text option's default is put into its edit
    QHash<QString, QString> out;
    // Options for which MameOptionValue gives nothing are absent from the result, so a caller can
    // tell them from options with an empty value.
    for (const MameOptionEntry &entry : MameOptionVocabulary())
        if (const std::optional<QString> value = MameOptionValue(values, entry))
            out.insert(MameOptionMainName(entry), *value);
    return out;
}

// An empty text means there is nothing to tell. A main file saved without any answer gets a
// message even if no option was added, because its folder was a guess; a custom file gets one only
// when options were added.
QString MameUnaskedSaveText(const MameOptionsState &state, const QString &file)
{
    // An answer that came while the window was open named the folders the save went to.
    if (state.Reported || file.isEmpty() || ((state.Tag != 0 || state.AnsweredSinceOpen) && state.AddedUnasked.isEmpty()))
        return {};
    // A MAME that is only slow is still heard: its answer counts from the next save on.
    const QString why = state.AnsweredSinceOpen ? QStringLiteral("it answered -showconfig only after this window had opened")
        : state.ReportLate                      ? QStringLiteral("it has not answered -showconfig yet")
                                                : QStringLiteral("it gave no answer to -showconfig");
    if (state.AddedUnasked.isEmpty())
        return QStringLiteral("    This MAME could not be asked where it reads its option files (%1), so the settings were "
                              "saved in the file below, which MAME reads when its option files are in their usual "
                              "folders.\r\n%2")
            .arg(why, file);
    // The three texts are put in by one call, so a percent sign in an option or file name is not
    // taken for a place marker.
    return QStringLiteral("    This MAME could not be asked which options it knows (%1), so the options its file lacked "
                          "were added as you set them: %2.\r\n%3")
        .arg(why, state.AddedUnasked.join(QStringLiteral(", ")), file);
}

QString MameSavedOptionFile(const MameOptionsState &state)
{
    // After a refused or failed save this is the file that was meant, not one that was written.
    // With nothing to change the main option file itself is named.
    return state.Tag == 0 ? (state.SavedOptionFile.isEmpty() ? state.MainOptionFile : state.SavedOptionFile) : state.CustomOptionFile;
}

QString MameSaveErrorMessage(const MameOptionsState &state, MameSaveResult result, bool simpleEditor)
{
    const QString error = MameSaveErrorText(result, simpleEditor);
    // Only these results concern one particular file. The others, such as a blank file name, have
    // no path worth showing.
    const bool namesFile = result == MameSaveResult::ReadOnly || result == MameSaveResult::WriteFailed
        || result == MameSaveResult::NotUsersOwn || result == MameSaveResult::FolderNotWritable;
    if (error.isEmpty() || !namesFile)
        return error;
    const QString file = MameSavedOptionFile(state);
    // The reason stays empty for a read-only file or folder, as the error text already says it.
    QString why = result == MameSaveResult::NotUsersOwn ? NoHomeReason() : QString();
    // A write that failed says why: the system's reason, or the refusal's (a read that failed).
    if (result == MameSaveResult::WriteFailed)
        why = WriteFailureReason(file).isEmpty() ? RefusedLinkWriteReason(file) : WriteFailureReason(file);
    return error + QStringLiteral("\r\n") + file + (why.isEmpty() ? QString() : QStringLiteral("\r\n") + why);
}

QString MameSaveErrorText(MameSaveResult result, bool simpleEditor)
{
    switch (result) {
    case MameSaveResult::EmptyMainPath:
        return simpleEditor ? QStringLiteral("    Emulator .ini filename is blank. Please try selecting an emulator again in "
                                             "Emulators Setup screen. Aborting...")
                            : QStringLiteral("    Emulator .ini filename is blank. Please try selecting an emulator again in "
                                             "Arcade Emulators Setup screen. Aborting...");
    case MameSaveResult::EmptyCustomPath:
        return QStringLiteral("    Custom .ini filename is blank. Please make sure that a game or a system is selected in the "
                              "main screen. Aborting...");
    case MameSaveResult::ReadOnly:
        return QStringLiteral("    The file is read-only and was left as it was.");
    case MameSaveResult::FolderNotWritable:
        return QStringLiteral("    The folder of the file cannot be written, so the file cannot be made or replaced there. "
                              "Nothing was saved.");
    case MameSaveResult::NotUsersOwn:
        return QStringLiteral("    The file belongs to the system or to another user and was left as it was. Nothing was saved.");
    case MameSaveResult::MainMissing:
        return QStringLiteral("    The emulator's .ini file cannot be read. Nothing was saved.");
    case MameSaveResult::WriteFailed:
        return QStringLiteral("    The file could not be written. Nothing was changed.");
    // Saved and Removed end here: an empty text is how a caller sees that there was no error.
    default:
        return QString();
    }
}
