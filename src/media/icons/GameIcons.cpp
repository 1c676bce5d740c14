/*
 * Finds a game's icon by turning the query and options into an ordered list of names, then trying
 * them in the icon folders and after that in one zip archive. The archives are indexed once, in
 * the constructor, and lookups only read the folders and indexes gathered there. A result is a
 * path or an "archive|entry" string, which Resolve loads as an image scaled for the list. The
 * cache is separate: its caller supplies the key and stores the pictures, including null ones.
 */
#include "media/icons/GameIcons.h"

#include "core/FileServices.h"
#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/SafeName.h"
#include "core/FileLookup.h"
#include "catalogue/GameRecord.h"
#include "media/icons/IcoFile.h"
#include "media/icons/ProgramIcons.h"
#include "media/preview/ImageZipIndex.h"
#include "media/preview/PictureDecode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The limit passed to both readers, for loose files and for archive entries.
constexpr qint64 kMaxIconBytes = 4 * 1024 * 1024;

std::shared_ptr<const ImageZipIndex> IconArchive(const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    auto index = BuildImageZipIndex(path, false);
    // An archive without entries counts as none, so callers need only test for null.
    return index && index->Count() > 0 ? index : nullptr;
}

}   // namespace

// The order of the add calls is the priority. With the default options a clone "setb" of "seta"
// gives "setb", "seta", and a parent gives just its own name. Forced BIOS and driver names come
// before the game's own, the merely shown ones after it as fallbacks. Empty names and repeats in
// another case are dropped.
QStringList GameIconCandidates(const GameIconQuery &q, const GameIconOptions &o)
{
    QStringList names;
    auto add = [&names](const QString &name) {
        if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive))
            names << name;
    };
    if (o.ForceGameBiosIcons)
        add(q.Bios);
    if (o.ForceGameDriverIcons)
        add(RemoveFileExtW(q.Driver));
    if (q.Parent.isEmpty()) {
        // A parent's own icon depends on the parent option, not on the clone option.
        if (o.ShowParentIcons)
            add(q.SetName);
    } else {
        if (o.ShowCloneIcons)
            add(q.SetName);
        if (o.ShowParentIcons)
            add(q.Parent);
    }
    if (o.DeviceSetIcon && IsDeviceIconType(q.IconType))
        add(QStringLiteral("deviceset"));
    if (o.ShowGameBiosIcons && !o.ForceGameBiosIcons)
        add(q.Bios);
    if (o.ShowGameDriverIcons && !o.ForceGameDriverIcons)
        add(RemoveFileExtW(q.Driver));
    return names;
}

// With the MAME folder "/m", the setting "icons;.;icons/" gives "/m/icons/" and "/m/": the third
// piece equals the first once cleaned. Slashes are unified before the path tests, and a piece with
// a colon in second place counts as absolute, so drive letters are recognised on other systems
// too.
QStringList ParseGameIconFolders(const QString &setting, const QString &mameFolder, const QString &programFolder)
{
    QStringList folders;
    QString text = setting;
    text.remove(QLatin1Char('"'));
    const QString base = mameFolder.isEmpty() ? programFolder : mameFolder;
    for (QString piece : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        piece = piece.trimmed();
        piece.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (piece.isEmpty())
            continue;
        QString folder;
        if (piece == QLatin1String("."))
            folder = base;
        else if (QDir::isAbsolutePath(piece) || (piece.size() > 1 && piece[1] == QLatin1Char(':')))
            folder = piece;
        else
            folder = QDir(base).filePath(piece);
        folder = AppendBackslash(QDir::cleanPath(folder));
        if (!folders.contains(folder))
            folders << folder;
    }
    return folders;
}

QString IconSubfolder(int arcadeSystem)
{
    if (arcadeSystem == ArcadeSystemDice)
        return QStringLiteral("dice/");
    if (arcadeSystem == ArcadeSystemZinc)
        return QStringLiteral("zinc/");
    return {};
}

GameIconSources::GameIconSources(QStringList folders, bool scanArchives, const QStringList &softwareLists)
    : folders_(std::move(folders))
{
    if (!scanArchives)
        return;
    general_ = IconArchive(SearchIconFolders(QStringLiteral("icons.zip")));
    for (const QString &list : softwareLists) {
        // The name becomes part of a path below, so a list that fails the check gets no archive.
        if (!IsSafeName(list))
            continue;
        // Three layouts are tried in turn, each across all folders, so a preferred layout in the
        // last folder beats a lesser one in the first.
        QString path = SearchIconFolders(list + QStringLiteral("/icons.zip"));
        if (path.isEmpty())
            path = SearchIconFolders(QStringLiteral("icons/") + list + QStringLiteral("/icons.zip"));
        if (path.isEmpty())
            path = SearchIconFolders(list + QStringLiteral(".zip"));
        // Stored in lower case to match the lookup in ArchiveFor.
        if (auto index = IconArchive(path))
            lists_.insert(list.toLower(), std::move(index));
    }
}

QString GameIconSources::SearchIconFolders(const QString &relative) const
{
    for (const QString &folder : folders_) {
        const QString found = ResolvePathCaseInsensitive(folder + relative);
        // A directory that happens to bear the name is passed over.
        if (!found.isEmpty() && QFileInfo(found).isFile())
            return found;
    }
    return {};
}

QString GameIconSources::LocateInFolders(const QString &name, const QString &softwareList, int arcadeSystem) const
{
    if (!HasFolders() || !IsSafeName(name) || (!softwareList.isEmpty() && !IsSafeName(softwareList)))
        return {};
    const QString file = WithIcoExtension(name);
    const QString list = softwareList.isEmpty() ? QString() : softwareList + QLatin1Char('/');
    // For the set "seta" of list "listx" this tries "listx/seta.ico" in every folder, then
    // "icons/listx/seta.ico". The subfolder of the arcade system, if any, goes in front of both.
    for (const QString &icons : {QString(), QStringLiteral("icons/")}) {
        const QString found = SearchIconFolders(IconSubfolder(arcadeSystem) + icons + list + file);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// A list without an archive does not fall back to the general one. The pointer is owned by this
// object and must not outlive it.
const ImageZipIndex *GameIconSources::ArchiveFor(const QString &softwareList) const
{
    if (softwareList.isEmpty())
        return general_.get();
    const auto it = lists_.constFind(softwareList.toLower());
    return it == lists_.constEnd() ? nullptr : it->get();
}

int GameIconSources::ArchiveCount() const { return (general_ ? 1 : 0) + int(lists_.size()); }

void GameIconSources::CloseArchives() const
{
    if (general_)
        general_->CloseArchive();
    for (const auto &index : lists_)
        index->CloseArchive();
}

QString GameIconSources::FindGameIconFile(const GameIconQuery &query, const GameIconOptions &options) const
{
    const QStringList names = GameIconCandidates(query, options);
    // All names go through the folders before the archive is opened to question, so a parent's
    // icon in a folder wins over the clone's own icon in the archive.
    for (const QString &name : names) {
        const QString path = LocateInFolders(name, query.SoftwareList, query.ArcadeSystem);
        if (!path.isEmpty())
            return path;
    }
    if (const ImageZipIndex *archive = ArchiveFor(query.SoftwareList))
        for (const QString &name : names)
            if (IsSafeName(name) && archive->Contains(WithIcoExtension(name)))
                return archive->ArchivePath() + QLatin1Char('|') + WithIcoExtension(name);
    return {};
}

QImage GameIconSources::Resolve(const GameIconQuery &query, const GameIconOptions &options, int listWidth) const
{
    const QString found = FindGameIconFile(query, options);
    if (found.isEmpty())
        return {};
    if (const ImageZipIndex *archive = ArchiveFor(query.SoftwareList)) {
        const QString prefix = archive->ArchivePath() + QLatin1Char('|');
        // The prefix tells an archive entry from a folder path, and the rest of the string is the
        // entry name. This relies on FindGameIconFile having used the same archive for the same
        // list.
        if (found.startsWith(prefix)) {
            const std::optional<QByteArray> data = archive->ReadEntry(found.mid(prefix.size()), kMaxIconBytes);
            return data ? GameIconFromData(*data, listWidth) : QImage();
        }
    }
    return LoadGameIconFile(found, listWidth);
}

GameIconCache::GameIconCache(qsizetype budgetBytes) : cache_(budgetBytes) {}

// The cache owns the stored pixmap and may drop it on a later insertion, so the caller gets a
// copy, which shares the pixels.
bool GameIconCache::Find(const QString &key, QPixmap *icon) const
{
    const QPixmap *found = cache_.object(key);
    if (!found)
        return false;
    *icon = *found;
    return true;
}

void GameIconCache::Insert(const QString &key, const QPixmap &icon)
{
    // The picture's pixels and what a cache entry costs besides (key and bookkeeping).
    const qsizetype cost = qsizetype(icon.width()) * icon.height() * 4 + 2 * key.size() + 96;
    // The cache takes ownership. A 32 by 32 icon with a 10-character key costs 4096 + 20 + 96 =
    // 4212 bytes, while a null picture costs only its key and the 96. An entry dearer than the
    // whole budget is not kept.
    cache_.insert(key, new QPixmap(icon), cost);
}

QImage LoadGameIconFile(const QString &path, int listWidth)
{
    const std::optional<QByteArray> data = ReadPictureBytes(path, kMaxIconBytes);
    return data ? GameIconFromData(*data, listWidth) : QImage();
}
