#include "core/FileLookup.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <sys/stat.h>

namespace {
struct FolderListing {
    qint64 modified = 0;   // the folder's modification time in nanoseconds
    QHash<QString, QString> byFoldedName;   // case-folded name -> the name on disk
    QSet<QString> files;                    // names on disk of files (links to files too)
    QSet<QString> subfolders;               // names on disk of folders that are not links
};

struct ListingCache {
    QMutex mutex;
    QHash<QString, FolderListing> folders;   // cleaned absolute folder path -> listing
};

ListingCache &Cache()
{
    static ListingCache cache;
    return cache;
}

QString FolderKey(const QString &folder)
{
    return QDir::cleanPath(QDir(folder).absolutePath());
}

// The folder's modification time in nanoseconds, or -1 when it is not a folder. Read with stat:
// QFileInfo turns the time into local time first, which cost more than the look-up itself when a
// scan looks up thousands of sets.
qint64 FolderModified(const QString &folder)
{
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return -1;
    return qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec);
}

FolderListing ListFolder(const QString &folder, qint64 modified, const FolderListingKeepAlive &keepAlive)
{
    FolderListing listing;
    listing.modified = modified;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    qsizetype entries = 0;
    while (it.hasNext()) {
        it.next();
        if (keepAlive && (++entries & 255) == 0)
            keepAlive();
        const QString name = it.fileName();
        // Several names may differ only in case; the first in code-unit order wins, so the answer
        // does not depend on the order the file system lists them in.
        const QString folded = name.toCaseFolded();
        const auto twin = listing.byFoldedName.find(folded);
        if (twin == listing.byFoldedName.end())
            listing.byFoldedName.insert(folded, name);
        else if (name < *twin)
            *twin = name;
        // The kinds come with the listing itself; only links are looked at further.
        const QFileInfo info = it.fileInfo();
        if (info.isDir()) {
            if (!info.isSymLink())
                listing.subfolders.insert(name);
        } else if (info.isFile()) {
            listing.files.insert(name);
        }
    }
    return listing;
}

QString JoinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}
}

namespace {
// The cached listing of a folder, listed anew when the folder changed; false when it is no folder.
bool CachedListing(const QString &folder, FolderListing &out, const FolderListingKeepAlive &keepAlive = {})
{
    const QString folderPath = folder.isEmpty() ? QStringLiteral(".") : folder;
    const qint64 modified = FolderModified(folderPath);
    if (modified < 0)
        return false;
    const QString key = FolderKey(folderPath);
    ListingCache &cache = Cache();
    QMutexLocker lock(&cache.mutex);
    auto it = cache.folders.find(key);
    if (it == cache.folders.end() || it->modified != modified) {
        lock.unlock();   // list without holding the lock; a concurrent lister only repeats the work
        FolderListing listing = ListFolder(folderPath, modified, keepAlive);
        lock.relock();
        it = cache.folders.insert(key, std::move(listing));
    }
    out = *it;   // the hashes are shared, not copied
    return true;
}
}

QString FindInFolder(const QString &folder, const QString &name)
{
    if (name.isEmpty() || name.contains(u'/'))
        return QString();
    const QString exact = JoinPath(folder, name);
    if (QFileInfo::exists(exact))
        return exact;
    FolderListing listing;
    if (!CachedListing(folder, listing))
        return QString();
    const auto hit = listing.byFoldedName.constFind(name.toCaseFolded());
    if (hit == listing.byFoldedName.cend())
        return QString();
    return JoinPath(folder, *hit);
}

FolderNames ListFolderNames(const QString &folder, const FolderListingKeepAlive &keepAlive)
{
    FolderNames names;
    FolderListing listing;
    if (!CachedListing(folder, listing, keepAlive))
        return names;
    names.Exists = true;
    names.ByFoldedName = std::move(listing.byFoldedName);
    names.Files = std::move(listing.files);
    names.Subfolders = std::move(listing.subfolders);
    return names;
}

QString FindFileCaseInsensitive(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return FindInFolder(QString(), path);
    return FindInFolder(path.left(slash + 1), path.mid(slash + 1));
}

QString ResolvePathCaseInsensitive(const QString &path)
{
    if (path.isEmpty())
        return QString();
    if (QFileInfo::exists(path))
        return path;
    // Find the deepest prefix that exists as written, then resolve the rest one part at a time.
    const QStringList parts = path.split(u'/');
    qsizetype existing = parts.size() - 1;
    QString resolved;
    for (; existing > 0; --existing) {
        resolved = parts.mid(0, existing).join(u'/');
        if (resolved.isEmpty())
            resolved = QStringLiteral("/");   // an absolute path: the root always exists
        if (QFileInfo::exists(resolved))
            break;
    }
    if (existing == 0)
        resolved.clear();
    for (qsizetype i = existing; i < parts.size(); ++i) {
        if (parts[i].isEmpty())
            continue;
        const QString next = FindInFolder(resolved, parts[i]);
        if (next.isEmpty())
            return QString();
        resolved = next;
    }
    return resolved;
}

void InvalidateFolderListing(const QString &folder)
{
    ListingCache &cache = Cache();
    QMutexLocker lock(&cache.mutex);
    cache.folders.remove(FolderKey(folder.isEmpty() ? QStringLiteral(".") : folder));
}

void ClearFolderListingCache()
{
    ListingCache &cache = Cache();
    QMutexLocker lock(&cache.mutex);
    cache.folders.clear();
}
