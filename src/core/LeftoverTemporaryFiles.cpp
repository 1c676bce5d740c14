#include "core/LeftoverTemporaryFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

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
