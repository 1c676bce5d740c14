#include "core/RefusedLinkWrites.h"

#include "core/FileStreams.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <cerrno>

#include <sys/stat.h>

namespace {
QString FileKey(const QString &fileName) { return QDir::cleanPath(QFileInfo(fileName).absoluteFilePath()); }

// Every refusal of the link rule met, by file and reason, in the order met, and whether the user
// was told of it; a refusal told is not told again.
struct Refusal {
    QString File;      // the file's cleaned absolute path
    QString Reason;
    QString Through;   // the link, file or folder that does not count (cleaned); empty when none is known
    bool Read = false;
    bool Written = false;
    bool Told = false;
};
QMutex refusedLock;
QList<Refusal> refusals;                 // guarded by refusedLock
// For each file whose last failure was a refusal, that refusal's place in `refusals`: a failure for
// another reason since (a full disk) takes the file out, so that it is told as any failure.
QHash<QString, qsizetype> lastRefusal;   // guarded by refusedLock
std::function<void()> refusedListener;   // guarded by refusedLock
// The files whose read failed, with the sentence that refuses their writes, for the life of the
// process.
QHash<QString, QString> unreadFiles;     // guarded by refusedLock

// The file's last failure when it was a refusal; nullptr otherwise. The caller holds the lock.
Refusal *LastRefusalOf(const QString &fileName)
{
    const auto it = lastRefusal.constFind(FileKey(fileName));
    return it == lastRefusal.cend() ? nullptr : &refusals[*it];
}

}   // namespace

QString RefusedLinkReason(const QString &fileName, const QString &link)
{
    if (link.isEmpty())
        return QStringLiteral("Its folder changed while it was used (a link may have been put in its way), so nothing was "
                              "read or written through it.");
    const bool itself = FileKey(link) == FileKey(fileName);
    // Only the wording hangs on what stands there now.
    struct stat st;
    if (::lstat(QFile::encodeName(link).constData(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        if (itself)
            return QStringLiteral("It is another user's %1 in a folder that others may write to, so the program does not use it.")
                .arg(S_ISDIR(st.st_mode)    ? QStringLiteral("folder")
                     : S_ISFIFO(st.st_mode) ? QStringLiteral("named pipe")
                     : S_ISSOCK(st.st_mode) ? QStringLiteral("socket")
                     : S_ISREG(st.st_mode)  ? QStringLiteral("file")
                                            : QStringLiteral("device"));
        return QStringLiteral("It lies in the folder \"%1\", which another user made in a folder that others may write to, so "
                              "the program does not go into it.")
            .arg(QDir::toNativeSeparators(link));
    }
    if (itself)
        return QStringLiteral("It is a link that another user could have put there, so the program does not go through it.");
    return QStringLiteral("It lies behind the link \"%1\", which another user could have put there, so the program does not "
                          "go through it.")
        .arg(QDir::toNativeSeparators(link));
}

void NoteRefusedLink(const QString &fileName, const QString &reason, bool read, const QString &through)
{
    // The listener is called under the lock, so that once it is replaced no call of the old one
    // is still under way.
    QMutexLocker lock(&refusedLock);
    const QString key = FileKey(fileName);
    const auto use = [read](Refusal &refusal) {
        // Refused for reading and then for writing (or the other way round), a file not told of
        // yet is told once, as both.
        if (!refusal.Told)
            (read ? refusal.Read : refusal.Written) = true;
    };
    // What lies behind a link or in a folder the user is told of (or is about to be) is not
    // told again file by file: the first entry through it (or of it) says the program does not go
    // through it.
    const QString throughKey = through.isEmpty() ? QString() : FileKey(through);
    Refusal *covering = nullptr;
    for (Refusal &refusal : refusals)
        if (!throughKey.isEmpty() && (refusal.Through == throughKey || refusal.File == throughKey)) {
            covering = &refusal;
            break;
        }
    if (covering)
        use(*covering);
    for (qsizetype i = 0; i < refusals.size(); ++i)
        if (refusals[i].File == key && refusals[i].Reason == reason) {
            lastRefusal.insert(key, i);
            use(refusals[i]);
            return;
        }
    refusals.append({key, reason, throughKey, read, !read, covering != nullptr});
    lastRefusal.insert(key, refusals.size() - 1);
    if (refusedListener && !covering)
        refusedListener();
}

void NoteFailedOtherwise(const QString &fileName)
{
    QMutexLocker lock(&refusedLock);
    lastRefusal.remove(FileKey(fileName));
}

QList<RefusedLinkWrite> TakeUntoldRefusedLinkWrites()
{
    QMutexLocker lock(&refusedLock);
    QList<RefusedLinkWrite> untold;
    for (Refusal &refusal : refusals) {
        if (!refusal.Told)
            untold.append({refusal.File, refusal.Reason, refusal.Read, refusal.Written});
        refusal.Told = true;
    }
    return untold;
}

void RefusedLinkWriteTold(const QString &fileName)
{
    QMutexLocker lock(&refusedLock);
    if (Refusal *refusal = LastRefusalOf(fileName))
        refusal->Told = true;
}

bool WasRefusedLinkWriteTold(const QString &fileName)
{
    QMutexLocker lock(&refusedLock);
    const Refusal *refusal = LastRefusalOf(fileName);
    return refusal && refusal->Told;
}

QStringList FilesToldOf(const QStringList &files)
{
    QStringList told = files;
    told.removeIf([](const QString &file) { return !WasRefusedLinkWriteTold(file); });
    return told;
}

QStringList FilesNotToldOf(QStringList files)
{
    const QStringList told = FilesToldOf(files);
    files.removeIf([&told](const QString &file) { return told.contains(file); });
    for (const QString &file : std::as_const(files))
        RefusedLinkWriteTold(file);
    return files;
}

QString RefusedLinkWriteReason(const QString &fileName)
{
    QMutexLocker lock(&refusedLock);
    const Refusal *refusal = LastRefusalOf(fileName);
    return refusal ? refusal->Reason : QString();
}

void SetRefusedLinkWriteListener(std::function<void()> listener)
{
    QMutexLocker lock(&refusedLock);
    refusedListener = std::move(listener);
}

void NoteUnreadFile(const QString &fileName, int code, const QString &words)
{
    if (code == 0 || code == ENOENT || code == EISDIR || !NotRegularFileText(code).isEmpty()
        || (code == EPERM && !RefusedLinkWriteReason(fileName).isEmpty()))
        return;
    QString reason = words.trimmed();
    if (reason.isEmpty())
        reason = SysErrorMessageW(code);
    const QString sentence = QStringLiteral("It could not be read: %1 It keeps its contents; changes to it are not saved until "
                                            "the program starts again.")
                                 .arg(AsSentence(reason));
    QString kept;
    {
        QMutexLocker lock(&refusedLock);
        // The first failure's words stay, so the file is told once however often its reads fail.
        const QString key = FileKey(fileName);
        if (!unreadFiles.contains(key))
            unreadFiles.insert(key, sentence);
        kept = unreadFiles.value(key);
    }
    // Noted again at each failure, as a failure for another reason met meanwhile (its open) took
    // the file out of the refusals told.
    NoteRefusedLink(fileName, kept, true);
}

QString UnreadFileRefusal(const QString &fileName)
{
    QMutexLocker lock(&refusedLock);
    return unreadFiles.value(FileKey(fileName));
}
