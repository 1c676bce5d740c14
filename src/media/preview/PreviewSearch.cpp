/*
 * Finds the image of a game as a loose file or an archive entry. A Search is made for each call:
 * its constructor picks the folders and the allowed extensions, then Run tries candidate names in
 * the folders and after that in the archives. The steps share one result, and the first hit ends
 * the search, so the order of the attempts decides which image wins. Arcade games have more
 * candidates than console games: their parent's names, numbered sub-folders, and snapshots in
 * place of missing artwork. FillConsoleImageFolders prepares the console folders and archive
 * folders from the configured texts.
 */
#include "media/preview/PreviewSearch.h"

#include "core/FileServices.h"
#include "core/ArcadeEmulatorRegistry.h"
#include "core/ArcadeSystems.h"
#include "core/FileLookup.h"
#include "core/SafeName.h"

#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int SnapshotCategory = 1;
constexpr int ArtworkCategory = 8;


// Gives the path as it was resolved, which may differ in case from the one asked for; a directory
// does not count.
QString ExistingFile(const QString &path)
{
    const QString found = ResolvePathCaseInsensitive(path);
    return !found.isEmpty() && QFileInfo(found).isFile() ? found : QString();
}

// One load's search: the query and tables it reads, and what it found.
class Search {
public:
    // The system and category index fixed arrays, so they are checked first. One out of range
    // leaves the folder list empty, and the folder search then finds nothing.
    Search(const PreviewQuery &q, const PreviewSearchTables &t) : q_(q), t_(t)
    {
        const PreviewGame &g = q.Game;
        arcade_ = g.Kind == 0;
        if (!g.SoftwareList.isEmpty())
            prefix_ = g.SoftwareList + QLatin1Char('/');
        if (q.Category < 0 || q.Category >= ImageCategoryCount)
            return;
        if (arcade_ && g.ArcadeSystem >= 1 && g.ArcadeSystem < 9)
            folders_ = t.ArcadeFolders[size_t(g.ArcadeSystem)][size_t(q.Category)];
        if (!arcade_ && g.ConsoleSystem >= 1 && g.ConsoleSystem < ConsoleSystemSlots) {
            const QString folder = t.ConsoleFolders[size_t(g.ConsoleSystem)][size_t(q.Category)];
            if (!folder.isEmpty())
                folders_ = {folder};
        }
        // Console games may have JPG in every category, arcade games just in those that are not
        // PNG only.
        jpegAllowed_ = !arcade_ || !IsPngOnlyCategory(q.Category);
    }

    // All names are tried in the folders before any archive is opened to the search, so a loose
    // picture of the parent wins over the game's own picture in an archive.
    PreviewLocation Run()
    {
        const PreviewGame &g = q_.Game;
        // Names from list files become parts of paths only when they name one entry.
        if (!IsSafeName(g.SetName) || (!g.SoftwareList.isEmpty() && !IsSafeName(g.SoftwareList)))
            return {};
        if (q_.Category < 0 || q_.Category >= ImageCategoryCount)
            return {};
        if (arcade_) {
            base_ = BuildImageBaseName(g.SetName, q_.ImageNumber, QString(), 0);
        } else {
            // The image number plays no part in a console game's name.
            base_ = FixImageFileName(RemoveFileExtW(g.SetName), q_.Options.FixRetroArchNames);
        }
        SearchNames(0);
        if (!result_.Found)
            SearchNames(1);
        if (!result_.Found && arcade_ && q_.Category == ArtworkCategory && q_.Options.SnapWhenNoArtwork
            && g.ArcadeSystem >= 1 && g.ArcadeSystem < 9) {
            // The artwork rules stay (PNG only, "artpreview" sub-folder), in the snapshot folders.
            folders_ = t_.ArcadeFolders[size_t(g.ArcadeSystem)][SnapshotCategory];
            // Just the folders are searched again, not the snapshot archives. The query's category
            // is still artwork, so the numbered sub-folder names that SearchNames adds for
            // snapshots are not tried.
            SearchNames(0);
        }
        return result_;
    }

private:
    // For image 1 of a snapshot in folders the order is "game", "game/0000", "parent",
    // "parent/0000". The sub-folder form is left out for archives and for other categories.
    void SearchNames(int pass)
    {
        const PreviewGame &g = q_.Game;
        SearchImage(base_, pass);
        if (!arcade_)
            return;
        if (!result_.Found && pass == 0 && q_.Category == SnapshotCategory)
            SearchImage(BuildImageBaseName(g.SetName, q_.ImageNumber, QString(), 1), 0);
        if (!result_.Found && q_.Options.DisplayParent && !g.Parent.isEmpty() && IsSafeName(g.Parent)) {
            SearchImage(BuildImageBaseName(g.Parent, q_.ImageNumber, QString(), 0), pass);
            if (!result_.Found && pass == 0 && q_.Category == SnapshotCategory)
                SearchImage(BuildImageBaseName(g.Parent, q_.ImageNumber, QString(), 1), 0);
            // This block is entered with nothing found, so a hit at this point can come from the
            // parent's names alone.
            result_.FromParent = result_.Found;
        }
    }

    QStringList Extensions() const
    {
        return jpegAllowed_ ? QStringList{QStringLiteral(".png"), QStringLiteral(".jpg")} : QStringList{QStringLiteral(".png")};
    }

    // Returns early after a hit, so that a later name cannot overwrite it.
    void SearchImage(const QString &name, int pass)
    {
        if (result_.Found)
            return;
        if (pass == 0)
            SearchFolders(name);
        else
            SearchArchives(name);
    }

    // The extension is the outermost loop: a PNG in the last folder, or in the category's
    // sub-folder, wins over a JPG in the first. For "game" in the list "list", "list/game.png" is
    // tried in every folder, then the same below the sub-folder, then both as JPG. The folder is
    // joined without a separator, so the tables must hold it with its final slash.
    void SearchFolders(const QString &name)
    {
        const QString sub = GetImageCategoryDefaultFolder(q_.Category) + QLatin1Char('/');
        const QString stem = (arcade_ ? prefix_ : QString()) + name;
        for (const QString &ext : Extensions()) {
            for (const QString &relative : {stem + ext, sub + stem + ext}) {
                for (const QString &folder : folders_) {
                    const QString file = ExistingFile(folder + relative);
                    if (!file.isEmpty()) {
                        result_.Found = true;
                        result_.FileName = file;
                        return;
                    }
                }
            }
        }
    }

    // On a hit, FileName is the name of the entry and not a path. The result takes a share of the
    // index, so the archive can still be read after the tables are replaced.
    bool LookUp(const std::shared_ptr<const ImageZipIndex> &index, const QString &name)
    {
        if (!index)
            return false;
        for (const QString &ext : Extensions()) {
            if (index->Contains(name + ext)) {
                result_.Found = true;
                result_.FromArchive = true;
                result_.FileName = name + ext;
                result_.Archive = index;
                return true;
            }
        }
        return false;
    }

    void SearchArchives(const QString &name)
    {
        const ImageZipIndexes *archives = t_.Archives.get();
        if (!archives)
            return;
        const PreviewGame &g = q_.Game;
        const size_t category = size_t(q_.Category);
        if (!arcade_) {
            // Console games that need UTF-8 names are not looked up in archives at all.
            if (!g.NeedsUtf8 && g.ConsoleSystem >= 1 && g.ConsoleSystem < ConsoleSystemSlots)
                LookUp(archives->Console[size_t(g.ConsoleSystem)][category], name);
            return;
        }
        // A software list's own archive holds bare names, while the shared and the system's
        // archives hold them below the list's name: "game" in the first, "list/game" in the other
        // two.
        if (!prefix_.isEmpty()) {
            const int row = archives->SoftwareListRow(g.SoftwareList);
            if (row >= 0 && row < int(archives->SoftwareList.size())
                && LookUp(archives->SoftwareList[size_t(row)][category], name))
                return;
            if (LookUp(archives->SL[category], prefix_ + name))
                return;
        }
        if (g.ArcadeSystem >= 1 && g.ArcadeSystem < 9)
            LookUp(archives->Arcade[size_t(g.ArcadeSystem)][category], prefix_ + name);
    }

    // References, not copies: the query and the tables must outlive the search.
    const PreviewQuery &q_;
    const PreviewSearchTables &t_;
    bool arcade_ = true;
    bool jpegAllowed_ = false;
    // The software list's name with a slash, or empty; it is put before arcade names alone.
    QString prefix_;
    QString base_;
    QStringList folders_;
    PreviewLocation result_;
};

}   // namespace

// Form 0 leaves image 1 without a number and counts from the second: "game", "game0000",
// "game0001". Form 1 numbers every image in a sub-folder: "game/0000", "game/0001". Numbers below
// zero are raised to zero, so image 0 gives the same name as image 1.
QString BuildImageBaseName(const QString &name, int imageNumber, const QString &folder, int form)
{
    const QString prefix = folder.isEmpty() ? QString() : folder + QLatin1Char('/');
    const auto digits = [](int n) { return QStringLiteral("%1").arg(std::max(n, 0), 4, 10, QLatin1Char('0')); };
    if (form == 1)
        return prefix + name + QLatin1Char('/') + digits(imageNumber - 1);
    return imageNumber <= 1 ? prefix + name : prefix + name + digits(imageNumber - 2);
}

// Replaces characters one for one, so the length stays the same: "Q*bert?" becomes "Q_bert_".
// Other punctuation, such as a colon, is kept.
QString FixImageFileName(const QString &name, bool enabled)
{
    if (!enabled)
        return name;
    QString fixed = name;
    for (QChar &c : fixed)
        if (QStringView(u"&*<>?`|").contains(c))
            c = QLatin1Char('_');
    return fixed;
}

// Categories 2 to 7 are the ones that may also be JPG.
bool IsPngOnlyCategory(int category) { return category <= 1 || category >= 8; }

void FillConsoleImageFolders(PreviewSearchTables &tables,
                             const std::array<std::array<QString, ImageCategoryCount>, ConsoleSystemSlots> &configured)
{
    for (int system = 1; system < ConsoleSystemSlots; ++system) {
        const auto &texts = configured[size_t(system)];
        // Every folder of the system must be resolved before the second loop, which reads the
        // snapshot folder for each category, including category 0 that comes before it.
        for (int c = 0; c < ImageCategoryCount; ++c)
            tables.ConsoleFolders[size_t(system)][size_t(c)] = ResolveConfiguredPath(texts[size_t(c)].trimmed(), QString(), false);
        for (int c = 0; c < ImageCategoryCount; ++c) {
            QStringList &archives = tables.ConsoleArchiveFolders[size_t(system)][size_t(c)];
            archives.clear();
            // The snapshot folder comes first, then the category's own. For the snapshot category
            // both are the same folder, and the check for duplicates drops the second.
            for (const int from : {SnapshotCategory, c}) {
                const QString text = texts[size_t(from)].trimmed();
                const QString folder = tables.ConsoleFolders[size_t(system)][size_t(from)];
                // The text is compared as configured, before it was resolved, and with the default
                // name of category c even when the folder is the snapshot one.
                if (folder.isEmpty() || text.compare(GetImageCategoryDefaultFolder(c), Qt::CaseInsensitive) == 0 || archives.contains(folder))
                    continue;
                archives << folder;
            }
        }
    }
}

// The Search lives just for this call, as it refers to both arguments; the location it returns is
// a copy.
PreviewLocation FindPreviewImage(const PreviewQuery &query, const PreviewSearchTables &tables)
{
    return Search(query, tables).Run();
}
