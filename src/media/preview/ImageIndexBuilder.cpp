/*
 * Builds a fresh set of picture archive indexes for the requested systems, software lists and
 * categories, taking over from the previous set what has not changed on disk. The build function
 * walks the slots of each family and asks one Builder for each; the Builder finds the archive,
 * then reuses or lists it. A slot without a readable archive stays null. The previous set is only
 * read, and unchanged indexes are shared between both sets.
 */
#include "media/preview/ImageIndexBuilder.h"

#include "core/ArcadeSystems.h"
#include "core/FileLookup.h"
#include "core/SafeName.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

namespace {


// Serves a single build: old_ holds the indexes of the previous set and built_ those listed in
// this run. The progress callback is kept by reference, so it has to outlive the object.
class Builder {
public:
    Builder(const ImageZipIndexes *previous, ImageIndexBuildReport *report, const ImageIndexProgress &progress)
        : report_(report), progress_(progress)
    {
        if (!previous)
            return;
        // The "|f" suffix keeps two indexes of one archive apart, since listing it with and
        // without its folders gives different results. Listed has to form its key the same way or
        // nothing would be reused.
        const auto keep = [this](const std::shared_ptr<const ImageZipIndex> &index) {
            if (index)
                old_.insert(index->ArchivePath() + (index->KeepFolders() ? QStringLiteral("|f") : QString()), index);
        };
        for (const CategoryIndexes &row : previous->Arcade)
            for (const auto &index : row)
                keep(index);
        for (const CategoryIndexes &row : previous->SoftwareList)
            for (const auto &index : row)
                keep(index);
        for (const auto &index : previous->SL)
            keep(index);
        for (const CategoryIndexes &row : previous->Console)
            for (const auto &index : row)
                keep(index);
    }

    // The index of the first folder holding the archive; null when none does or it is unreadable.
    std::shared_ptr<const ImageZipIndex> Index(const QStringList &folders, const QStringList &names, bool keepFolders,
                                               ImageIndexStep step)
    {
        // Folders take precedence over names: with folders A and B and names nes.zip and
        // nes/nes.zip, both are tried in A before B is looked at.
        for (const QString &folder : folders) {
            for (const QString &name : names) {
                const QString path = ResolvePathCaseInsensitive(folder + name);
                if (path.isEmpty() || !QFileInfo(path).isFile())
                    continue;
                step.Archive = path;
                // The first archive found settles the result. If it cannot be read the answer is
                // null, and the remaining folders are not tried.
                return Listed(path, keepFolders, step);
            }
        }
        return nullptr;
    }

private:
    std::shared_ptr<const ImageZipIndex> Listed(const QString &path, bool keepFolders, const ImageIndexStep &step)
    {
        const QString key = path + (keepFolders ? QStringLiteral("|f") : QString());
        const QFileInfo info(path);
        const auto old = old_.value(key);
        // Both size and modification time in milliseconds must match the file on disk. A reused
        // index neither calls the progress nor counts as listed.
        if (old && old->FileSize == info.size() && old->FileTime == info.lastModified().toMSecsSinceEpoch())
            return old;
        // Slots that share a folder and archive name reach the same file; it is listed for the
        // first of them and shared with the others.
        if (const auto done = built_.value(key))
            return done;
        if (progress_)
            progress_(step);
        auto index = BuildImageZipIndex(path, keepFolders);
        if (report_)
            ++report_->Listed;
        if (!index) {
            // A failed archive is not put into built_, so another slot asking for it tries again;
            // the check keeps its path in the report once.
            if (report_ && !report_->Unreadable.contains(path))
                report_->Unreadable << path;
            return nullptr;
        }
        built_.insert(key, index);
        return index;
    }

    ImageIndexBuildReport *report_;
    const ImageIndexProgress &progress_;
    QHash<QString, std::shared_ptr<const ImageZipIndex>> old_;
    QHash<QString, std::shared_ptr<const ImageZipIndex>> built_;
};

bool ValidCategory(int c) { return c >= 0 && c < ImageCategoryCount; }

}   // namespace

std::shared_ptr<const ImageZipIndexes> BuildImageZipIndexes(const ImageIndexRequest &request,
                                                            const PreviewSearchTables &tables,
                                                            const ImageZipIndexes *previous,
                                                            ImageIndexBuildReport *report,
                                                            const ImageIndexProgress &progress)
{
    auto indexes = std::make_shared<ImageZipIndexes>();
    Builder builder(previous, report, progress);
    // Systems 1 to 8 are filled; slot 0 stays empty.
    for (int system = 1; system < 9; ++system) {
        if (!request.ArcadeSystems[size_t(system)])
            continue;
        for (int c : request.ArcadeCategories)
            if (ValidCategory(c))
                indexes->Arcade[size_t(system)][size_t(c)] =
                    builder.Index(tables.ArcadeFolders[size_t(system)][size_t(c)], {GetImageCategoryDefaultFolder(c) + QStringLiteral(".zip")}, true,
                                  {IndexFamilyArcade, system, c, {}, {}});
    }
    // Software lists and the "_sl" archives belong to MAME.
    if (request.ArcadeSystems[ArcadeSystemMame]) {
        QStringList lists;
        // The name becomes part of a path below, so one that fails IsSafeName is dropped.
        // Spellings differing only in case are merged because the rows are keyed by lower-case
        // name: of "NES" and "nes" the first given stays.
        for (const QString &list : request.SoftwareLists)
            if (IsSafeName(list) && !lists.contains(list, Qt::CaseInsensitive))
                lists << list;
        // Sorting has to come before the rows are numbered, as the names, the indexes and the row
        // lookup share one numbering: "snes" and "gba" become gba in row 0 and snes in row 1.
        lists.sort(Qt::CaseInsensitive);
        indexes->SoftwareListNames = lists;
        indexes->SoftwareList.resize(size_t(lists.size()));
        for (qsizetype row = 0; row < lists.size(); ++row) {
            indexes->SoftwareListRows.insert(lists[row].toLower(), int(row));
            for (int c : request.ConsoleCategories) {
                if (!ValidCategory(c))
                    continue;
                const QString &list = lists[row];
                indexes->SoftwareList[size_t(row)][size_t(c)] =
                    builder.Index(tables.ArcadeFolders[ArcadeSystemMame][size_t(c)],
                                  {list + QStringLiteral(".zip"), list + QLatin1Char('/') + list + QStringLiteral(".zip")}, false,
                                  {IndexFamilySoftwareList, ArcadeSystemMame, c, list, {}});
            }
        }
        if (!lists.isEmpty())
            for (int c : request.ConsoleCategories)
                if (ValidCategory(c))
                    indexes->SL[size_t(c)] = builder.Index(tables.ArcadeFolders[ArcadeSystemMame][size_t(c)],
                                                           {GetImageCategoryDefaultFolder(c) + QStringLiteral("_sl.zip")}, true,
                                                           {IndexFamilySL, ArcadeSystemMame, c, {}, {}});
    }
    // Console systems do not depend on the MAME switch; a system and category without archive
    // folders is passed over and its slot stays null.
    for (int system = 1; system < ConsoleSystemSlots; ++system)
        for (int c : request.ConsoleCategories)
            if (ValidCategory(c) && !tables.ConsoleArchiveFolders[size_t(system)][size_t(c)].isEmpty())
                indexes->Console[size_t(system)][size_t(c)] = builder.Index(
                    tables.ConsoleArchiveFolders[size_t(system)][size_t(c)], {GetImageCategoryDefaultFolder(c) + QStringLiteral(".zip")}, false,
                    {IndexFamilyConsole, system, c, {}, {}});
    return indexes;
}
