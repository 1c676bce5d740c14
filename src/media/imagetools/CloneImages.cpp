/*
 * Finds the clone games of one arcade system that have a picture of their own in one category,
 * then deletes those pictures or renames them to the parent's name. The scan yields items with the
 * clone's and the parent's path; the other functions start from an item's clone path, and its
 * folder is where they look for numbered pictures. Files are looked up on disk again before a
 * delete or rename. A rename changes the item, a delete does not.
 */
#include "media/imagetools/CloneImages.h"

#include "core/FileServices.h"
#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/FileLookup.h"
#include "core/SafeName.h"
#include "core/SharedTables.h"
#include "catalogue/GameRecord.h"
#include "media/preview/PreviewSearch.h"

#include <QFileInfo>

namespace {

// The existing file of that name in the folder, without regard to letter case.
QString ExistingFileIn(const QString &folder, const QString &name)
{
    const QString found = FindInFolder(folder, name);
    return !found.isEmpty() && QFileInfo(found).isFile() ? found : QString();
}

// Keeps the closing slash, so a file name can be appended directly; a path without a slash gives
// an empty string.
QString FolderOf(const QString &path) { return path.left(path.lastIndexOf(QLatin1Char('/')) + 1); }

}   // namespace

QList<CloneImageItem> ScanCloneImages(const QList<ImageGame> &games, int arcadeSystem, const QStringList &foldersIn,
                                      int category, const ScanProgress &progress)
{
    QList<CloneImageItem> items;
    if (category < 0 || category >= ImageCategoryCount)
        return items;
    QStringList folders;
    for (const QString &f : foldersIn)
        if (!f.isEmpty())
            folders << AppendBackslash(f);
    const bool mameLike = IsMameLikeArcadeSystem(arcadeSystem);
    const QString defaultFolder = QString::fromLatin1(ImageCategoryTable[category].DefaultFolder);
    QStringList extensions{QStringLiteral(".png")};
    if (CategoryTakesJpeg(category))
        extensions << QStringLiteral(".jpg");
    for (qsizetype i = 0; i < games.size(); ++i) {
        if (ScanStopped(progress, i, games.size()))
            return {};
        const ImageGame &g = games[i];
        if (g.ArcadeSystem != arcadeSystem || g.CloneOf.isEmpty() || IsBiosIconType(g.IconType) || IsDeviceIconType(g.IconType))
            continue;
        // These names become parts of paths below, so a game with one that is not a plain file
        // name is left out.
        if (!IsSafeName(g.SetName) || !IsSafeName(g.CloneOf) || (!g.SoftwareList.isEmpty() && !IsSafeName(g.SoftwareList)))
            continue;
        const QString prefix = g.SoftwareList.isEmpty() ? QString() : g.SoftwareList + QLatin1Char('/');
        QString clone, parent;
        // Looks for both pictures in the folder part of base. What an earlier call found is kept,
        // so folder order outranks extension order: a .jpg in the first folder wins over a .png in
        // the second.
        auto look = [&](const QString &base) {
            const QString cut = base.left(base.lastIndexOf(QLatin1Char('/')) + 1);
            const QString folder = ResolvePathCaseInsensitive(cut);
            if (folder.isEmpty() || !QFileInfo(folder).isDir())
                return;
            const QString dir = AppendBackslash(folder);
            for (const QString &ext : std::as_const(extensions)) {
                if (clone.isEmpty())
                    clone = ExistingFileIn(dir, g.SetName + ext);
                if (parent.isEmpty())
                    parent = ExistingFileIn(dir, g.CloneOf + ext);
            }
        };
        for (const QString &folder : std::as_const(folders)) {
            look(folder + prefix + g.SetName);
            // With folder /p/, software list nes and a default folder named snap, the two looks go
            // to /p/nes/ and then /p/snap/nes/.
            if (mameLike)
                look(folder + defaultFolder + QLatin1Char('/') + prefix + g.SetName);
            // The clone's picture alone does not end the search: a later folder may still hold the
            // parent's, so the two paths can come from different folders.
            if (!clone.isEmpty() && !parent.isEmpty())
                break;
            // Other systems have one category folder, so just the first non-empty entry is
            // searched.
            if (!mameLike)
                break;
        }
        if (!clone.isEmpty())
            items << CloneImageItem{g, clone, parent};
    }
    return items;
}

QStringList CloneImageFiles(const CloneImageItem &item, int category)
{
    QStringList files;
    if (item.ClonePath.isEmpty() || !IsSafeName(item.Game.SetName))
        return files;
    if (QFileInfo(item.ClonePath).isFile())
        files << item.ClonePath;
    const QString folder = FolderOf(item.ClonePath);
    QStringList extensions{QStringLiteral(".png")};
    if (CategoryTakesJpeg(category))
        extensions << QStringLiteral(".jpg");
    // A gap in the numbering does not end the loop: image 5 is found even when 3 and 4 are gone.
    for (int n = 2; n <= 99; ++n)
        for (const QString &ext : std::as_const(extensions)) {
            const QString found = ExistingFileIn(folder, BuildImageBaseName(item.Game.SetName, n, QString(), 0) + ext);
            if (!found.isEmpty() && !files.contains(found))
                files << found;
        }
    return files;
}

int DeleteCloneImages(const CloneImageItem &item, int category, QStringList *failed)
{
    int deleted = 0;
    for (const QString &path : CloneImageFiles(item, category)) {
        if (DeleteManagedFile(path))
            ++deleted;
        else if (failed)
            *failed << path;
    }
    return deleted;
}

bool RenameCloneImagesToParent(CloneImageItem &item, int category, QStringList *skipped, QStringList *failed)
{
    const ImageGame &g = item.Game;
    if (item.ClonePath.isEmpty() || g.CloneOf.isEmpty() || !IsSafeName(g.SetName) || !IsSafeName(g.CloneOf))
        return false;
    const QString folder = FolderOf(item.ClonePath);
    // Filled completely before the first move, with copies of the paths, because the item's clone
    // path is cleared along the way.
    QList<std::pair<QString, QString>> moves;   // source, target
    // Image 1 keeps its type but gets a lower-case extension: clone.PNG becomes parent.png.
    moves.append({item.ClonePath, folder + g.CloneOf + ExtractFileExtW(item.ClonePath).toLower()});
    if (!CategoryTakesJpeg(category))
        for (int n = 2; n <= 30; ++n) {
            const QString source = ExistingFileIn(folder, BuildImageBaseName(g.SetName, n, QString(), 0) + QStringLiteral(".png"));
            if (!source.isEmpty())
                moves.append({source, folder + BuildImageBaseName(g.CloneOf, n, QString(), 0) + QStringLiteral(".png")});
        }
    bool any = false;
    for (const auto &[source, target] : std::as_const(moves)) {
        if (!QFileInfo(source).isFile())
            continue;
        // The parent's own picture (in any letter case) is never replaced.
        if (!FindInFolder(folder, target.mid(folder.size())).isEmpty()) {
            if (skipped)
                *skipped << source;
            continue;
        }
        if (!MoveManagedFile(source, target, false)) {
            if (failed)
                *failed << source;
            continue;
        }
        // Just the first successful move updates the item; otherwise each later numbered picture
        // would replace ParentPath with its own target.
        if (!any) {
            item.ClonePath.clear();
            item.ParentPath = target;
        }
        any = true;
    }
    return any;
}
