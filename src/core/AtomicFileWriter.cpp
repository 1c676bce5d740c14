#include "core/AtomicFileWriter.h"

#include "core/FileServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QMutex testTargetLock;
QByteArray testTarget;   // guarded by testTargetLock

QByteArray TestDataTarget()
{
    QMutexLocker lock(&testTargetLock);
    return testTarget;
}

QMutex reasonsLock;
QList<WriteFailureReasons *> reasonLogs;   // guarded by reasonsLock

QString ReasonKey(const QString &fileName) { return QDir::cleanPath(QFileInfo(fileName).absoluteFilePath()); }

int OpenRetrying(const char *path, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::open(path, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}
}

AtomicFileWriter::AtomicFileWriter(const QString &fileName, Sync sync) : sync_(sync)
{
    // A link is written through, so the link itself stays.
    const QFileInfo info(fileName);
    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    fileName_ = QDir::cleanPath(target);
}

AtomicFileWriter::~AtomicFileWriter()
{
    Cancel();
}

void AtomicFileWriter::Fail(int code)
{
    if (failed_)
        return;
    failed_ = true;
    errorCode_ = code;
    diskFull_ = code == ENOSPC || code == EDQUOT;
    const QString reason = SysErrorMessageW(code);
    errorText_ = QStringLiteral("Cannot write file \"%1\". %2").arg(QDir::toNativeSeparators(fileName_), reason);
    QMutexLocker lock(&reasonsLock);
    for (WriteFailureReasons *log : reasonLogs)
        log->Note(fileName_, reason);
}

bool AtomicFileWriter::Open()
{
    if (fd_ >= 0 || failed_ || committed_)
        return fd_ >= 0 && !failed_;   // a committed writer never starts a second file
    const QByteArray base = QFile::encodeName(fileName_);
    // Hidden, so folder scans never list a file that is being written.
    const QFileInfo info(fileName_);
    const QByteArray hidden = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName());
    // The mode 0666 lets the umask decide, as for any new file of the program.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        tempName_ = hidden + ".tmp" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd_ = OpenRetrying(tempName_.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        const int code = errno;
        tempName_.clear();
        Fail(code);
        return false;
    }
    struct stat old;
    if (::stat(base.constData(), &old) == 0)
        (void)::fchmod(fd_, old.st_mode & 07777);   // a replaced file keeps its permissions
    dataFd_ = fd_;
    const QByteArray device = TestDataTarget();
    if (!device.isEmpty()) {
        dataFd_ = OpenRetrying(device.constData(), O_WRONLY);
        if (dataFd_ < 0) {
            Fail(errno);
            CloseAndRemove();
            return false;
        }
    }
    return true;
}

bool AtomicFileWriter::Write(QByteArrayView data)
{
    if (failed_ || (fd_ < 0 && !Open()))
        return false;
    const char *p = data.data();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(dataFd_, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
            CloseAndRemove();
            return false;
        }
        if (n == 0) {   // no progress and no reason: take it as a full device
            Fail(ENOSPC);
            CloseAndRemove();
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

bool AtomicFileWriter::Commit()
{
    if (failed_ || (fd_ < 0 && !Open()))
        return false;
    // Space a file system reserves lazily runs out at the sync or the close, not at the write.
    if (sync_ == Sync::ToDisk && ::fsync(fd_) != 0) {
        Fail(errno);
        CloseAndRemove();
        return false;
    }
    if (dataFd_ != fd_)
        ::close(dataFd_);
    dataFd_ = -1;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        Fail(errno);
        CloseAndRemove();
        return false;
    }
    if (::rename(tempName_.constData(), QFile::encodeName(fileName_).constData()) != 0) {
        Fail(errno);
        CloseAndRemove();
        return false;
    }
    tempName_.clear();
    committed_ = true;
    if (sync_ == Sync::NoSync)
        return true;
    // The rename itself reaches the disk with the folder's sync.
    const int dir = OpenRetrying(QFile::encodeName(QFileInfo(fileName_).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return true;
}

void AtomicFileWriter::Cancel()
{
    CloseAndRemove();
}

void AtomicFileWriter::CloseAndRemove()
{
    if (dataFd_ >= 0 && dataFd_ != fd_)
        ::close(dataFd_);
    dataFd_ = -1;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!tempName_.isEmpty())
        ::unlink(tempName_.constData());
    tempName_.clear();
}

FileWriteResult WriteFileAtomically(const QString &fileName, QByteArrayView data, AtomicFileWriter::Sync sync)
{
    AtomicFileWriter writer(fileName, sync);
    FileWriteResult result;
    result.ok = writer.Open() && writer.Write(data) && writer.Commit();
    result.diskFull = writer.DiskFull();
    result.errorCode = writer.ErrorCode();
    result.errorText = writer.ErrorText();
    return result;
}

bool WriteFileAtomically(const QString &fileName, QByteArrayView data, QString *error)
{
    const FileWriteResult result = WriteFileAtomically(fileName, data);
    if (!result.ok && error)
        *error = result.errorText;
    return result.ok;
}

AtomicWriteDataTargetForTests::AtomicWriteDataTargetForTests(const QString &devicePath)
{
    QMutexLocker lock(&testTargetLock);
    testTarget = QFile::encodeName(devicePath);
}

AtomicWriteDataTargetForTests::~AtomicWriteDataTargetForTests()
{
    QMutexLocker lock(&testTargetLock);
    testTarget.clear();
}

WriteFailureReasons::WriteFailureReasons()
{
    QMutexLocker lock(&reasonsLock);
    reasonLogs.append(this);
}

WriteFailureReasons::~WriteFailureReasons()
{
    QMutexLocker lock(&reasonsLock);
    reasonLogs.removeOne(this);
}

void WriteFailureReasons::Note(const QString &fileName, const QString &reason)
{
    reasons_.insert(ReasonKey(fileName), reason);
}

QString WriteFailureReasons::ReasonFor(const QString &fileName) const
{
    QMutexLocker lock(&reasonsLock);
    const QString key = ReasonKey(fileName);
    QString reason = reasons_.value(key);
    // A link is written through: its target is the file named.
    if (const QString target = QFileInfo(fileName).canonicalFilePath(); reason.isEmpty() && !target.isEmpty())
        reason = reasons_.value(ReasonKey(target));
    return reason;
}
