#include "core/LeftoverTemporaryFiles.h"

#include "core/AtomicFileWriter.h"
#include "core/Globals.h"
#include "core/LinkRuleOperations.h"
#include "platform/ChildProcesses.h"
#include "platform/PlatformServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <mutex>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString PartialCopyPrefix = QStringLiteral(".zvcopy-");

QString PartialCopyListFolder()
{
    return ProgramFolder.isEmpty() ? QString() : ProgramFolder + QStringLiteral("partial_copies/");
}

QByteArray ReadSmallFile(const char *path)
{
    QFile f(QString::fromLatin1(path));
    return f.open(QIODevice::ReadOnly) ? f.read(4096) : QByteArray();
}

// The start time of a process as its list's name holds it; empty when it does not run.
QByteArray StartTimeText(qint64 processId)
{
    const std::optional<quint64> start = ProcessStartTime(processId);
    return start ? QByteArray::number(*start) : QByteArray();
}

QByteArray BootId()
{
    static const QByteArray id = [] {
        QByteArray text = ReadSmallFile("/proc/sys/kernel/random/boot_id").trimmed();
        text.replace('_', '-');
        return text.isEmpty() ? QByteArray("boot") : text;
    }();
    return id;
}

// This process's records: the paths in the order made, written whole after every change.
struct OwnList {
    std::mutex lock;
    QStringList paths;
};

OwnList &Own()
{
    static OwnList list;
    return list;
}

QString OwnListFile()
{
    const QString folder = PartialCopyListFolder();
    const QString tag = PartialCopyOwnerTag(getpid());
    return folder.isEmpty() || tag.isEmpty() ? QString() : folder + tag + QStringLiteral(".lst");
}

QByteArray ListText(const QStringList &paths)
{
    QByteArray text;
    for (const QString &path : paths)
        text += path.toUtf8().toPercentEncoding("/ ") + '\n';
    return text;
}

QStringList ListPaths(const QByteArray &text)
{
    QStringList paths;
    for (const QByteArray &line : text.split('\n'))
        if (!line.isEmpty())
            paths << QString::fromUtf8(QByteArray::fromPercentEncoding(line));
    return paths;
}

// Why this thread's last partial copy was refused: its record could not be written.
thread_local PartialCopyRecordFailure lastRecordFailure;

// Writes this process's list (or removes it when empty); the caller holds the lock. The system's
// error number when it could not be written (0 when it was).
int WriteOwnList(const QStringList &paths, bool durably)
{
    const QString file = OwnListFile();
    if (file.isEmpty())
        return ENOENT;   // no program folder, or this process is not to be found
    if (paths.isEmpty()) {
        RemoveFileUnderLinkRule(file);
        return 0;
    }
    const QString folder = QFileInfo(file).absolutePath();
    if (const int code = MakeMissingFoldersUnderLinkRule(folder); code != 0)
        // A file in the place of a folder above it: as the system tells a path through a file.
        return code == EEXIST && !QFileInfo::exists(folder) ? ENOTDIR : code;
    const FileWriteResult written =
        WriteFileAtomically(file, ListText(paths), durably ? AtomicFileWriter::Sync::ToDisk : AtomicFileWriter::Sync::NoSync);
    return written ? 0 : written.errorCode != 0 ? written.errorCode : EIO;
}

// Records a partial copy before it is made; false, with the reason noted for the caller, when the
// record could not be written (then nothing may be made).
bool Record(const QString &path)
{
    OwnList &own = Own();
    const std::lock_guard<std::mutex> guard(own.lock);
    own.paths << path;
    const int code = WriteOwnList(own.paths, true);
    if (code == 0)
        return true;
    own.paths.removeLast();
    lastRecordFailure = {OwnListFile().isEmpty() ? PartialCopyListFolder() : OwnListFile(), code};
    return false;
}

QString NewPartialName(const QString &folder)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = PartialCopyPrefix;
    for (int i = 0; i < 8; ++i)
        name += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters - 1))]);
    return (folder.endsWith(u'/') ? folder : folder + u'/') + name;
}

// Removes a file, a link (never followed) or a folder with everything in it.
bool RemovePartial(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isDir() && !info.isSymLink())
        return RemoveFolderUnderLinkRule(path);
    return RemoveFileUnderLinkRule(path).ok;
}

}   // namespace

QString PartialCopyOwnerTag(qint64 processId)
{
    const QByteArray start = StartTimeText(processId);
    if (start.isEmpty())
        return {};
    return QString::fromLatin1(BootId() + '_' + QByteArray::number(processId) + '_' + start);
}

PartialCopyRecordFailure TakePartialCopyRecordFailure() { return std::exchange(lastRecordFailure, {}); }

int CreatePartialCopyFile(const QString &folder, QString &path)
{
    lastRecordFailure = {};
    for (int attempt = 0; attempt < 16; ++attempt) {
        path = NewPartialName(folder);
        if (!Record(path))
            return -lastRecordFailure.Code;
        const int fd = OpenFileUnderLinkRule(path, O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd >= 0)
            return fd;
        ForgetPartialCopy(path);
        if (fd != -EEXIST)
            return fd;
    }
    return -EEXIST;
}

int CreatePartialCopyFolder(const QString &folder, QString &path)
{
    lastRecordFailure = {};
    for (int attempt = 0; attempt < 16; ++attempt) {
        path = NewPartialName(folder);
        if (!Record(path))
            return lastRecordFailure.Code;
        const int e = MakeFolderUnderLinkRule(path);
        if (e == 0)
            return 0;
        ForgetPartialCopy(path);
        if (e != EEXIST)
            return e;
    }
    return EEXIST;
}

void ForgetPartialCopy(const QString &path)
{
    OwnList &own = Own();
    const std::lock_guard<std::mutex> guard(own.lock);
    const qsizetype at = own.paths.lastIndexOf(path);
    if (at < 0)
        return;
    own.paths.removeAt(at);
    // A stale line only names a path that no longer is a partial: no sync needed.
    WriteOwnList(own.paths, false);
}

int RemoveLeftoverCopies()
{
    const QString folder = PartialCopyListFolder();
    if (folder.isEmpty())
        return 0;
    // "<boot id>_<process id>_<start time>.lst"
    static const QRegularExpression listName(QStringLiteral("^([^_]+)_([0-9]+)_([0-9]+)\\.lst$"));
    int removed = 0;
    for (const QFileInfo &list : QDir(folder).entryInfoList({QStringLiteral("*.lst")}, QDir::Files | QDir::NoSymLinks)) {
        const QRegularExpressionMatch m = listName.match(list.fileName());
        if (!m.hasMatch())
            continue;
        const bool sameBoot = m.captured(1).toLatin1() == BootId();
        if (sameBoot && StartTimeText(m.captured(2).toLongLong()) == m.captured(3).toLatin1())
            continue;   // its process still runs (this one included): its copies may be going on
        // A list that could not be read is kept as it is: the copies it names are not known.
        const std::optional<QByteArray> text = ReadOwnFile(list.absoluteFilePath()).Data;
        if (!text)
            continue;
        QStringList left;
        for (const QString &path : ListPaths(*text)) {
            // Only what the tool makes: an absolute path whose name carries the prefix.
            const QFileInfo info(path);
            if (!QDir::isAbsolutePath(path) || !info.fileName().startsWith(PartialCopyPrefix)
                || info.fileName().size() == PartialCopyPrefix.size())
                continue;
            const bool there = info.exists() || info.isSymLink();
            if (!RemovePartial(path))
                left << path;
            else if (there)
                ++removed;
        }
        if (left.isEmpty())
            RemoveEmptiedFile(list.absoluteFilePath());
        else
            WriteFileAtomically(list.absoluteFilePath(), ListText(left), AtomicFileWriter::Sync::NoSync);
    }
    return removed;
}
