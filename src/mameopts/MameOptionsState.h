#pragma once

#include "core/MameIniPath.h"
#include "mameopts/CustomIniChain.h"
#include "mameopts/MameOptionVocabulary.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// One row of the per-screen settings: screen name, aspect, resolution, refresh and view.
struct MameScreenRow {
    std::array<QString, 5> Field;
};

struct MamePluginRow {
    QString Description, Name, Version, Author;
    bool Checked = false;
    bool LoadedChecked = false;   // the tick as read, so that a save writes only changed ticks
};
struct MameChainRow {
    QString Title, Name, Author;
};
struct MameBiosRow {
    QString Description, SetName;
    bool Bold = false;
};
struct MameLanguageRow {
    QString Caption;
    bool Bold = false;
};

// The full option editor without its window: one value per control, the value lists of the
// sources, the per-screen rows and the editor's fields. The reader fills it from option files,
// the writer saves it, and the window's pages show and change it.
class MameOptionFile;

class MameOptionsState {
public:
    MameOptionsState();

    // Fields the opener sets.
    int Tag = 0;                       // 0 main option file, 1 a custom option file
    int Level = CustomIniMain;
    int Build = -1;
    int ArcadeSystem = 1;
    bool SdlBuild = false;
    bool ValidateAllCustomFiles = false;
    QString MainOptionFile;
    QString CustomOptionFile;
    // The file MAME reads today when the edited one is still to be made as a writable copy of it
    // (one that may not be rewritten, such as a system-wide file): its values are shown.
    QString CustomOptionSource;
    // The file the last save of the main option file wrote, or meant to write when it could not;
    // empty when it had nothing to write.
    QString SavedOptionFile;
    QString ExePath;
    QString VersionText;
    QString IniFolder;                 // the system's ini folder (custom chain)
    CustomIniGameInfo Game;            // the selected game (custom chain)
    bool GameIsBiosSet = false;

    // Control values, by the control's object name.
    QHash<QString, bool> Checked;
    QHash<QString, int> Index;             // list selection, -1 for none
    QHash<QString, QStringList> Items;     // list items
    QHash<QString, double> Position;       // gauges and the screens track bar
    QHash<QString, QString> Text;          // edits
    QHash<QString, QStringList> Folders;   // FolderROMs, FolderArtworks, FolderIniFiles
    QSet<QString> Disabled;                // controls of options the installed build lacks
    // Controls of options this MAME does not know (control -> the option's name): never saved.
    QHash<QString, QString> Unknown;
    // Every option the installed MAME knows, with its section and its value now (LoadReportedOptions);
    // nothing when it could not be asked: then the main option file's own lines are all it knows.
    std::optional<std::vector<MameReportedOption>> Reported;
    // With nothing reported: MAME had not answered yet when it was asked (a slow one, still heard).
    bool ReportLate = false;
    // With nothing reported: its answer came after the window opened, before the last save (so the
    // save went where MAME reads, but what the window showed was not checked against it).
    bool AnsweredSinceOpen = false;
    QHash<QString, QString> Hint;          // hints and captions the value sources set
    // What every option's value was as the main level gave it when the files were last read (by
    // the option's main name): where MAME could not be asked, an option its main option file
    // lacks is saved when the user set it apart from this.
    QHash<QString, QString> MainLevelValues;
    // The options the last save added to a file while MAME could not be asked which options it
    // knows (the user is told).
    QStringList AddedUnasked;

    int SoundBooleanTag = 0;               // SoundOutputMethod holds the old boolean form
    std::array<MameScreenRow, 5> ScreenSettings;   // all screens, then screens 0..3
    QString SnapSizeRaw;
    QString BiosRaw;
    QString DebuggerFontName = QStringLiteral("Lucida Console");
    int EffectsSubPage = 2;                // 1 BGFX, 2 Direct3D, 3 OpenGL

    std::vector<MamePluginRow> Plugins;
    std::vector<MameChainRow> Chains;
    std::vector<MameBiosRow> BiosSets;
    int BiosSelected = -1;
    std::vector<MameLanguageRow> Languages;
    int LanguageSelected = -1;

    // Messages of the last read ("The auto-boot delay is higher ..."), shown by the window.
    QStringList ReaderMessages;

    // A value the reader could not take (not a number, out of range) keeps the file's text:
    // written back as long as the control still shows what it showed after the read.
    struct KeptValue {
        QString raw;
        QString shown;
    };
    QHash<QString, KeptValue> Kept;

    // Every control back to its value before any file is read.
    void ResetToDesign();
    // The control's value as one text (for comparisons and the kept values).
    QString Snapshot(const QString &control) const;

    bool IsEnabled(const QString &control) const { return !Disabled.contains(control); }
    int ItemIndex(const QString &control) const { return Index.value(control, -1); }
    QString ItemText(const QString &control) const;
    // Selects the item whose text matches (case-insensitive); -1 when none does.
    int FindItem(const QString &control, const QString &text) const;
};

// Reads one option file into the state: every known option of the file in order, later lines
// overriding earlier ones; folder options only with `folders`. A missing file reads nothing.
// With SkipWarnings enabled (main option editor), "skip_warnings" comes first from the "ui.ini"
// beside the file.
void ReadMameIni(MameOptionsState &state, const QString &fileName, bool folders);
// The custom chain after the main option file: levels 1..Level, then the edited file.
void ReadCustomIniChain(MameOptionsState &state);
// "Reload Settings": the main option file with folders, then the chain of a custom file.
void ReloadMameOptions(MameOptionsState &state);
// The main option file with its folders, over the values MAME uses for the options the file lacks.
void ReadMainOptionFile(MameOptionsState &state);
// Asks the installed MAME which options it knows (see MameReportedOptions).
void LoadReportedOptions(MameOptionsState &state);
// At a save: whether MAME's answer came meanwhile where it had not answered when the window opened
// (AnsweredSinceOpen), waiting for nothing.
void NoteAnswerSinceOpen(MameOptionsState &state);
// The text a control of an option this MAME does not know shows.
QString UnknownOptionHint(const QString &option);

// Option values shared by reader, writer and the screen page.
struct ResolutionValue {
    QString resolution, refresh;
};
ResolutionValue ParseResolutionValue(const QString &value);
QString FormatResolutionValue(const QString &resolution, const QString &refresh);
QString NormalizeScreenView(const QString &view);
QString ExpandScreenView(const QString &view);

// What a save did.
enum class MameSaveResult {
    Saved,             // the file was written
    Removed,           // a custom file without differences: no file afterwards
    ReadOnly,          // the file is read-only and stays as it was
    NotUsersOwn,       // the only file a save could write is a system file or another user's
    FolderNotWritable, // the file, or the user's copy of it, cannot be made or replaced in its folder
    EmptyMainPath,
    EmptyCustomPath,
    MainMissing,       // the main option file cannot be read: nothing changed
    WriteFailed,
};
// The value the writer stores for an option of the vocabulary (compare mode 1 for numbers).
// Nothing for the options a mode leaves alone (folders in custom files, "plugin" in the main file).
std::optional<QString> MameOptionValue(MameOptionsState &state, const MameOptionEntry &entry, int *compareMode = nullptr);
// Saves the state: mode 0 rewrites the lines of the main option file whose value was changed (and
// "skip_warnings" of its "ui.ini"), mode 1 writes the custom file with the options that differ
// from the inherited ones.
MameSaveResult WriteMameIni(MameOptionsState &state);
// Where a save of the main option file goes (MameOptionFileForChange over the folders MAME reads
// it from): Target is the file Ok writes, empty when none may be written.
MameOptionFileTarget MainOptionFileForChange(const MameOptionsState &state);
// The edited lines of the main option file, saved where a save of it goes (MameOptionFileForChange):
// MAME's own file when it is the user's, else the user's copy, which the editor edits from then on.
// Nothing is written without a change.
MameSaveResult SaveMainOptionFile(MameOptionsState &state, const MameOptionFile &file, bool changed);
// The one routine that decides and writes every option file the editors save: only the user's
// own file is written, through the folder its ownership check judged (WriteUsersOwnFile), and a
// refusal says why (ReadOnly, NotUsersOwn).
MameSaveResult SaveMameOptionFile(const MameOptionFile &file, const QString &path);
// Whether a custom option file may be saved at all, before the editor works out its lines: Saved
// when it may, else the reason (an empty path, a read-only file, not the user's own).
MameSaveResult CustomOptionFileRefusal(const QString &path);
// Saves a custom option file with the lines that differ from what it inherits; without any the
// file is removed (Removed), as the user's own file only.
MameSaveResult SaveCustomOptionFile(const MameOptionFile &lines, const QString &path);
// Whether two option values differ: mode 0 as texts, mode 1 as numbers (a text that is no number
// differs from everything but itself).
bool MameValuesDiffer(const QString &inherited, const QString &value, int mode);
// The message box texts of the failed saves; empty for the others.
QString MameSaveErrorText(MameSaveResult result, bool simpleEditor = false);
// The same text for the message box after a save, followed by the file for a failure that
// concerns one (read-only, not the user's, its folder, a failed write, then with why when that is
// known); empty after a success.
QString MameSaveErrorMessage(const MameOptionsState &state, MameSaveResult result, bool simpleEditor = false);
// The option file a save of the editor writes (the main one, or the custom one).
QString MameSavedOptionFile(const MameOptionsState &state);
// What the user is told after a save while MAME could not be asked which options it knows (nor
// which folders it reads them from), naming the file written: after every save that wrote the
// main option file, and after a save of a custom file that added options; empty otherwise.
QString MameUnaskedSaveText(const MameOptionsState &state, const QString &file);
// The values MameOptionValue gives every option of the vocabulary, by its main name.
QHash<QString, QString> MameOptionValues(const MameOptionsState &state);

// Value labels of the gauges: the label's format with the gauge's position, the time labels
// ("Benchmark [01:15 min]"), the rewind buffer and the debugger font size.
QString MameGaugeLabel(const QString &control, double position, const QString &format = QString());
// The unit of a time label: "min" above 59 seconds, else "sec", after "%.2d:%.2d".
QString MameDurationText(int seconds);
// A folder chosen for a folder edit: replaces the text (mode 0) or is appended after ";" (mode 1,
// or replaces an empty text); the trailing separator is dropped.
QString PutFolderIntoText(const QString &text, const QString &folder, int mode);
// "Add" of the shader chain list: the name alone, or appended after ",".
QString AddShaderChain(const QString &text, const QString &name);
// A file chosen from MAME's files for the edits of the effect overlay, the shadow masks and the
// user interface font: "ui" becomes "default" for fonts; a name with a blank is quoted.
QString MameChosenFileText(const QString &name, bool font);
