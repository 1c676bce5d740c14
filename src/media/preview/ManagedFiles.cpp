#include "media/preview/ManagedFiles.h"

#include "core/AtomicFileWriter.h"
#include "core/FileLookup.h"
#include "core/FileServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <chrono>
#include <future>
#include <vector>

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

namespace {

// Names by letter case aside, then as they are.
bool ManagedNameLess(const QString &a, const QString &b)
{
    if (const int folded = QString::compare(a, b, Qt::CaseInsensitive); folded != 0)
        return folded < 0;
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

// A file's place in the order, compact, so that a list of 200,000 files sorts without following a
// pointer into each name: its folder's rank and the first 16 characters of its name, case-folded,
// as numbers whose order is the names' order there. Names that agree in those (or hold other
// than ASCII there, where folding is more than a letter's case) are compared whole.
struct ManagedSortKey {
    qsizetype Folder = 0;
    quint64 Head[2] = {0, 0};
    bool Whole = false;
    qsizetype File = 0;
};

ManagedSortKey SortKeyOf(qsizetype folder, const QString &name, qsizetype file)
{
    ManagedSortKey key;
    key.Folder = folder;
    key.File = file;
    for (qsizetype i = 0; i < 16 && i < name.size(); ++i) {
        char16_t c = name[i].unicode();
        if (c >= 0x80) {
            key.Whole = true;
            break;
        }
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + (u'a' - u'A'));
        key.Head[i / 8] |= quint64(c) << (8 * (7 - i % 8));
    }
    return key;
}

}   // namespace

void SortManagedFiles(QList<ManagedFile> &files)
{
    // Folders are few, their names long and shared by many files: each is ranked once.
    QHash<QString, qsizetype> rank;
    QStringList folders;
    for (const ManagedFile &f : std::as_const(files))
        if (!rank.contains(f.Folder)) {
            rank.insert(f.Folder, 0);
            folders << f.Folder;
        }
    std::sort(folders.begin(), folders.end(), ManagedNameLess);
    for (qsizetype i = 0; i < folders.size(); ++i)
        rank[folders[i]] = i;
    std::vector<ManagedSortKey> keys;
    keys.reserve(size_t(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i)
        keys.push_back(SortKeyOf(rank.value(files[i].Folder), files[i].FileName, i));
    std::sort(keys.begin(), keys.end(), [&files](const ManagedSortKey &a, const ManagedSortKey &b) {
        if (a.Folder != b.Folder)
            return a.Folder < b.Folder;
        if (!a.Whole && !b.Whole && (a.Head[0] != b.Head[0] || a.Head[1] != b.Head[1]))
            return a.Head[0] != b.Head[0] ? a.Head[0] < b.Head[0] : a.Head[1] < b.Head[1];
        return ManagedNameLess(files[a.File].FileName, files[b.File].FileName);
    });
    QList<ManagedFile> sorted;
    sorted.reserve(files.size());
    for (const ManagedSortKey &key : keys)
        sorted.append(std::move(files[key.File]));
    files = std::move(sorted);
}

void SortManagedFiles(QList<ManagedFile> &files, const std::function<void()> &keepAlive)
{
    if (!keepAlive) {
        SortManagedFiles(files);
        return;
    }
    auto sorting = std::async(std::launch::async, [&files] { SortManagedFiles(files); });
    while (sorting.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        keepAlive();
}

bool ScanStopped(const ScanProgress &progress, qsizetype done, qsizetype total)
{
    return progress && !progress(done, total);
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
