#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>

// The extra options of one MAME run: play back or record an input file, load a save state,
// insert memory cards, record a movie; and the files of those features that already exist for
// the game in the emulator's folders.

// The folders and defaults the run options start from, read from MAME's option files: the main
// file first, then the game's custom files from the most general to its own.
struct RunExtraDefaults {
    QString inputFolder = QStringLiteral("inp");
    QString stateFolder = QStringLiteral("sta");
    QString memcardFolder = QStringLiteral("memcard");
    QString snapshotFolder = QStringLiteral("snap");
    bool mainHasAutosave = false;   // the main file names autosave: the box shows
    bool optionFlag = false;        // the main file names record_timecode or exit_after_playback
    bool autosave = false, autosaveBaseline = false;
    bool recordTimecode = false, recordTimecodeBaseline = false;
    bool exitAfterPlayback = false, exitAfterPlaybackBaseline = false;
};
// files: the main option file, then the custom files in order; missing files are skipped.
RunExtraDefaults ReadRunExtraDefaults(const QStringList &files);

// A folder name as MAME would use it: "~" and "$VAR" expanded, a relative name taken from the
// emulator's folder; the result ends in "/".
QString ResolveRunExtraFolder(const QString &name, const QString &emulatorFolder);

// One file of a list.
struct ExtraFileRow {
    QString name;            // file name
    QString folder;          // absolute, ending in "/"
    QString relativeFolder;  // the folder below the page's root
    qint64 size = -1;
    QDateTime modified;      // at the file system's resolution
    QString Path() const { return folder + name; }
};

enum class ExtraFileKind { Input, SaveState, Wav, Mng, Avi, MemoryCard };
// ".inp", ".sta", ".wav", ".mng", ".avi"; empty for memory cards.
QString ExtraFileExtension(ExtraFileKind kind);

// Where the files of a game are looked for.
struct ExtraFilePlace {
    QString root;         // the page's folder, absolute, ending in "/"; empty: nothing listed
    QString machinePart;  // machine + "/" when the run names a machine
    QString listPart;     // software list + "/" for a software-list game
    QString setName;
    QString title;
    bool supermodel = false;
};
// The kind's files named after the game and those in the game's own folder, each once, appended
// to rows (rows already there are not listed again).
void FillExtraFileList(QList<ExtraFileRow> &rows, ExtraFileKind kind, const ExtraFilePlace &place);

// Sorting: column 0 name, 1 size, 2 date, 3 folder; names and folders in natural order.
void SortExtraFileRows(QList<ExtraFileRow> &rows, int column, bool descending);

// Characters a name box refuses (file names; memory-card boxes hold paths), control characters
// among them.
bool IsRefusedNameCharacter(QChar c, bool pathBox);
// A name that may become one file of the folder: no separators, not "." or "..", no refused
// or control characters.
bool IsUsableExtraFileName(const QString &name);
// A memory-card path as the slot boxes take it: not empty, no refused or control characters.
bool IsUsableMemoryCardPath(const QString &path);

// Renaming a listed file. The extension is forced by the kind (memory cards keep theirs when
// the new name has none).
struct ExtraRenamePlan {
    bool valid = false;       // false: empty or unusable name
    bool unchanged = false;   // the same name, ignoring case
    bool overwrites = false;  // the destination exists: ask first
    QString newName;
    QString newPath;
};
ExtraRenamePlan PlanExtraFileRename(const ExtraFileRow &row, const QString &typed, ExtraFileKind kind);
// Moves the file (replacing the destination) and, for input files, its ".timecode" companion.
// False with the reason when the move failed; the file then stays as it was.
bool RenameExtraFile(const ExtraFileRow &row, const ExtraRenamePlan &plan, ExtraFileKind kind, QString *error);
// Deletes the file and, for an input file, the ".timecode" file of the same name beside it;
// false with the reason on failure.
bool DeleteExtraFile(const QString &path, ExtraFileKind kind, QString *error);
// "(newer)", "(older)" or "(same date)": the existing file compared with the one being renamed.
QString CompareFileDates(const QDateTime &existing, const QDateTime &renamed);

// The options the running MAME takes, as its "-showusage" lists them (names without the "-").
// Unknown (MAME could not be asked): every option is taken to exist.
struct MameSwitchList {
    bool known = false;
    QSet<QString> names;
    bool Offers(const QString &name) const { return !known || names.contains(name); }
};
MameSwitchList ParseMameUsage(const QByteArray &output);

// What the user chose on the pages, and the result.
struct RunExtraChoice {
    QString setName;
    QString machinePart, listPart;
    int mameVersion = -1;   // the build number; -1 unknown
    MameSwitchList switches;   // optional switches MAME does not list are never given

    bool inputEnabled = false;
    bool record = false;                // else playback
    QString inputFolder;                // absolute, "/" at the end
    QList<ExtraFileRow> inputRows;
    int inputSelected = -1;
    QString inputFileName;              // the record box
    bool recordTimecode = false, recordTimecodeBaseline = false;
    bool exitAfterPlayback = false, exitAfterPlaybackBaseline = false;

    bool stateEnabled = false;
    QList<ExtraFileRow> stateRows;
    int stateSelected = -1;
    bool autosave = false, autosaveBaseline = false;

    bool memcardEnabled = false;
    std::array<QString, 4> slotOption;  // MAME option names; empty: no slot
    std::array<QString, 4> slotText;

    bool movieEnabled = false;
    int movieKind = 0;                  // 0 AVI, 1 MNG, 2 WAV
    QString movieRoot;                  // snapshot folder + "record_video/" + list part
    QString snapshotFolder;
    QList<ExtraFileRow> movieRows;
    int movieSelected = -1;
    QString movieFileName;
};

// The messages shown when a name is missing or cannot be a file name.
enum class RunExtraProblem {
    None, PlaybackNotSelected, RecordNameEmpty, StateNotSelected, MovieNameBlank,
    RecordNameUnusable, MovieNameUnusable, MemoryCardPathUnusable,
};
QString RunExtraProblemText(RunExtraProblem problem);
// The message box title of a problem ("Filename is blank." or "Filename is not valid.").
QString RunExtraProblemTitle(RunExtraProblem problem);

struct RunExtraResult {
    // The options, one argument each: they are handed to MAME as they stand, never re-split.
    QStringList arguments;
    RunExtraProblem problem = RunExtraProblem::None;
    bool ok() const { return problem == RunExtraProblem::None; }
};
RunExtraResult BuildExtraRunParameters(const RunExtraChoice &choice);

// The memory-card support of a machine: extensions, then the slots' option names.
struct MemoryCardSupport {
    QStringList extensions;
    std::array<QString, 4> slotOption;
    bool supported = false;
    QString filter;   // "Memory Card Files (*.a?;*.b?)"
};
MemoryCardSupport ReadMemoryCardSupport(const QString &supportFile, const QString &section);
