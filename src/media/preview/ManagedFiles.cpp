#include "media/preview/ManagedFiles.h"

#include "core/AtomicFileWriter.h"
#include "core/FileLookup.h"
#include "core/FileServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

QString FolderOf(const QString &path)
{
    return QFileInfo(path).absolutePath() + QLatin1Char('/');
}

// A folder whose permission bits give its owner no write right is read-only: nothing in it is
// deleted, renamed or moved away, whoever runs the program.
bool WritableFolder(const QString &folder)
{
    const QFileInfo info(folder);
    return info.isDir() && (info.permissions() & QFileDevice::WriteOwner);
}

}   // namespace

void SortManagedFiles(QList<ManagedFile> &files)
{
    std::sort(files.begin(), files.end(), [](const ManagedFile &a, const ManagedFile &b) {
        if (const int folder = QString::compare(a.Folder, b.Folder, Qt::CaseInsensitive); folder != 0)
            return folder < 0;
        if (const int exact = QString::compare(a.Folder, b.Folder, Qt::CaseSensitive); exact != 0)
            return exact < 0;
        if (const int name = QString::compare(a.FileName, b.FileName, Qt::CaseInsensitive); name != 0)
            return name < 0;
        return QString::compare(a.FileName, b.FileName, Qt::CaseSensitive) < 0;
    });
}

bool RefreshManagedFile(ManagedFile &file)
{
    const QFileInfo info(file.Path());
    if (!info.isFile())
        return false;
    file.Size = info.size();
    file.Date = info.lastModified();
    return true;
}

QString CheckedFileRename(const QString &typed, const QString &oldName, const QString &extension, bool trim)
{
    QString name = trim ? typed.trimmed() : typed;
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    for (const QChar c : name)
        if (c.unicode() < 32 || c.unicode() == 127 || QStringLiteral("*/\\:;<>?|\"").contains(c))
            return {};
    name = RemoveFileExtW(name);
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    name += extension;
    if (name.compare(oldName, Qt::CaseInsensitive) == 0)
        return {};
    return name;
}

bool MoveManagedFile(const QString &from, const QString &to, bool replace)
{
    const QFileInfo source(from);
    if (!source.isFile() && !source.isSymLink())
        return false;
    if (source.isDir() || !WritableFolder(FolderOf(from)) || !WritableFolder(FolderOf(to)))
        return false;
    const bool ok = MoveFileToW(from, to, replace);
    InvalidateFolderListing(FolderOf(from));
    InvalidateFolderListing(FolderOf(to));
    return ok;
}

bool DeleteManagedFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return false;
    if ((!info.exists() && !info.isSymLink()) || !WritableFolder(FolderOf(path)))
        return false;
    const bool ok = RemoveFileUnderLinkRule(path).ok;
    InvalidateFolderListing(FolderOf(path));
    return ok;
}

bool WriteTextFileAtomically(const QString &path, const QString &text)
{
    ForceFileFolder(path);
    return WriteFileAtomically(path, text.toUtf8(), nullptr);
}
