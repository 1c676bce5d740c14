/*
 * Prepares emulators for a game: it builds the Atari cartridge arguments, names the per-game
 * configuration file, and writes cartridge, tape and disk paths into the settings files of WinApe
 * and the Apple IIGS emulators. Those edits are temporary. Each write records the lines it
 * replaces in a PreparedEntries, saves that as a journal beside the settings file, and then saves
 * the changed file through SettingsFileLines. RestorePreparedEntries puts the lines back and
 * removes the journal. A journal left by an interrupted session is settled by
 * FinishPendingRestore, which the write functions call before they load the file, or by
 * PendingRestoreWatch once the emulator it names has ended.
 */
#include "conscomp/EmulatorPreparation.h"

#include "core/AtomicFileWriter.h"
#include "core/DataPaths.h"
#include "core/EmulatorProbe.h"
#include "core/FileServices.h"
#include "core/FileStreams.h"
#include "core/LinkRuleOperations.h"
#include "core/WriterTemporaryFiles.h"
#include "core/uCommonCustom.h"
#include "conscomp/SystemSettings.h"
#include "platform/ChildProcesses.h"
#include "platform/RegularFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The size test comes first because a file or archive member shorter than four bytes gives a short
// array. Letter case is ignored.
bool StartsWithCart(const QByteArray &head) { return head.size() >= 4 && head.left(4).toUpper() == "CART"; }

// Judges an archive by its first member with a car, bin or rom suffix: later members are not
// looked at, and an archive with no such member counts as having no header.
bool ArchiveMemberHasCartHeader(const QString &path)
{
    // The archive is opened as any file the program reads, then handed over.
    const int fd = OpenRegularFile(path, O_RDONLY);
    if (fd < 0)
        return false;
    archive *a = archive_read_new();
    archive_read_support_format_zip(a);
    archive_read_support_format_7zip(a);
    archive_read_support_filter_all(a);
    bool result = false;
    if (archive_read_open_fd(a, fd, 16384) == ARCHIVE_OK) {
        archive_entry *entry = nullptr;
        while (archive_read_next_header(a, &entry) == ARCHIVE_OK) {
            // A folder may carry a matching suffix too, such as "game.rom/", but has no data to
            // read.
            if (archive_entry_filetype(entry) == AE_IFDIR)
                continue;
            const QString name = QString::fromUtf8(archive_entry_pathname_utf8(entry) ? archive_entry_pathname_utf8(entry)
                                                                                       : archive_entry_pathname(entry));
            const QString ext = QFileInfo(name).suffix().toLower();
            if (ext != QLatin1String("car") && ext != QLatin1String("bin") && ext != QLatin1String("rom"))
                continue;
            char head[4];
            la_ssize_t got = 0;
            // One read may return fewer bytes than asked for, so reading goes on until four bytes
            // are there, the member ends or an error comes up. StartsWithCart then refuses
            // whatever stayed short.
            while (got < 4) {
                const la_ssize_t n = archive_read_data(a, head + got, size_t(4 - got));
                if (n <= 0)
                    break;
                got += n;
            }
            result = StartsWithCart(QByteArray(head, int(got)));
            break;
        }
    }
    // libarchive does not close a descriptor it was handed through archive_read_open_fd, so it is
    // closed separately, after the archive that reads from it is freed.
    archive_read_free(a);
    ::close(fd);
    return result;
}

// Expects a trimmed line. Text after the bracket is allowed, so "[ROMS] ; note" is a heading as
// well.
bool IsSectionLine(const QByteArray &trimmed) { return trimmed.startsWith('[') && trimmed.contains(']'); }

QString SectionName(const QByteArray &trimmed)
{
    // For "[ROMS]" the closing bracket is at index 5, so four characters from index 1 are taken.
    // Spaces inside the brackets are dropped. Call it on a line that passed IsSectionLine.
    return QString::fromUtf8(trimmed.mid(1, trimmed.indexOf(']') - 1)).trimmed();
}

QByteArray WithoutEol(QByteArray line)
{
    // Strips every trailing CR and LF, so lines can be compared whatever line end each has.
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

const QRegularExpression &DriveLinePattern()
{
    // Compiled once and shared by the calls. It matches lines such as "S7D2 = disk" and captures
    // the "2"; a line starting with a comment sign does not match.
    static const QRegularExpression re(QStringLiteral("^\\s*s7d(\\d+)\\s*="), QRegularExpression::CaseInsensitiveOption);
    return re;
}

// The line of the section's heading, or -1.
int FindSectionLine(const SettingsFileLines &file, const QString &section)
{
    // The first heading with the name wins when a section occurs twice.
    for (int i = 0; i < file.Count(); ++i) {
        const QByteArray t = file.Line(i).trimmed();
        if (IsSectionLine(t) && SectionName(t).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Whether nothing but blank lines and comments follows the heading up to the next section.
bool SectionIsEmpty(const SettingsFileLines &file, int heading)
{
    // Reaching the end of the file counts as empty too. RestorePreparedEntries relies on this
    // before it takes out a heading that the preparation added.
    for (int i = heading + 1; i < file.Count(); ++i) {
        const QByteArray t = file.Line(i).trimmed();
        if (IsSectionLine(t))
            return true;
        if (!t.isEmpty() && !t.startsWith(';'))
            return false;
    }
    return true;
}

// An entry of a prepared file: "drive:<n>" for the Apple IIGS disk lines, "section:<name>" for a
// section heading, else "<section>\n<key>".
int FindEntry(const SettingsFileLines &file, const QString &entry)
{
    // Entries are found anew by name each time, because inserting or removing lines shifts the
    // indexes. The result is -1 when the file has no such line. The prefix tests are
    // case-sensitive and include the colon, so the key entry "Drives\nDrive(0)" does not pass for
    // a drive line.
    if (entry.startsWith(QLatin1String("drive:")))
        return FindAppleIIgsDriveLine(file, entry.mid(6).toInt());
    if (entry.startsWith(QLatin1String("section:")))
        return FindSectionLine(file, entry.mid(8));
    return file.FindKey(entry.section(QLatin1Char('\n'), 0, 0), entry.section(QLatin1Char('\n'), 1));
}

// A value with a line break would spill into a second line of the settings file and could pass
// there for an entry of its own, so the write functions test their values before they touch the
// file.
bool HoldsLineBreak(const QString &value) { return value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')); }

QString LineBreakRefused(const QString &value)
{
    // The breaks become spaces in the quoted path so that the message itself stays on one line.
    return QStringLiteral("the path \"") + QString(value).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '))
           + QStringLiteral("\" holds a line break, which a line of the file cannot hold.");
}

// The journal: which program wrote it, the file, each entry with its original line (base64, so
// any byte and any line end survive) or none for an entry the preparation added, the last line
// that got a line end, and the process group of the run once it started with the processes of it
// that run (each as its id and start time).
constexpr int JournalVersion = 2;

// ReadJournal is the counterpart and must accept whatever is written here. Only the bare name of
// the settings file is stored, as the journal lies beside it.
QByteArray JournalText(const PreparedEntries &before)
{
    QJsonArray lines;
    for (const auto &e : before.Lines) {
        QJsonObject line{{QStringLiteral("entry"), e.first}};
        // A JSON null marks an entry the file did not have. ReadJournal tells it from an absent
        // "line", which it treats as damage.
        line.insert(QStringLiteral("line"), e.second ? QJsonValue(QString::fromLatin1(e.second->toBase64())) : QJsonValue());
        lines.append(line);
    }
    QJsonObject journal{{QStringLiteral("version"), JournalVersion},
                        {QStringLiteral("program"), qint64(QCoreApplication::applicationPid())},
                        {QStringLiteral("file"), QFileInfo(before.FileName).fileName()},
                        {QStringLiteral("lines"), lines}};
    if (before.OpenLastLine)
        journal.insert(QStringLiteral("openEnd"), QString::fromLatin1(before.OpenLastLine->toBase64()));
    // A run token takes precedence over a process group, and just one of the two is written. The
    // boot id goes with either, since process ids mean nothing after a restart.
    if (!before.Run.isEmpty()) {
        journal.insert(QStringLiteral("run"), QString::fromLatin1(before.Run));
        journal.insert(QStringLiteral("boot"), before.Boot);
    } else if (before.Group > 0) {
        journal.insert(QStringLiteral("group"), before.Group);
        journal.insert(QStringLiteral("boot"), before.Boot);
        QJsonArray processes;
        for (const ProcessIdentity &process : before.Processes)
            processes.append(QJsonArray{process.Id, qint64(process.StartTime)});
        journal.insert(QStringLiteral("processes"), processes);
    }
    return QJsonDocument(journal).toJson();
}

// A whole number of the journal (JSON keeps numbers as doubles), or -1.
qint64 JournalNumber(const QJsonValue &value) { return value.isDouble() ? value.toInteger(-1) : -1; }

// Gives nothing for a value that is not a string or not valid base64, so the caller can refuse the
// whole journal.
std::optional<QByteArray> JournalBytes(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    const QByteArray text = value.toString().toLatin1();
    if (text.size() != value.toString().size())
        return std::nullopt;
    // Without the abort option Qt skips invalid characters, and a damaged line would be decoded to
    // other bytes and put into the emulator's file.
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

// The entry names FindEntry knows, and nothing else.
bool IsJournalEntry(const QString &entry)
{
    // The entry names come from a file on disk and decide which lines a restore replaces or
    // removes, so their form is checked strictly.
    if (entry.contains(QLatin1Char('\r')))
        return false;
    if (entry.startsWith(QLatin1String("drive:"))) {
        bool number = false;
        const int drive = entry.mid(6).toInt(&number);
        // The range is the one WriteAppleIIgsConfig writes. Comparing the number with its text
        // refuses other spellings: "drive:07" reads as 7, but "7" is not "07".
        return number && drive >= 1 && drive <= 11 && QString::number(drive) == entry.mid(6);
    }
    // "section:" is eight characters long, so a longer entry has a name.
    if (entry.startsWith(QLatin1String("section:")))
        return entry.size() > 8 && !entry.contains(QLatin1Char('\n'));
    // Exactly one line break, with text on both sides of it: section, then key.
    return entry.count(QLatin1Char('\n')) == 1 && !entry.startsWith(QLatin1Char('\n')) && !entry.endsWith(QLatin1Char('\n'));
}

// Reads a journal whole; false, with what is wrong in *problem, when it is damaged or was not
// written by this program for this file.
bool ReadJournal(const QString &journalFile, const QString &settingsFile, PreparedEntries &before, qint64 &program, QString *problem)
{
    const auto refuse = [problem](const QString &why) {
        *problem = why;
        return false;
    };
    // The journal is one of the program's own files: another user's, or a pipe, is never read.
    const OwnFileContent content = ReadOwnFile(journalFile);
    // Callers get the reason as the end of a sentence of their own, so the texts start in lower
    // case and FinishPendingRestore adds the full stop.
    if (!content.Data)
        return refuse(QStringLiteral("it cannot be read: ") + content.ErrorText);
    QJsonParseError parsed{};
    const QJsonDocument document = QJsonDocument::fromJson(*content.Data, &parsed);
    if (parsed.error != QJsonParseError::NoError || !document.isObject())
        return refuse(QStringLiteral("it is not a journal of this program"));
    const QJsonObject journal = document.object();
    const QJsonValue version = journal.value(QStringLiteral("version"));
    // A journal without a version is accepted as the older form, and LinesWithoutEnds is set for
    // it below. A version that is present but is no whole number gives -1 and is refused.
    if (!version.isUndefined() && JournalNumber(version) != JournalVersion)
        return refuse(QStringLiteral("it is of an unknown version"));
    program = JournalNumber(journal.value(QStringLiteral("program")));
    // JournalNumber gives -1 for an absent or malformed number, so the lower bound catches those
    // as well.
    if (program < 1 || !journal.value(QStringLiteral("lines")).isArray() || !journal.value(QStringLiteral("file")).isString())
        return refuse(QStringLiteral("it is damaged"));
    const QString named = journal.value(QStringLiteral("file")).toString();
    // A journal copied or renamed to stand beside a different settings file would put foreign
    // lines into it.
    if (named != QFileInfo(settingsFile).fileName())
        return refuse(QStringLiteral("it was written for another file (\"") + named + QStringLiteral("\")"));
    // Filled apart from the caller's object and copied over at the very end, so a journal refused
    // halfway leaves the caller's entries as they were.
    PreparedEntries read;
    read.FileName = settingsFile;
    read.LinesWithoutEnds = version.isUndefined();
    for (const QJsonValue &v : journal.value(QStringLiteral("lines")).toArray()) {
        const QJsonObject line = v.toObject();
        const QJsonValue entry = line.value(QStringLiteral("entry"));
        const QJsonValue text = line.value(QStringLiteral("line"));
        if (!v.isObject() || !entry.isString() || !IsJournalEntry(entry.toString()))
            return refuse(QStringLiteral("an entry is damaged"));
        // Null stands for an entry the preparation added, and restoring it means removing the
        // line.
        if (text.isNull()) {
            read.Lines.append({entry.toString(), std::nullopt});
            continue;
        }
        const std::optional<QByteArray> original = JournalBytes(text);
        if (!original)
            return refuse(QStringLiteral("the line of the entry \"") + entry.toString().replace(QLatin1Char('\n'), QLatin1Char('/'))
                          + QStringLiteral("\" is damaged"));
        read.Lines.append({entry.toString(), *original});
    }
    const QJsonValue openEnd = journal.value(QStringLiteral("openEnd"));
    if (!openEnd.isUndefined()) {
        read.OpenLastLine = JournalBytes(openEnd);
        // This field records a last line that had no line end, so a line feed inside it
        // contradicts its purpose.
        if (!read.OpenLastLine || read.OpenLastLine->contains('\n'))
            return refuse(QStringLiteral("it is damaged"));
    }
    const QJsonValue run = journal.value(QStringLiteral("run"));
    // The token is checked before use because RunningProcessesOfRun later looks for processes by
    // it. It must come with the boot id it belongs to.
    if (!run.isUndefined()) {
        read.Run = run.toString().toLatin1();
        if (!IsRunToken(read.Run) || !journal.value(QStringLiteral("boot")).isString())
            return refuse(QStringLiteral("it is damaged"));
        read.Boot = journal.value(QStringLiteral("boot")).toString();
    }
    const QJsonValue group = journal.value(QStringLiteral("group"));
    if (!group.isUndefined()) {
        read.Group = JournalNumber(group);
        // Refuses 0 and 1 along with the -1 of a malformed number. RunningProcessesOfJournal has
        // the same lower bound.
        if (read.Group < 2 || !journal.value(QStringLiteral("boot")).isString())
            return refuse(QStringLiteral("it is damaged"));
        read.Boot = journal.value(QStringLiteral("boot")).toString();
        // A journal of an earlier version names the group only.
        const QJsonValue processes = journal.value(QStringLiteral("processes"));
        if (!processes.isUndefined() && !processes.isArray())
            return refuse(QStringLiteral("it is damaged"));
        for (const QJsonValue &process : processes.toArray()) {
            const QJsonArray pair = process.toArray();
            // An array that is not a pair yields -1 for both numbers and so ends in the refusal
            // below. A start time of 0 is accepted.
            const qint64 id = pair.size() == 2 ? JournalNumber(pair.at(0)) : -1;
            const qint64 start = pair.size() == 2 ? JournalNumber(pair.at(1)) : -1;
            if (id < 1 || start < 0)
                return refuse(QStringLiteral("it is damaged"));
            read.Processes.append({id, quint64(start)});
        }
    }
    // RestorePreparedEntries does nothing without this flag, which the journal does not store: a
    // journal that reads whole stands for a finished preparation.
    read.Prepared = true;
    before = read;
    return true;
}

// The journal first, then the changed file: a kill between the two leaves a journal whose lines
// the file still holds, which is harmless to put back.
bool SavePrepared(const SettingsFileLines &file, const PreparedEntries &before, QString *error)
{
    // When the file already held the wanted values there is nothing to put back, so no journal is
    // written either.
    if (!file.Changed())
        return true;
    const QString journal = RestoreJournalFile(before.FileName);
    if (!WriteFileAtomically(journal, JournalText(before), error))
        return false;
    if (!file.Save(error)) {
        // Without a saved change the journal has nothing to undo, and leaving it would make the
        // next start run a needless restore.
        RemoveFileUnderLinkRule(journal);
        return false;
    }
    return true;
}

// Must run before the entry is changed, as it copies the line as it stands. The first record of an
// entry wins. WinApe's two drives both record "section:Drives"; if the first one added that
// heading, a second record would take it for the file's own and the restore would leave it behind.
void Record(PreparedEntries &before, const SettingsFileLines &file, const QString &entry)
{
    for (const auto &e : before.Lines)
        if (e.first == entry)
            return;
    const int line = FindEntry(file, entry);
    before.Lines.append({entry, line < 0 ? std::nullopt : std::optional<QByteArray>(file.Line(line))});
}

// After the preparation: only the lines it changed are put back, byte for byte; an entry whose
// line it left as it was is not recorded. A last line without a line end that got one (to add
// lines after it) is recorded too.
void KeepChangedEntries(PreparedEntries &before, const SettingsFileLines &file, const QByteArray &lastLineBefore)
{
    // Runs from the end so that a removal does not shift the entries still to be looked at.
    // Entries without an original line stay, because the preparation added them.
    for (qsizetype i = before.Lines.size() - 1; i >= 0; --i) {
        const auto &e = before.Lines.at(i);
        if (e.second && file.Line(FindEntry(file, e.first)) == *e.second)
            before.Lines.removeAt(i);
    }
    // Example: a file ending in "Drive(1)=b" without a line end gets one when a section is added
    // after it. The open line is kept here so that the restore can take that line end away again.
    if (!lastLineBefore.isEmpty() && !lastLineBefore.endsWith('\n') && file.Text().endsWith('\n'))
        before.OpenLastLine = lastLineBefore;
}

// The processes of the run that the journal names that still run (under this boot of the system).
// A journal of an earlier version names a process group: the processes it knows that still run in
// the group (the same id with the same start time), or, when it names the group only, every
// process of that group.
QList<ProcessIdentity> RunningProcessesOfJournal(const PreparedEntries &before)
{
    // After a restart the recorded ids may belong to unrelated processes, so nothing of an earlier
    // boot counts as running. A journal without a boot id skips this test.
    if (!before.Boot.isEmpty() && before.Boot != SystemBootId())
        return {};
    if (!before.Run.isEmpty())
        return RunningProcessesOfRun(before.Run);
    if (before.Group < 2)
        return {};
    if (before.Processes.isEmpty())
        return RunningProcessesOfGroup(before.Group);
    QList<ProcessIdentity> running;
    // The start time guards against an id the system has given to a new process since.
    for (const ProcessIdentity &process : before.Processes)
        if (RunsInGroup(process, before.Group))
            running.append(process);
    return running;
}

QByteArray LastLineOf(const SettingsFileLines &file) { return file.Count() > 0 ? file.Line(file.Count() - 1) : QByteArray(); }

QString ReadOnlyRefused()
{
    return QStringLiteral("the file is read-only (its owner has no write permission), so it is left as it is.");
}

// Why the emulator's file cannot be prepared for a run: "not found", or what keeps the program from
// reading or writing it; empty when it can be.
QString PreparedFileProblem(const QString &file)
{
    // stat follows links, so the type and existence tested are those of the target. The link
    // itself is judged by LinkRuleRefusal.
    struct stat st;
    if (file.isEmpty() || ::stat(QFile::encodeName(file).constData(), &st) != 0)
        return QStringLiteral("not found");
    // Another user's link or file is named as such, whatever it leads to.
    if (const QString refused = LinkRuleRefusal(file); !refused.isEmpty())
        return refused;
    if (const int code = NotRegularFileError(st.st_mode); code != 0)
        return SysErrorMessageW(code);
    // Checked before any change because an atomic write replaces the file through its folder,
    // which the file's own missing write permission would not prevent.
    if (IsReadOnlyFileW(file))
        return ReadOnlyRefused();
    return {};
}

} // namespace

bool IsWinViceExe(const QString &p) { return IsExecutableNamed(p, {"x64", "x64sc", "x128", "x64dtv"}); }
// Covers both UAE programs. GameConfigFile asks IsFsUaeExe afterwards to choose between their two
// file suffixes.
bool IsUaeExe(const QString &p) { return IsExecutableNamed(p, {"WinUAE", "FS-UAE"}); }
bool IsFsUaeExe(const QString &p) { return IsExecutableNamed(p, {"FS-UAE"}); }
bool IsWinApeExe(const QString &p) { return IsExecutableNamed(p, {"WinApe"}); }
bool IsAppleWinExe(const QString &p) { return IsExecutableNamed(p, {"AppleWin"}); }
bool IsMicroM8Exe(const QString &p) { return IsExecutableNamed(p, {"microm8"}); }
bool IsAppleIIgsEmulatorExe(const QString &p) { return IsExecutableNamed(p, {"kegs32", "kegs", "GSport", "gsplus32", "gsplus"}); }
bool IsAtari800Exe(const QString &p) { return IsExecutableNamed(p, {"atari800", "Atari800Win"}); }
bool IsAtariPlusPlusExe(const QString &p) { return IsExecutableNamed(p, {"atari++"}); }
bool IsAltirraExe(const QString &p) { return IsExecutableNamed(p, {"altirra64", "altirra"}); }

// Maps a size in whole kilobytes to the type number handed to the emulator. The match is exact: 48
// KB is not in the table and gives no type.
std::optional<int> AtariCartridgeType(qint64 fileSize)
{
    static const QList<QPair<qint64, int>> types = {{2, 57},    {4, 58},    {8, 1},     {16, 2},      {32, 12},     {40, 18},
                                                    {64, 13},   {128, 14},  {256, 23},  {512, 24},    {1024, 25},   {2048, 64},
                                                    {4096, 63}, {32768, 65}, {65536, 66}, {131072, 62}};
    // The division drops a remainder, so 8192 bytes and 8208 bytes both count as 8 KB and give
    // type 1. A file below 1024 bytes counts as 0 and gives none.
    const qint64 kb = fileSize / 1024;
    for (const auto &t : types)
        if (t.first == kb)
            return t.second;
    return std::nullopt;
}

// Decides by the suffix alone, whatever its case, without opening the file. These are files to run
// rather than cartridges to insert.
bool IsAtariProgramFile(const QString &fileName)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    return ext == QLatin1String("xex") || ext == QLatin1String("exe") || ext == QLatin1String("com") || ext == QLatin1String("bas")
           || ext == QLatin1String("lst");
}

// A file that is absent or cannot be opened counts as having no header. Zip and 7z files are
// judged by a member inside them, since their own first bytes belong to the archive format.
bool HasCartHeader(const QString &gamePath)
{
    const QFileInfo info(gamePath);
    if (!info.isFile())
        return false;
    const QString ext = info.suffix().toLower();
    if (ext == QLatin1String("zip") || ext == QLatin1String("7z"))
        return ArchiveMemberHasCartHeader(gamePath);
    RegularFile file(gamePath);
    if (!OpenRegularFile(file, QIODevice::ReadOnly))
        return false;
    return StartsWithCart(file.read(4));
}

// Edits the finished argument list in place, in a different way for each of three emulators; for
// others it stays as it is. A type is passed only for a cartridge without a header and with a size
// the table knows. floppyArguments is used for Atari++ alone.
void ApplyAtariCartridgeOptions(QStringList &arguments, const QString &emulatorPath, const QString &gamePath, qint64 fileSize,
                                const std::optional<QStringList> &floppyArguments)
{
    const bool program = IsAtariProgramFile(gamePath);
    const std::optional<int> type = AtariCartridgeType(fileSize);
    if (IsAtari800Exe(emulatorPath)) {
        if (program) {
            // Turns the first "-cart" into "-run" inside its argument, so whatever stands before
            // or after it there is kept. The loop then stops, which leaves later arguments, such
            // as a path with the same text, untouched.
            for (QString &a : arguments) {
                const qsizetype at = a.indexOf(QLatin1String("-cart"), 0, Qt::CaseInsensitive);
                if (at >= 0) {
                    a.replace(at, 5, QStringLiteral("-run"));
                    break;
                }
            }
        } else if (type && !HasCartHeader(gamePath)) {
            arguments << QStringLiteral("-cart-type") << QString::number(*type);
        }
    } else if (IsAltirraExe(emulatorPath)) {
        if (!program && type && !HasCartHeader(gamePath))
            arguments << QStringLiteral("/cartmapper") << QString::number(*type);
    } else if (IsAtariPlusPlusExe(emulatorPath)) {
        if (program) {
            // Atari++ gets the whole floppy argument list for a program. Without such a list the
            // arguments stay unchanged, and the cartridge kind below is skipped either way.
            if (floppyArguments)
                arguments = *floppyArguments;
            return;
        }
        const qint64 kb = fileSize / 1024;
        const QString kind = kb == 2 ? QStringLiteral("2k") : kb == 4 ? QStringLiteral("4k") : kb == 8 ? QStringLiteral("8k")
                             : kb == 40                                 ? QStringLiteral("bountybob")
                                                                        : QStringLiteral("xegs");
        // Looks for the pair "-carttype 16k", and the bound keeps the look ahead at i + 1 inside
        // the list. An 8192-byte file turns the pair into "-carttype 8k". Arguments without this
        // pair are left alone.
        for (qsizetype i = 0; i + 1 < arguments.size(); ++i)
            if (arguments.at(i).compare(QLatin1String("-carttype"), Qt::CaseInsensitive) == 0
                && arguments.at(i + 1).compare(QLatin1String("16k"), Qt::CaseInsensitive) == 0) {
                arguments[i + 1] = kind;
                break;
            }
    }
}

QString GameConfigFolder() { return GetConsoleComputerFolder() + QStringLiteral("game_cfg/"); }

// Returns an empty string when the combination of system, media and emulator has no per-game file,
// or when there is no game name. With system 44 and FS-UAE, "disks/Game.adf" leads to
// "Game.fs-uae" in the system's folder.
QString GameConfigFile(const QString &configFolder, int system, int mediaKind, const QString &emulatorPath, const QString &gameFileName)
{
    QString ext;
    if (IsCommodoreSystem(system) && mediaKind == 3 && IsWinViceExe(emulatorPath))
        ext = QStringLiteral(".vfl");
    else if (system == 44 && IsUaeExe(emulatorPath))
        ext = IsFsUaeExe(emulatorPath) ? QStringLiteral(".fs-uae") : QStringLiteral(".uae");
    if (ext.isEmpty() || gameFileName.isEmpty())
        return {};
    // The game's folder is dropped, so games of one system with the same base name share one
    // configuration file.
    const QString name = QFileInfo(gameFileName).fileName();
    return AppendBackslash(configFolder) + SystemDisplayName(system) + QLatin1Char('/') + RemoveFileExtW(name) + ext;
}

bool SettingsFileLines::Load(const QString &fileName, QString *error)
{
    // Everything from an earlier load is reset before reading, so after a failure the object holds
    // no lines and reports no change.
    fileName_ = fileName;
    lines_.clear();
    changed_ = false;
    // The emulator's file is read as the program's own files are.
    const OwnFileContent content = ReadOwnFile(fileName);
    // Kept because RestorePreparedEntries must tell a file that is gone from one that cannot be
    // read.
    loadError_ = content.Error;
    if (!content.Data) {
        if (error)
            *error = content.Error == ENOENT ? QStringLiteral("not found") : content.ErrorText;
        return false;
    }
    const QByteArray &data = *content.Data;
    // The line end for added lines. One CRLF anywhere is enough to choose CRLF, and so is a file
    // with no line end at all; LF is taken when the file has LF only.
    eol_ = data.contains("\r\n") || !data.contains('\n') ? QByteArray("\r\n") : QByteArray("\n");
    qsizetype start = 0;
    // Each line keeps its own line end, so "a\r\nb" becomes "a\r\n" and "b", and Text gives back
    // the same bytes. Files with mixed line ends rely on this.
    while (start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        end = end < 0 ? data.size() : end + 1;
        lines_.append(data.mid(start, end - start));
        start = end;
    }
    return true;
}

QByteArray SettingsFileLines::Text() const
{
    QByteArray out;
    for (const QByteArray &l : lines_)
        out += l;
    return out;
}

// Without a change the file is not written at all, which also leaves its time stamp alone.
bool SettingsFileLines::Save(QString *error) const
{
    if (!changed_)
        return true;
    return WriteFileAtomically(fileName_, Text(), error);
}

// Returns the first matching line, with section and key compared without regard to case. Lines
// above the first heading belong to no section and are not found, and a section that occurs twice
// is searched in both places.
int SettingsFileLines::FindKey(const QString &section, const QString &key) const
{
    bool inSection = false;
    for (int i = 0; i < int(lines_.size()); ++i) {
        const QByteArray t = lines_.at(i).trimmed();
        if (IsSectionLine(t)) {
            inSection = SectionName(t).compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection || t.startsWith(';'))
            continue;
        const qsizetype eq = t.indexOf('=');
        // Requires at least one character before the sign, so a line that starts with "=" is no
        // key.
        if (eq > 0 && QString::fromUtf8(t.left(eq)).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString SettingsFileLines::Value(int line) const
{
    // An index outside the list yields an empty line here and so an empty value. Only the first
    // "=" separates, so a path that contains the sign comes back whole.
    const QByteArray t = WithoutEol(lines_.value(line));
    const qsizetype eq = t.indexOf('=');
    return eq < 0 ? QString() : QString::fromUtf8(t.mid(eq + 1)).trimmed();
}

// Takes text without a line end and keeps the one the line has, even if that is none. An equal
// line does not count as a change, so rewriting the same value causes no journal and no write.
void SettingsFileLines::ReplaceLine(int line, const QByteArray &text)
{
    if (line < 0 || line >= int(lines_.size()))
        return;
    const QByteArray old = lines_.at(line);
    const QByteArray eol = old.endsWith("\r\n") ? QByteArray("\r\n") : old.endsWith('\n') ? QByteArray("\n") : QByteArray();
    if (old == text + eol)
        return;
    lines_[line] = text + eol;
    changed_ = true;
}

// Unlike ReplaceLine this takes bytes with their own line end, so a restored line is the same as
// before, including a CRLF in a file that otherwise uses LF.
void SettingsFileLines::PutBackLine(int line, const QByteArray &bytes)
{
    if (line < 0 || line >= int(lines_.size()))
        return;
    QByteArray text = bytes;
    // A recorded last line without an end may now have lines after it. Without a line end added
    // here it would run into the next one.
    if (!text.endsWith('\n') && line + 1 < int(lines_.size())) {
        const QByteArray now = lines_.at(line);
        text += now.endsWith("\r\n") ? QByteArray("\r\n") : now.endsWith('\n') ? QByteArray("\n") : eol_;
    }
    if (lines_.at(line) == text)
        return;
    lines_[line] = text;
    changed_ = true;
}

// The index is limited to the list, so a value past the end appends. The text comes without a line
// end and gets the one chosen at load.
void SettingsFileLines::InsertLine(int before, const QByteArray &text)
{
    before = qBound(0, before, int(lines_.size()));
    // The line before an insertion at the end gets its missing line end first.
    if (before > 0 && !lines_.at(before - 1).endsWith('\n'))
        lines_[before - 1] += eol_;
    lines_.insert(before, text + eol_);
    changed_ = true;
}

// Later lines move up by one, so indexes a caller found before must be looked up again.
void SettingsFileLines::RemoveLine(int line)
{
    if (line < 0 || line >= int(lines_.size()))
        return;
    lines_.removeAt(line);
    changed_ = true;
}

// Returns the index of the line it wrote. An existing line is rewritten whole as "key=value" in
// the caller's spelling, so spaces around the sign are lost; the restore brings them back from the
// recorded bytes.
int SettingsFileLines::SetValue(const QString &section, const QString &key, const QString &value)
{
    const QByteArray text = key.toUtf8() + '=' + value.toUtf8();
    const int at = FindKey(section, key);
    if (at >= 0) {
        ReplaceLine(at, text);
        return at;
    }
    // After the section's last non-empty line, or a new section at the end.
    int last = -1;
    bool inSection = false;
    // Finds where a new key goes. Starting at the heading makes an empty section work, and passing
    // over blank lines keeps the gap before the next section. Comment lines count as content. If
    // the section occurs twice, the later one gets the key.
    for (int i = 0; i < int(lines_.size()); ++i) {
        const QByteArray t = lines_.at(i).trimmed();
        if (IsSectionLine(t)) {
            inSection = SectionName(t).compare(section, Qt::CaseInsensitive) == 0;
            if (inSection)
                last = i;
            continue;
        }
        if (inSection && !t.isEmpty())
            last = i;
    }
    // No heading was found. In a file of 10 lines the new heading gets index 10 and the key index
    // 11.
    if (last < 0) {
        InsertLine(int(lines_.size()), '[' + section.toUtf8() + ']');
        last = int(lines_.size()) - 1;
    }
    InsertLine(last + 1, text);
    return last + 1;
}

QString WinApeSettingsFile(const QString &emulatorPath)
{
    // WinApe names its file "WinApe.ini" whatever the name of the launcher script beside it.
    const QFileInfo info(emulatorPath);
    // The search ignores case, so a launcher named "winape" in lower case still leads to
    // "WinApe.ini".
    const QString named = info.dir().filePath(ChangeFileExtW(info.fileName(), QStringLiteral(".ini")));
    const QString found = FindFileIgnoringCase(named);
    // When no file is found the expected name is returned, and the later checks report it as not
    // found.
    return found.isEmpty() ? named : found;
}

QString ReadWinApeCartridge(const QString &emulatorPath)
{
    SettingsFileLines file;
    // The same default serves for a file that cannot be read, an absent entry and an empty value,
    // so the caller gets a name in each case.
    if (!file.Load(WinApeSettingsFile(emulatorPath)))
        return QStringLiteral("CPC_PLUS.CPR");
    const int line = file.FindKey(QStringLiteral("ROMS"), QStringLiteral("Cartridge"));
    const QString value = line < 0 ? QString() : file.Value(line);
    return value.isEmpty() ? QStringLiteral("CPC_PLUS.CPR") : value;
}

bool WriteWinApeSettings(const QString &emulatorPath, const QString &cartridge, const QString &tape, const QString &drive0,
                         const QString &drive1, PreparedEntries &before, QString *error)
{
    SettingsFileLines file;
    const QString settingsFile = WinApeSettingsFile(emulatorPath);
    // Whatever can refuse the write comes before the first change, and before the caller's record
    // is reset.
    if (const QString problem = PreparedFileProblem(settingsFile); !problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    for (const QString &value : {cartridge, tape, drive0, drive1})
        if (HoldsLineBreak(value)) {
            if (error)
                *error = LineBreakRefused(value);
            return false;
        }
    // The order matters: lines still changed for an earlier game must go back before the file is
    // loaded, or they would be recorded as the user's own and put back as such later.
    if (!FinishPendingRestore(settingsFile, error) || !file.Load(settingsFile, error))
        return false;
    before = {};
    before.FileName = file.FileName();
    const QByteArray lastLine = LastLineOf(file);
    const QList<QPair<QString, QString>> entries = {{QStringLiteral("ROMS\nCartridge"), cartridge},
                                                    {QStringLiteral("Tape\nFile Name"), tape},
                                                    {QStringLiteral("Drives\nDrive(0)"), drive0},
                                                    {QStringLiteral("Drives\nDrive(1)"), drive1}};
    for (const auto &e : entries) {
        // A section the file lacks is added with its key, and goes again with it.
        Record(before, file, QStringLiteral("section:") + e.first.section(QLatin1Char('\n'), 0, 0));
        // The heading is recorded before the key. The restore walks the list backwards, so it
        // removes the key first and then finds an added section empty.
        Record(before, file, e.first);
        file.SetValue(e.first.section(QLatin1Char('\n'), 0, 0), e.first.section(QLatin1Char('\n'), 1), e.second);
    }
    KeepChangedEntries(before, file, lastLine);
    if (!SavePrepared(file, before, error))
        return false;
    // Set after the save succeeded. On a failure the record stays unprepared, and a later
    // RestorePreparedEntries leaves the file alone.
    before.Prepared = true;
    return true;
}

// Also returns true when nothing was prepared or the file is gone. When it returns false the
// journal is still there, so a later call can try again.
bool RestorePreparedEntries(const PreparedEntries &before, QString *error)
{
    if (!before.Prepared)
        return true;
    const QString journal = RestoreJournalFile(before.FileName);
    SettingsFileLines file;
    QString unread;
    if (!file.Load(before.FileName, &unread)) {
        // The emulator removed its own file: nothing to put back. Anything else that keeps the file
        // from being read keeps the journal for a later restore.
        if (file.LoadError() == ENOENT) {
            RemoveFileUnderLinkRule(journal);
            return true;
        }
        if (error)
            *error = unread;
        return false;
    }
    // The permission may have changed while the emulator ran, so it is tested again here.
    if (IsReadOnlyFileW(before.FileName)) {
        if (error)
            *error = ReadOnlyRefused();
        return false;
    }
    // Goes backwards to undo the steps in reverse order, which takes added keys out before their
    // added heading.
    for (qsizetype i = before.Lines.size() - 1; i >= 0; --i) {
        const auto &e = before.Lines.at(i);
        const int line = FindEntry(file, e.first);
        // An entry the emulator itself removed meanwhile is not added again; only a line that is
        // still there gets its recorded text.
        if (e.second) {
            // Lines from a journal without a version carry no line end, so ReplaceLine keeps the
            // one now in the file. Other journals hold the exact bytes.
            if (line >= 0 && before.LinesWithoutEnds)
                file.ReplaceLine(line, *e.second);
            else if (line >= 0)
                file.PutBackLine(line, *e.second);
        } else if (line >= 0 && (!e.first.startsWith(QLatin1String("section:")) || SectionIsEmpty(file, line))) {
            // A heading goes only when the emulator put nothing of its own under it meanwhile.
            file.RemoveLine(line);
        }
    }
    // The last line gets back the open end it had, when it is still the same line.
    const QByteArray last = LastLineOf(file);
    // The texts are compared without line ends. If the emulator wrote something after that line,
    // or changed it, the line end stays.
    if (before.OpenLastLine && last.endsWith('\n') && WithoutEol(last) == WithoutEol(*before.OpenLastLine))
        file.PutBackLine(file.Count() - 1, *before.OpenLastLine);
    if (!file.Save(error))
        return false;
    // The journal goes after the file is saved. A kill between the two leaves a journal whose
    // lines are already back, and applying it again changes nothing.
    RemoveFileUnderLinkRule(journal);
    return true;
}

QString RestoreJournalFile(const QString &settingsFile) { return settingsFile + QStringLiteral(".zvrestore"); }

// Ties the prepared file to the emulator started for it, so that a later start can tell whether
// that run goes on. Without a preparation or a valid token there is nothing to record, which
// counts as success.
bool RecordRun(PreparedEntries &before, const QByteArray &token, QString *error)
{
    if (!before.Prepared || !IsRunToken(token))
        return true;
    before.Run = token;
    before.Boot = SystemBootId();
    const QString journal = RestoreJournalFile(before.FileName);
    // No journal means the preparation had nothing to change, so none is created here either.
    return !QFileInfo::exists(journal) || WriteFileAtomically(journal, JournalText(before), error);
}

// Returns true when no journal exists or its lines were put back, and false with a reason when the
// file must not be prepared now. Both write functions stop on false.
bool FinishPendingRestore(const QString &settingsFile, QString *error)
{
    const QString journal = RestoreJournalFile(settingsFile);
    // What a kill during a write of the file or of its journal left: only this program writes
    // these names, and a minute is far longer than any such write takes.
    RemoveLeftoverTemporaryFilesOf(settingsFile, 60);
    RemoveLeftoverTemporaryFilesOf(journal, 60);
    if (!QFileInfo::exists(journal))
        return true;
    // A journal another user could have put in place says nothing of what this program changed.
    if (const QString refused = LinkRuleRefusal(journal); !refused.isEmpty()) {
        if (error)
            *error = QStringLiteral("the journal ") + QDir::toNativeSeparators(journal) + QStringLiteral(" is not used. ") + refused;
        return false;
    }
    PreparedEntries before;
    qint64 program = 0;
    QString problem;
    if (!ReadJournal(journal, settingsFile, before, program, &problem)) {
        // Nothing is put back from a journal that cannot be trusted, and it stays for the user.
        if (error)
            *error = QStringLiteral("the journal ") + QDir::toNativeSeparators(journal) + QStringLiteral(" cannot be used: ") + problem
                     + QStringLiteral(". Nothing was changed; check the file's entries and remove the journal.");
        return false;
    }
    // Another running copy of the program will see to its own changes. Restoring here would take
    // the entries away from the game it has started.
    if (IsOtherInstanceOfThisProgram(program)) {
        if (error)
            *error = QStringLiteral("another running copy of the program has prepared the file for its game.");
        return false;
    }
    // Restoring under a running emulator would change settings it may still read, and it could
    // write its own values over them when it ends.
    if (!RunningProcessesOfJournal(before).isEmpty()) {
        if (error)
            *error = QStringLiteral("the emulator started with the file prepared for a game still runs: "
                                    "the entries go back once it has ended.");
        return false;
    }
    return RestorePreparedEntries(before, error);
}

PendingRestoreWatch::PendingRestoreWatch() = default;
PendingRestoreWatch::~PendingRestoreWatch() = default;

// Sets one watch for each file that has a readable journal not held by another running copy. Files
// without one are passed over silently; FinishPendingRestore gives the reasons. Watching a file
// again replaces its earlier watch.
void PendingRestoreWatch::WatchRunsOf(const QStringList &settingsFiles)
{
    for (const QString &file : settingsFiles) {
        PreparedEntries before;
        qint64 program = 0;
        QString problem;
        const QString journal = RestoreJournalFile(file);
        if (!QFileInfo::exists(journal) || !ReadJournal(journal, file, before, program, &problem) || IsOtherInstanceOfThisProgram(program))
            continue;
        // File and record are captured by value because the watch calls this after the loop's
        // variables are gone.
        const auto restore = [file, before] { RestoreAfterItsRun(file, before); };
        const auto find = [before] { return RunningProcessesOfJournal(before); };
        // A token of this boot can be watched directly. Older journals, and those of an earlier
        // boot, go through the search function, which finds no processes once the boot id differs.
        if (!before.Run.isEmpty() && before.Boot == SystemBootId())
            watches_[file] = std::make_unique<RunEndWatch>(before.Run, nullptr, restore);
        else
            watches_[file] = std::make_unique<RunEndWatch>(find, nullptr, restore);
    }
}

// Reads the journal afresh instead of using the watched copy, which serves for comparison only. If
// the journal is already gone, the read fails and nothing is done.
void PendingRestoreWatch::RestoreAfterItsRun(const QString &settingsFile, const PreparedEntries &watched)
{
    // Only the journal of the run that ended: one the program wrote since for a run of its own is
    // that run's to put back.
    PreparedEntries before;
    qint64 program = 0;
    QString problem;
    if (!ReadJournal(RestoreJournalFile(settingsFile), settingsFile, before, program, &problem))
        return;
    // Token, group, processes and boot id must all agree. A journal rewritten for a new game
    // differs in its run, and restoring it would undo the settings of that game.
    if (before.Run != watched.Run || before.Group != watched.Group || before.Processes != watched.Processes
        || before.Boot != watched.Boot || IsOtherInstanceOfThisProgram(program))
        return;
    // One that cannot be put back now stays for the next start, which says why.
    QString error;
    if (!RestorePreparedEntries(before, &error))
        qWarning("%s", qPrintable(settingsFile + QStringLiteral(": the entries changed for a game were not put back: ")
                                  + error));
}

// Lists the files that may have a journal, going by the configured emulator paths. It does not
// test whether the files exist.
QStringList PreparedSettingsFiles(const ConsoleSystemSettings &settings)
{
    QStringList files;
    for (const ConsoleEmulatorSettings &emulator : settings.Emulators)
        for (const QString &path : emulator.Path) {
            if (path.isEmpty())
                continue;
            if (IsWinApeExe(path))
                files << WinApeSettingsFile(path);
            // Both names are listed, although AppleIIgsConfigFile picks one, because a journal may
            // be left beside the other.
            if (IsAppleIIgsEmulatorExe(path))
                for (const char *name : {"config.kegs", "config.txt"})
                    files << QFileInfo(path).dir().filePath(QLatin1String(name));
        }
    // Two emulators in one folder lead to the same files, which should be handled and reported
    // once.
    files.removeDuplicates();
    return files;
}

// A file that fails does not stop the others. The result holds one "file: reason" text for each
// failure and is empty when all went well.
QStringList FinishPendingRestores(const ConsoleSystemSettings &settings)
{
    QStringList failed;
    for (const QString &file : PreparedSettingsFiles(settings)) {
        QString error;
        if (!FinishPendingRestore(file, &error))
            failed << file + QStringLiteral(": ") + error;
    }
    return failed;
}

QString AppleIIgsConfigFile(const QString &emulatorPath)
{
    // Whatever stands at the name is the emulator's file: what keeps it from being prepared (a pipe
    // in its place) is said rather than passed by.
    const QDir dir = QFileInfo(emulatorPath).dir();
    // "config.kegs" wins when both files are there. With neither the result is empty, which
    // PreparedFileProblem reports as not found.
    for (const char *name : {"config.kegs", "config.txt"})
        if (QFileInfo::exists(dir.filePath(QLatin1String(name))))
            return dir.filePath(QLatin1String(name));
    return {};
}

int FindAppleIIgsDriveLine(const SettingsFileLines &file, int drive)
{
    for (int i = 0; i < file.Count(); ++i) {
        // All digits are captured and compared as a number, so a search for drive 1 does not stop
        // at "s7d10", while "s7d01" does count as drive 1.
        const QRegularExpressionMatch m = DriveLinePattern().match(QString::fromUtf8(file.Line(i)));
        if (m.hasMatch() && m.captured(1).toInt() == drive)
            return i;
    }
    return -1;
}

// Writes the disks to drives 1 to 11 in list order and ignores further ones. Lines of drives
// beyond the end of the list stay as they are. The checks and the journal follow the same order as
// in WriteWinApeSettings.
bool WriteAppleIIgsConfig(const QString &configFile, const QStringList &disks, PreparedEntries &before, QString *error)
{
    SettingsFileLines file;
    if (const QString problem = PreparedFileProblem(configFile); !problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    // Only the disks that will be written are tested, so a line break in a twelfth name does not
    // matter.
    for (const QString &disk : disks.mid(0, 11))
        if (HoldsLineBreak(disk)) {
            if (error)
                *error = LineBreakRefused(disk);
            return false;
        }
    // An unfinished restore comes first here too, so that the lines recorded below are the user's
    // own.
    if (!FinishPendingRestore(configFile, error) || !file.Load(configFile, error))
        return false;
    before = {};
    before.FileName = configFile;
    const QByteArray lastLine = LastLineOf(file);
    int previous = -1;
    for (int n = 1; n <= qMin<int>(11, int(disks.size())); ++n) {
        const QString entry = QStringLiteral("drive:") + QString::number(n);
        Record(before, file, entry);
        // The list starts at 0 and the drives at 1: the first disk "a.2mg" gives "s7d1 = a.2mg".
        const QByteArray text = "s7d" + QByteArray::number(n) + " = " + disks.at(n - 1).toUtf8();
        int line = FindAppleIIgsDriveLine(file, n);
        if (line >= 0) {
            file.ReplaceLine(line, text);
        } else {
            // Right after the drive written before; drive 1 without a line goes to the end.
            line = previous >= 0 ? previous + 1 : file.Count();
            file.InsertLine(line, text);
        }
        // The next drive is placed by this index, which stays right because each insertion comes
        // after it.
        previous = line;
    }
    // Drives that already had the wanted disk drop out of the record here, so the restore leaves
    // their lines alone, even if the emulator changes them during the run.
    KeepChangedEntries(before, file, lastLine);
    if (!SavePrepared(file, before, error))
        return false;
    before.Prepared = true;
    return true;
}
