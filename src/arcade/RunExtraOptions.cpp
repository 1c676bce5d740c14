/*
 * Turns the choices for one MAME run into command line arguments and handles the recordings, save
 * states, movies and memory cards those choices refer to. ReadRunExtraDefaults and
 * ResolveRunExtraFolder supply folders, FillExtraFileList collects the files found there as rows,
 * and BuildExtraRunParameters turns a selected row or a typed name into an argument, usually
 * relative to the folder MAME searches itself. A rename takes two steps: PlanExtraFileRename works
 * out the new name without touching the disk, then RenameExtraFile carries the plan out. No
 * choices are kept between calls; everything travels in the structs passed in and returned.
 */
#include "arcade/RunExtraOptions.h"

#include "catalogue/GamesListColumns.h"
#include "core/AtomicFileWriter.h"
#include "core/DataPaths.h"
#include "core/FileServices.h"
#include "core/FileStreams.h"
#include "core/LinkRuleOperations.h"
#include "core/MameOptionFile.h"
#include "core/TextCodec.h"
#include "core/TextLines.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Cuts out one occurrence, found without regard to case; text that does not hold the part comes
// back unchanged. "/m/inp/pacman/run.inp" less "/m/inp/" gives "pacman/run.inp".
QString RemoveFirst(const QString &text, const QString &part)
{
    if (part.isEmpty())
        return text;
    const int at = int(text.indexOf(part, 0, Qt::CaseInsensitive));
    if (at < 0)
        return text;
    QString out = text;
    out.remove(at, part.size());
    return out;
}

// The root must be absolute and end in "/" like the folder, or the relative folder keeps a stray
// slash or stays absolute. A file directly in the root gets an empty relative folder.
ExtraFileRow RowOf(const QFileInfo &info, const QString &root)
{
    ExtraFileRow row;
    row.name = info.fileName();
    row.folder = AppendBackslash(info.absolutePath());
    row.relativeFolder = RemoveFirst(row.folder, root);
    row.size = info.size();
    row.modified = info.lastModified();
    return row;
}

// Callers may pass paths that are only guesses: whatever is not an existing file is dropped here.
// The comparison by full path lets the overlapping searches of FillExtraFileList run one after the
// other without listing a file twice, for instance when title and set name are the same.
void AddRow(QList<ExtraFileRow> &rows, const QFileInfo &info, const QString &root)
{
    if (!info.isFile())
        return;
    const QString path = info.absoluteFilePath();
    for (const ExtraFileRow &r : rows)
        if (r.Path() == path)
            return;
    rows.append(RowOf(info, root));
}

void AddMatching(QList<ExtraFileRow> &rows, const QString &folder, const QString &pattern, const QString &root)
{
    const QDir dir(folder);
    if (!dir.exists())
        return;
    // Hidden files are listed too. The System flag also lets in entries such as sockets and pipes,
    // which the isFile() test in AddRow drops again.
    const QFileInfoList files = dir.entryInfoList({pattern}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &f : files)
        AddRow(rows, f, root);
}

// Whether the name can be one step of a path. A "/" or ".." inside a set name or title would
// otherwise lead the search out of the page's folder.
bool Usable(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace

// Later files override earlier ones, except that the folders come from the main file alone. The
// baselines are what BuildExtraRunParameters compares the user's choice with. The autosave
// baseline comes from the main file only: with "autosave 0" there and "autosave 1" in a game's
// file, autosave is true and its baseline false, so the two already differ. The other two options
// move their baseline along with the value.
RunExtraDefaults ReadRunExtraDefaults(const QStringList &files)
{
    RunExtraDefaults d;
    bool main = true;
    for (const QString &file : files) {
        // MAME's own option files: read as any file, never waited on.
        RegularFile f(file);
        if (!OpenRegularFile(f, QIODevice::ReadOnly)) {
            // The first name in the list stands for the main file even when it cannot be read.
            // Without this the next file, a custom one, would be taken for the main file and could
            // set the folders.
            main = false;
            continue;
        }
        const QByteArray bytes = f.readAll();
        for (const QByteArray &line : bytes.split('\n')) {
            const QByteArray name = MameIniLineName(line);
            if (name.isEmpty())
                continue;
            const QString value = QString::fromUtf8(MameIniLineValue(line));
            const bool on = value.toInt() != 0;
            // A folder option with an empty value keeps the built-in name, such as "inp".
            if (main && !value.isEmpty()) {
                if (name == "input_directory")
                    d.inputFolder = value;
                else if (name == "state_directory")
                    d.stateFolder = value;
                else if (name == "memcard_directory")
                    d.memcardFolder = value;
                else if (name == "snapshot_directory")
                    d.snapshotFolder = value;
            }
            if (name == "autosave") {
                d.autosave = on;
                if (main)
                    d.mainHasAutosave = true, d.autosaveBaseline = on;
            } else if (name == "record_timecode") {
                d.recordTimecode = d.recordTimecodeBaseline = on;
                if (main)
                    d.optionFlag = true;
            } else if (name == "exit_after_playback") {
                d.exitAfterPlayback = d.exitAfterPlaybackBaseline = on;
                if (main)
                    d.optionFlag = true;
            }
        }
        main = false;
    }
    return d;
}

QString ResolveRunExtraFolder(const QString &name, const QString &emulatorFolder)
{
    // A path list names several folders; MAME writes into the first.
    QString first = ExpandMameValue(name.section(QLatin1Char(';'), 0, 0).trimmed());
    // Nothing left after the expansion means no folder; without this return an empty name would
    // resolve to the emulator's own folder.
    if (first.isEmpty())
        return QString();
    if (QDir::isRelativePath(first))
        first = AppendBackslash(emulatorFolder) + first;
    // cleanPath drops a trailing slash, so the separator is added last. "../inp/" with the
    // emulator in "/m/emu" becomes "/m/emu/../inp/", then "/m/inp" and finally "/m/inp/".
    return AppendBackslash(QDir::cleanPath(first));
}

QString ExtraFileExtension(ExtraFileKind kind)
{
    switch (kind) {
    case ExtraFileKind::Input: return QStringLiteral(".inp");
    case ExtraFileKind::SaveState: return QStringLiteral(".sta");
    case ExtraFileKind::Wav: return QStringLiteral(".wav");
    case ExtraFileKind::Mng: return QStringLiteral(".mng");
    case ExtraFileKind::Avi: return QStringLiteral(".avi");
    case ExtraFileKind::MemoryCard: return QString();
    }
    return QString();
}

void FillExtraFileList(QList<ExtraFileRow> &rows, ExtraFileKind kind, const ExtraFilePlace &place)
{
    if (place.root.isEmpty() || !Usable(place.setName))
        return;
    const bool movie = kind == ExtraFileKind::Wav || kind == ExtraFileKind::Mng || kind == ExtraFileKind::Avi;
    const QString extension = ExtraFileExtension(kind);
    const QString folder = movie ? place.root : place.root + place.machinePart;
    // A title is free text and may hold a "/", so it only serves as a file name when it passes the
    // same test as the set name.
    const bool titleUsable = Usable(place.title);
    // Files named after the game directly in the folder.
    if (movie) {
        AddRow(rows, QFileInfo(folder + place.setName + extension), place.root);
        if (titleUsable)
            AddRow(rows, QFileInfo(folder + place.title + extension), place.root);
    } else if (kind == ExtraFileKind::MemoryCard) {
        AddMatching(rows, folder, QDir::cleanPath(place.setName) + QStringLiteral(".*"), place.root);
        if (titleUsable)
            AddMatching(rows, folder, place.title + QStringLiteral(".*"), place.root);
    } else if (kind == ExtraFileKind::Input && place.machinePart.isEmpty()) {
        AddRow(rows, QFileInfo(folder + place.setName + extension), place.root);
    }
    QString gameFolder;
    if (!place.listPart.isEmpty()) {
        if (kind == ExtraFileKind::MemoryCard) {
            AddMatching(rows, folder + place.listPart, place.setName + QStringLiteral(".*"), place.root);
            if (titleUsable)
                AddMatching(rows, folder + place.listPart, place.title + QStringLiteral(".*"), place.root);
        } else if (kind == ExtraFileKind::Input) {
            AddRow(rows, QFileInfo(folder + place.listPart + place.setName + extension), place.root);
            if (titleUsable)
                AddRow(rows, QFileInfo(folder + place.listPart + place.title + extension), place.root);
        }
        // For movies the list part is not added here, so the root has to include it already. The
        // other kinds add it themselves.
        gameFolder = movie ? folder + place.setName + QLatin1Char('/') : folder + place.listPart + place.setName + QLatin1Char('/');
    } else {
        // Supermodel files lie in the shared folder itself, with no folder per game.
        gameFolder = place.supermodel ? folder : folder + place.setName + QLatin1Char('/');
    }
    QString pattern = kind == ExtraFileKind::MemoryCard ? QStringLiteral("*") : QLatin1Char('*') + extension;
    // As that folder is shared by the games, the pattern has to carry the set name, or the states
    // of other games would be listed too. Set "scud" finds "scud.st0" and "scud.st1".
    if (place.supermodel && kind == ExtraFileKind::SaveState)
        pattern = place.setName + QStringLiteral(".st*");
    AddMatching(rows, gameFolder, pattern, place.root);
}

// Rows that compare equal keep their earlier order in both directions, because descending turns
// the comparison round instead of reversing the list. Both forms are strict, as std::stable_sort
// requires. A column other than 1, 2 or 3 sorts by name.
void SortExtraFileRows(QList<ExtraFileRow> &rows, int column, bool descending)
{
    std::stable_sort(rows.begin(), rows.end(), [column, descending](const ExtraFileRow &a, const ExtraFileRow &b) {
        int c = 0;
        switch (column) {
        case 1: c = a.size < b.size ? -1 : a.size > b.size ? 1 : 0; break;
        case 2: c = a.modified < b.modified ? -1 : a.modified > b.modified ? 1 : 0; break;
        case 3: c = CompareTitles(a.relativeFolder, b.relativeFolder); break;
        default: c = CompareTitles(a.name, b.name); break;
        }
        return descending ? c > 0 : c < 0;
    });
}

// The two sets differ in ":" and "\", which a path box accepts and a file name box refuses. "/" is
// listed in both but let through for paths.
bool IsRefusedNameCharacter(QChar c, bool pathBox)
{
    if (c.unicode() < 32 || c.unicode() == 127)
        return true;
    static const QString names = QStringLiteral("\"*/:;<>?\\|");
    static const QString paths = QStringLiteral("\"*/;<>?|");
    // A path box holds "/" on this system: only the characters MAME's quoting cannot carry go.
    if (pathBox)
        return c != QLatin1Char('/') && paths.contains(c);
    return names.contains(c);
}

bool IsUsableExtraFileName(const QString &name)
{
    // Usable is still needed beside the character test, since "." and ".." contain no refused
    // character.
    if (!Usable(name))
        return false;
    for (QChar c : name)
        if (IsRefusedNameCharacter(c, false))
            return false;
    return true;
}

bool IsUsableMemoryCardPath(const QString &path)
{
    // A path of blanks only counts as empty; BuildExtraRunParameters trims the slot text as well.
    if (path.trimmed().isEmpty())
        return false;
    for (QChar c : path)
        if (IsRefusedNameCharacter(c, true))
            return false;
    return true;
}

// Works out the result of a rename without changing anything. A refused name returns the plan with
// valid false and empty names, so valid has to be tested before the other fields are used.
ExtraRenamePlan PlanExtraFileRename(const ExtraFileRow &row, const QString &typed, ExtraFileKind kind)
{
    ExtraRenamePlan plan;
    QString name = typed.trimmed();
    if (!IsUsableExtraFileName(name))
        return plan;
    // Memory cards have no fixed extension: "card2" typed for "card1.nv" becomes "card2.nv", while
    // "card2.bak" stays as typed. For the other kinds the extension is replaced, so "run.txt"
    // becomes "run.inp" for an input file.
    if (kind == ExtraFileKind::MemoryCard) {
        if (ExtractFileExtW(name).isEmpty())
            name += ExtractFileExtW(row.name);
    } else {
        name = ChangeFileExtW(name, ExtraFileExtension(kind));
    }
    // Checked a second time because a card's extension comes from the name on disk, which may hold
    // characters a name box refuses.
    if (!IsUsableExtraFileName(name))
        return plan;
    plan.valid = true;
    plan.newName = name;
    plan.newPath = row.folder + name;
    // A change of case alone counts as unchanged, and RenameExtraFile does not carry it out.
    plan.unchanged = name.compare(row.name, Qt::CaseInsensitive) == 0;
    // Holds for the moment of planning only. RenameExtraFile does not ask again and replaces
    // whatever is at the destination, so the caller has to get the user's consent in between.
    plan.overwrites = !plan.unchanged && QFileInfo::exists(plan.newPath);
    return plan;
}

namespace {

bool MoveReplacing(const QString &from, const QString &to, QString *error)
{
    // rename(2) replaces the destination in one step.
    const int code = RenameUnderLinkRule(from, to);
    if (code == 0)
        return true;
    if (error)
        *error = QStringLiteral("Cannot rename file \"%1\" to \"%2\". %3").arg(from, to, SysErrorMessageW(code));
    return false;
}

} // namespace

bool RenameExtraFile(const ExtraFileRow &row, const ExtraRenamePlan &plan, ExtraFileKind kind, QString *error)
{
    // These returns leave the error text untouched, as no move was tried.
    if (!plan.valid || plan.unchanged)
        return false;
    if (!MoveReplacing(row.Path(), plan.newPath, error))
        return false;
    if (kind == ExtraFileKind::Input) {
        // The companion's name comes from swapping the extension: "run.inp" goes with
        // "run.timecode". A recording without one is renamed all the same and counts as a success.
        const QString oldTimecode = ChangeFileExtW(row.Path(), QStringLiteral(".timecode"));
        if (QFileInfo(oldTimecode).isFile())
            return MoveReplacing(oldTimecode, ChangeFileExtW(plan.newPath, QStringLiteral(".timecode")), error);
    }
    return true;
}

bool DeleteExtraFile(const QString &path, ExtraFileKind kind, QString *error)
{
    const auto removeFile = [error](const QString &file) {
        // A file that is already gone counts as deleted, so repeating a deletion succeeds. The
        // test also lets the timecode file be missing.
        if (!QFileInfo(file).isFile())
            return true;
        const FileWriteResult removed = RemoveFileUnderLinkRule(file);
        if (!removed && error)
            *error = removed.errorText;
        return removed.ok;
    };
    // The recording goes first; if it cannot be removed, its timecode file stays with it.
    if (!removeFile(path))
        return false;
    // Only MAME's input recordings have a timecode file beside them.
    if (kind != ExtraFileKind::Input)
        return true;
    const QString timecode = ChangeFileExtW(path, QStringLiteral(".timecode"));
    // When the path itself ends in ".timecode", that file has just been removed and there is no
    // companion left to look for.
    return timecode == path || removeFile(timecode);
}

QString CompareFileDates(const QDateTime &existing, const QDateTime &renamed)
{
    if (existing > renamed)
        return QStringLiteral("(newer)");
    if (existing < renamed)
        return QStringLiteral("(older)");
    return QStringLiteral("(same date)");
}

QString RunExtraProblemText(RunExtraProblem problem)
{
    switch (problem) {
    case RunExtraProblem::PlaybackNotSelected:
        return QStringLiteral("    Playback input filename is not selected. Select a file in the list or uncheck \"Enabled\" to disable this feature.");
    case RunExtraProblem::RecordNameEmpty:
        return QStringLiteral("Record input filename is empty. Select a file in the list or type a new filename in the edit box.");
    case RunExtraProblem::StateNotSelected:
        return QStringLiteral("Load save state filename is not selected. Select a file in the list or uncheck \"Enabled\" to disable this feature.");
    case RunExtraProblem::MovieNameBlank:
        return QStringLiteral("Record movie filename is blank. Either select a file in the list, enter a new filename or uncheck \"Enabled\" to disable this feature.");
    case RunExtraProblem::RecordNameUnusable:
        return QStringLiteral("Record input filename is not valid. A file name cannot hold a folder, control characters or any of \" * / : ; < > ? \\ |.");
    case RunExtraProblem::MovieNameUnusable:
        return QStringLiteral("Record movie filename is not valid. A file name cannot hold a folder, control characters or any of \" * / : ; < > ? \\ |.");
    case RunExtraProblem::MemoryCardPathUnusable:
        return QStringLiteral("Memory card filename is not valid. A path cannot hold control characters or any of \" * ; < > ? |.");
    case RunExtraProblem::None:
        break;
    }
    return QString();
}

QString RunExtraProblemTitle(RunExtraProblem problem)
{
    switch (problem) {
    case RunExtraProblem::RecordNameUnusable:
    case RunExtraProblem::MovieNameUnusable:
    case RunExtraProblem::MemoryCardPathUnusable:
        return QStringLiteral("Filename is not valid.");
    // None ends up here as well, so the title only means something once a problem is set.
    default:
        return QStringLiteral("Filename is blank.");
    }
}

// Takes the word after the dash: "-record_timecode  description" gives "record_timecode". Trimming
// also removes the carriage return of Windows line ends. Output without a single option leaves
// known false, and Offers then answers true for every name.
MameSwitchList ParseMameUsage(const QByteArray &output)
{
    // Each option starts a line: "-name", blanks, then its description.
    MameSwitchList list;
    for (const QByteArray &raw : output.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.size() < 2 || line[0] != '-')
            continue;
        qsizetype end = 1;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t')
            ++end;
        list.names.insert(QString::fromLatin1(line.mid(1, end - 1)));
    }
    list.known = !list.names.isEmpty();
    return list;
}

// Appends the arguments in a fixed order: input, save state, memory cards, movie. A missing
// playback or state selection stops at once with the arguments cleared. The other problems go
// through fail, which keeps the first one while the building goes on, so the arguments may be
// incomplete and ok() has to be checked before they are used.
RunExtraResult BuildExtraRunParameters(const RunExtraChoice &c)
{
    RunExtraResult result;
    QStringList &args = result.arguments;
    // The selected row is tried first, by name alone, because the same file name may occur in
    // several folders. Otherwise the text has to match a row's relative folder and name, so
    // "pacman/run.inp" finds a listed file although a new name could not hold the "/". An empty
    // result means no row matches.
    const auto rowPath = [](const QList<ExtraFileRow> &rows, int selected, const QString &text) -> QString {
        if (selected >= 0 && selected < rows.size() && rows[selected].name.compare(text, Qt::CaseInsensitive) == 0)
            return rows[selected].Path();
        for (const ExtraFileRow &r : rows)
            if ((r.relativeFolder + r.name).compare(text, Qt::CaseInsensitive) == 0)
                return r.Path();
        return QString();
    };
    const auto fail = [&result](RunExtraProblem problem) {
        if (result.problem == RunExtraProblem::None)
            result.problem = problem;
    };
    // A typed name (however it got into the box) names a file of a listed row or one new file
    // of the game's folder, never a path of its own.
    const auto newFileName = [](const QString &typed, const QString &extension) -> QString {
        const QString text = typed.trimmed();
        const QString named = ChangeFileExtW(text, extension);
        // Both forms are tested: the typed text, so that ".." is refused before an extension is
        // added to it, and the finished name that will reach the disk.
        return IsUsableExtraFileName(text) && IsUsableExtraFileName(named) ? named : QString();
    };
    // Input.
    if (c.inputEnabled) {
        QString name;
        bool add = true;
        if (!c.record) {
            if (c.inputSelected < 0 || c.inputSelected >= c.inputRows.size()) {
                // With rows to choose from, a missing selection is the user's to correct. With an
                // empty list there is nothing to select, and the run goes on without playback.
                if (!c.inputRows.isEmpty()) {
                    result.problem = RunExtraProblem::PlaybackNotSelected;
                    result.arguments.clear();
                    return result;
                }
                add = false;
            } else {
                name = c.inputRows[c.inputSelected].Path();
            }
        } else {
            const QString typed = c.inputFileName.trimmed();
            if (typed.isEmpty()) {
                fail(RunExtraProblem::RecordNameEmpty);
                add = false;
            } else {
                // The extension is set before the search, so "run" typed in the box still finds
                // the listed "run.inp".
                name = rowPath(c.inputRows, c.inputSelected, ChangeFileExtW(typed, QStringLiteral(".inp")));
                if (name.isEmpty()) {
                    const QString file = newFileName(typed, QStringLiteral(".inp"));
                    if (file.isEmpty()) {
                        fail(RunExtraProblem::RecordNameUnusable);
                        add = false;
                    } else {
                        // The same game folder that FillExtraFileList searches, so the new
                        // recording is listed next time: "/m/inp/" with "nes/", "smb/" and
                        // "run.inp" gives "/m/inp/nes/smb/run.inp".
                        name = c.inputFolder + c.machinePart + c.listPart + c.setName + QLatin1Char('/') + file;
                    }
                }
            }
        }
        if (add) {
            // MAME looks below its input folder, so it gets the relative name "nes/smb/run.inp". A
            // build number under 59 gets it without the extension, and so does an unknown one,
            // which is -1.
            name = RemoveFirst(name, c.inputFolder);
            if (c.mameVersion < 59)
                name = RemoveFileExtW(name);
            args << (c.record ? QStringLiteral("-record") : QStringLiteral("-playback")) << name;
            if (c.record && c.recordTimecode != c.recordTimecodeBaseline && c.switches.Offers(QStringLiteral("record_timecode")))
                args << QStringLiteral("-record_timecode");
            if (!c.record && c.exitAfterPlayback != c.exitAfterPlaybackBaseline && c.switches.Offers(QStringLiteral("exit_after_playback")))
                args << QStringLiteral("-exit_after_playback");
        }
    }
    // Save state.
    if (c.stateEnabled) {
        if (c.stateSelected < 0 || c.stateSelected >= c.stateRows.size()) {
            if (!c.stateRows.isEmpty()) {
                result.problem = RunExtraProblem::StateNotSelected;
                result.arguments.clear();
                return result;
            }
        } else {
            // Only the bare name is passed, without folder or extension: "1.sta" becomes "1".
            args << QStringLiteral("-state") << RemoveFileExtW(c.stateRows[c.stateSelected].name);
            // The switch is given only where the choice departs from the main option file, and
            // only if this MAME lists it.
            if (c.autosave != c.autosaveBaseline && c.switches.Offers(QStringLiteral("autosave")))
                args << (c.autosave ? QStringLiteral("-autosave") : QStringLiteral("-noautosave"));
        }
    }
    // Memory cards.
    if (c.memcardEnabled)
        for (size_t slot = 0; slot < 4; ++slot) {
            const QString path = c.slotText[slot].trimmed();
            if (c.slotOption[slot].isEmpty() || path.isEmpty())
                continue;
            if (!IsUsableMemoryCardPath(path)) {
                fail(RunExtraProblem::MemoryCardPathUnusable);
                // One unusable path does not stop the remaining slots from being checked.
                continue;
            }
            // Option and path are separate arguments, so a path with blanks needs no quotes.
            args << QLatin1Char('-') + c.slotOption[slot] << path;
        }
    // Movie.
    if (c.movieEnabled) {
        // Both arrays follow the order of movieKind: AVI, MNG, WAV. ExtraFileKind lists them the
        // other way round, so its values cannot serve as an index here. The clamp keeps any other
        // number within the arrays.
        static const char *extensions[] = {".avi", ".mng", ".wav"};
        static const char *switches[] = {"-aviwrite", "-mngwrite", "-wavwrite"};
        const int kind = std::clamp(c.movieKind, 0, 2);
        const QString extension = QString::fromLatin1(extensions[kind]);
        const QString typed = c.movieFileName.trimmed();
        if (typed.isEmpty()) {
            fail(RunExtraProblem::MovieNameBlank);
        } else {
            QString name = rowPath(c.movieRows, c.movieSelected, ChangeFileExtW(typed, extension));
            if (name.isEmpty()) {
                const QString file = newFileName(typed, extension);
                if (!file.isEmpty())
                    name = c.movieRoot + c.setName + QLatin1Char('/') + file;
            }
            if (name.isEmpty()) {
                fail(RunExtraProblem::MovieNameUnusable);
            } else {
                // "/m/snap/record_video/pacman/run.avi" with the snapshot folder "/m/snap/" is
                // handed over as "record_video/pacman/run.avi".
                name = RemoveFirst(name, c.snapshotFolder);
                args << QString::fromLatin1(switches[kind]) << name;
            }
        }
    }
    return result;
}

// The section's first line holds the extensions, separated by ";", and each of the next four at
// most names the option of one slot. The lines "a;b", "memc1" and "memc2" give two extensions, two
// slot options and two empty slots. An unreadable file, an unknown section or one without lines
// returns supported false.
MemoryCardSupport ReadMemoryCardSupport(const QString &supportFile, const QString &section)
{
    MemoryCardSupport support;
    if (section.isEmpty() || supportFile.isEmpty())
        return support;
    const OwnFileContent content = ReadOwnFile(supportFile);
    if (!content.Data)
        return support;
    const QStringList lines = SplitTextLines(DecodeText(*content.Data));
    const QString header = QLatin1Char('[') + section + QLatin1Char(']');
    int i = 0;
    while (i < lines.size() && lines[i].trimmed().compare(header, Qt::CaseInsensitive) != 0)
        ++i;
    QStringList body;
    // The first step passes the header. If no header was found the index is already at the end,
    // the loop does not run and the body stays empty.
    for (++i; i < lines.size() && !lines[i].trimmed().isEmpty() && !lines[i].startsWith(QLatin1Char('[')); ++i)
        body << lines[i].trimmed();
    if (body.isEmpty())
        return support;
    support.supported = true;
    support.extensions = body[0].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (int slot = 0; slot < 4 && slot + 1 < body.size(); ++slot)
        support.slotOption[size_t(slot)] = body[slot + 1];
    QStringList patterns;
    for (const QString &e : support.extensions)
        patterns << QStringLiteral("*.") + e + QLatin1Char('?');
    support.filter = QStringLiteral("Memory Card Files (") + patterns.join(QLatin1Char(';')) + QLatin1Char(')');
    return support;
}
