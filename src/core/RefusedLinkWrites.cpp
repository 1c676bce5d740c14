#include "core/RefusedLinkWrites.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

namespace {
QString FileKey(const QString &fileName) { return QDir::cleanPath(QFileInfo(fileName).absoluteFilePath()); }

// The refusals of the link rule, by the file's cleaned absolute path: whether the user was told.
struct RefusedLinkEntry {
    QString Reason;
    bool Told = false;
};
QMutex refusedLock;
QHash<QString, RefusedLinkEntry> refusedWrites;   // guarded by refusedLock
QList<QString> refusedOrder;                      // guarded by refusedLock: in the order met
std::function<void()> refusedListener;            // guarded by refusedLock

}   // namespace

QString RefusedLinkReason(const QString &fileName, const QString &link)
{
    if (link.isEmpty())
        return QStringLiteral("Its folder changed while it was written (a link may have been put in its way), so nothing was "
                              "written through it.");
    if (FileKey(link) == FileKey(fileName))
        return QStringLiteral("It is a link that another user could have put there, so the program does not go through it.");
    return QStringLiteral("It lies behind the link \"%1\", which another user could have put there, so the program does not "
                          "go through it.")
        .arg(QDir::toNativeSeparators(link));
}

void NoteRefusedLink(const QString &fileName, const QString &reason)
{
    // The listener is called under the lock, so that once it is replaced no call of the old one
    // is still under way.
    QMutexLocker lock(&refusedLock);
    const QString key = FileKey(fileName);
    if (refusedWrites.contains(key))
        return;
    refusedWrites.insert(key, {reason, false});
    refusedOrder.append(key);
    if (refusedListener)
        refusedListener();
}


QList<RefusedLinkWrite> TakeUntoldRefusedLinkWrites()
{
    QMutexLocker lock(&refusedLock);
    QList<RefusedLinkWrite> untold;
    for (const QString &key : std::as_const(refusedOrder)) {
        RefusedLinkEntry &entry = refusedWrites[key];
        if (!entry.Told)
            untold.append({key, entry.Reason});
        entry.Told = true;
    }
    return untold;
}

void RefusedLinkWriteTold(const QString &fileName)
{
    QMutexLocker lock(&refusedLock);
    const auto it = refusedWrites.find(FileKey(fileName));
    if (it != refusedWrites.end())
        it->Told = true;
}

bool WasRefusedLinkWriteTold(const QString &fileName)
{
    QMutexLocker lock(&refusedLock);
    return refusedWrites.value(FileKey(fileName)).Told;
}

QStringList FilesNotToldOf(QStringList files)
{
    files.removeIf(WasRefusedLinkWriteTold);
    for (const QString &file : std::as_const(files))
        RefusedLinkWriteTold(file);
    return files;
}

QString RefusedLinkWriteReason(const QString &fileName)
{
    QMutexLocker lock(&refusedLock);
    return refusedWrites.value(FileKey(fileName)).Reason;
}

void SetRefusedLinkWriteListener(std::function<void()> listener)
{
    QMutexLocker lock(&refusedLock);
    refusedListener = std::move(listener);
}
