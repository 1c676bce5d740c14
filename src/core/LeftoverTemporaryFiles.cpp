#include "core/LeftoverTemporaryFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

int RemoveLeftoverTemporaryFiles(const QString &folder, int depth, qint64 minimumAgeSeconds)
{
    // The names AtomicFileWriter::Open() gives: a hidden copy of the name, ".tmp" and a 32-bit
    // random number in base 36.
    static const QRegularExpression temporaryName(QStringLiteral("^\\..+\\.tmp[0-9a-z]{1,7}$"));
    const QDateTime oldest = QDateTime::currentDateTimeUtc().addSecs(-minimumAgeSeconds);
    int removed = 0;
    const QDir dir(folder);
    for (const QFileInfo &file : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (temporaryName.match(file.fileName()).hasMatch() && file.lastModified().toUTC() < oldest
            && QFile::remove(file.absoluteFilePath()))
            ++removed;
    }
    if (depth > 0)
        for (const QFileInfo &sub : dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks))
            removed += RemoveLeftoverTemporaryFiles(sub.absoluteFilePath(), depth - 1, minimumAgeSeconds);
    return removed;
}

int RemoveLeftoverTemporaryFilesOf(const QString &fileName, qint64 minimumAgeSeconds)
{
    const QFileInfo target(fileName);
    if (target.fileName().isEmpty())
        return 0;
    const QRegularExpression temporaryName(QStringLiteral("^\\.") + QRegularExpression::escape(target.fileName())
                                           + QStringLiteral("\\.tmp[0-9a-z]{1,7}$"));
    const QDateTime oldest = QDateTime::currentDateTimeUtc().addSecs(-minimumAgeSeconds);
    int removed = 0;
    const QDir dir(target.absolutePath());
    const QString prefix = QLatin1Char('.') + target.fileName() + QStringLiteral(".tmp");
    for (const QFileInfo &file : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (file.fileName().startsWith(prefix) && temporaryName.match(file.fileName()).hasMatch()
            && file.lastModified().toUTC() < oldest && QFile::remove(file.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

namespace {

// The newest modification time of an entry and, for a folder, of everything inside it.
QDateTime NewestModification(const QFileInfo &entry)
{
    QDateTime newest = entry.lastModified().toUTC();
    if (!entry.isDir() || entry.isSymLink())
        return newest;
    const QDir dir(entry.absoluteFilePath());
    for (const QFileInfo &inside : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        newest = std::max(newest, NewestModification(inside));
    return newest;
}

}   // namespace

int RemoveLeftoverCopies(const QString &folder, int depth, qint64 minimumAgeSeconds)
{
    static const QString prefix = QStringLiteral(".zvcopy-");
    const QDateTime oldest = QDateTime::currentDateTimeUtc().addSecs(-minimumAgeSeconds);
    int removed = 0;
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const bool leftover = entry.fileName().startsWith(prefix) && entry.fileName().size() > prefix.size();
        if (leftover) {
            if (NewestModification(entry) >= oldest)
                continue;
            const bool gone = entry.isDir() && !entry.isSymLink() ? QDir(entry.absoluteFilePath()).removeRecursively()
                                                                  : QFile::remove(entry.absoluteFilePath());
            removed += gone ? 1 : 0;
        } else if (depth > 0 && entry.isDir() && !entry.isSymLink()) {
            removed += RemoveLeftoverCopies(entry.absoluteFilePath(), depth - 1, minimumAgeSeconds);
        }
    }
    return removed;
}
