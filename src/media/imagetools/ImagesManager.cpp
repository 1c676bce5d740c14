#include "media/imagetools/ImagesManager.h"

#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/IniFile.h"
#include "core/SafeName.h"
#include "core/SharedTables.h"
#include "catalogue/GameRecord.h"
#include "catalogue/GamesListColumns.h"
#include "catalogue/GamesListItems.h"
#include "media/preview/PreviewSearch.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

namespace {

constexpr int SnapshotCategory = 1;
constexpr int ImagesPerGame = 30;

// The name a game's pictures go by, behind its software list's folder; empty when a part is not
// one plain file name.
QString GameImageName(const QString &softwareList, const QString &name)
{
    if (!IsSafeName(name) || (!softwareList.isEmpty() && !IsSafeName(softwareList)))
        return {};
    return softwareList.isEmpty() ? name : softwareList + QLatin1Char('/') + name;
}

// The MAME games of the list as the scan of invalid images validates them: each entry (set name,
// parent, software list) once, letter case aside, as the slots of the names its pictures and its
// parent's go by (-1: none, or a name that is not a plain file name). Slots number the names, so
// that the picture files found are tied to the games by number, not by name, once listed. The
// names are looked at in the games' own strings where they need no change: a list of MAME's holds
// tens of thousands of them, and this is done for every scan.
class MameGamesToValidate {
public:
    explicit MameGamesToValidate(const QList<ImageGame> &games)
    {
        slots_.reserve(games.size() * 5 / 4);
        entries_.reserve(size_t(games.size()));
        QSet<quint64> seenBySlots;   // own slot and parent's slot (+1, so none is 0) in one number
        seenBySlots.reserve(games.size());
        QSet<QString> seenByText;   // entries with a part that is not a plain file name
        for (const ImageGame &g : games) {
            if (g.ArcadeSystem != ArcadeSystemMame)
                continue;
            const qsizetype own = SlotOf(g.SoftwareList, g.SetName);
            const qsizetype parent = g.CloneOf.isEmpty() ? -1 : SlotOf(g.SoftwareList, g.CloneOf);
            if (own >= 0 && (parent >= 0 || g.CloneOf.isEmpty())) {
                // Both names plain: their slots tell the entry.
                const quint64 key = (quint64(own) << 32) | quint64(parent + 1);
                if (seenBySlots.contains(key))
                    continue;
                seenBySlots.insert(key);
            } else {
                const QString text = ((g.CloneOf.isEmpty() ? g.SetName : g.SetName + QLatin1Char(';') + g.CloneOf) + QLatin1Char('=')
                                      + g.SoftwareList)
                                         .toCaseFolded();
                if (seenByText.contains(text))
                    continue;
                seenByText.insert(text);
            }
            entries_.push_back({own, parent});
        }
    }
    // The slots look at the games' strings.
    explicit MameGamesToValidate(QList<ImageGame> &&games) = delete;

    // Own slot, parent's slot.
    const std::vector<std::pair<qsizetype, qsizetype>> &Entries() const { return entries_; }
    qsizetype SlotCount() const { return slots_.size(); }
    // The slot of a case-folded name, -1 when no game goes by it.
    qsizetype Slot(QStringView folded) const { return slots_.value(folded) - 1; }

private:
    static bool IsFoldedAscii(QStringView name)
    {
        return std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80 && !(c >= u'A' && c <= u'Z'); });
    }

    qsizetype SlotOf(const QString &softwareList, const QString &name)
    {
        QStringView key = name;
        if (!softwareList.isEmpty() || !IsFoldedAscii(name)) {
            const QString changed = GameImageName(softwareList, name).toCaseFolded();
            if (changed.isEmpty())
                return -1;
            made_ << changed;
            key = made_.constLast();
        } else if (!IsSafeName(name)) {
            return -1;
        }
        // Kept one higher, so that the 0 of a name just added tells it is new.
        qsizetype &slot = slots_[key];
        if (slot == 0)
            slot = slots_.size();
        return slot - 1;
    }

    QHash<QStringView, qsizetype> slots_;
    QStringList made_;                     // the names that differ from the games' strings
    std::vector<std::pair<qsizetype, qsizetype>> entries_;
};

// Four decimal digits at the end of text: their value, else -1.
int TrailingNumber(QStringView text)
{
    if (text.size() < 4)
        return -1;
    int value = 0;
    for (qsizetype i = text.size() - 4; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

const QStringList &ImageExtensions(int category)
{
    static const QStringList pngOnly{QStringLiteral(".png")};
    static const QStringList pngAndJpeg{QStringLiteral(".png"), QStringLiteral(".jpg")};
    return CategoryTakesJpeg(category) ? pngAndJpeg : pngOnly;
}

// Walks the picture files below a folder (links to folders are not followed), handing each one's
// folder, name and path relative to the walk's start. goOn is asked before each folder is read and
// while a large one is; false, from it or from visit, ends the walk, which then answers false.
using PictureVisitor = std::function<bool(const QString &folder, const QString &name, const QString &relative)>;
bool WalkPictures(const QString &folder, const QString &relative, const QStringList &extensions, int depth,
                  const PictureVisitor &visit, const std::function<bool()> &goOn)
{
    // Deep trees are cut off rather than followed without end.
    if (depth > 64)
        return true;
    bool goingOn = goOn();
    if (!goingOn)
        return false;
    const FolderNames names = ListFolderNames(folder, [&goingOn, &goOn] { goingOn = goingOn && goOn(); });
    if (!goingOn)
        return false;
    for (const QString &name : names.Files) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot < 0)
            continue;
        const QStringView ext = QStringView(name).mid(dot);
        for (const QString &wanted : extensions)
            if (ext.compare(wanted, Qt::CaseInsensitive) == 0) {
                if (!visit(folder, name, relative + name))
                    return false;
                break;
            }
    }
    for (const QString &sub : names.Subfolders)
        if (!WalkPictures(folder + sub + QLatin1Char('/'), relative + sub + QLatin1Char('/'), extensions, depth + 1, visit, goOn))
            return false;
    return true;
}

}   // namespace

ImageGame ImageGameFromRecord(const GameRecord &r)
{
    ImageGame g;
    g.IconType = r.IconType;
    g.ArcadeSystem = r.ArcadeSystem;
    g.NonArcade = r.MachineFlag != 0 || !r.SoftwareList.isEmpty();
    g.Title = r.Title;
    g.SetName = r.SetName;
    g.CloneOf = r.CloneOf;
    g.Driver = r.DriverName;
    g.SoftwareList = r.SoftwareList;
    // A software-list game keeps its list's title in the category field.
    g.SoftwareListTitle = r.SoftwareList.isEmpty() ? QString() : (r.Category.isEmpty() ? r.SoftwareList : r.Category);
    g.DriverStatus = r.DriverStatus;
    g.Favorite = r.Favorite != 0;
    g.Availability = r.Availability;
    g.HasRomFiles = GameHasRomFiles(r.HasRomFiles);
    return g;
}

bool CategoryTakesJpeg(int category) { return !IsPngOnlyCategory(category); }

CategoryImageFinder::CategoryImageFinder(const QStringList &folders, int category, FolderListingKeepAlive keepAlive)
    : folders_(folders), category_(category), extensions_(ImageExtensions(category)),
      defaultFolder_(GetImageCategoryDefaultFolder(category).toCaseFolded()), keepAlive_(std::move(keepAlive))
{
    for (QString &f : folders_) {
        f = AppendBackslash(f);
        auto root = std::make_shared<Pictures>();
        root->Path = f;
        roots_.push_back(std::move(root));
    }
}

const CategoryImageFinder::Pictures &CategoryImageFinder::Read(Pictures &folder) const
{
    if (folder.Read)
        return folder;
    folder.Read = true;
    // The shared listing of the folder: the scans agree with every other lookup of pictures.
    const FolderNames names = ListFolderNames(folder.Path, keepAlive_);
    qsizetype seen = 0;
    for (const QString &name : names.Files) {
        // Its pictures are sorted out at the pace of the reading.
        if (keepAlive_ && (++seen & 255) == 0)
            keepAlive_();
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot <= 0)
            continue;
        const QStringView ext = QStringView(name).mid(dot);
        for (qsizetype e = 0; e < extensions_.size(); ++e) {
            if (ext.compare(extensions_[e], Qt::CaseInsensitive) != 0)
                continue;
            const QString stem = name.left(dot).toCaseFolded();
            auto hit = folder.ByStem.find(stem);
            if (hit == folder.ByStem.end())
                folder.ByStem.insert(stem, name);
            else if (e == 0 && QStringView(*hit).mid(hit->lastIndexOf(QLatin1Char('.'))).compare(extensions_[0], Qt::CaseInsensitive) != 0)
                *hit = name;   // ".png" comes before ".jpg"
            break;
        }
    }
    for (const QString &sub : names.Subfolders)
        folder.Subfolders.insert(sub.toCaseFolded(), sub);
    return folder;
}

QString CategoryImageFinder::FindParts(const QString *parts, qsizetype count) const
{
    for (const std::shared_ptr<Pictures> &root : roots_) {
        Pictures *folder = root.get();
        for (qsizetype i = 0; i + 1 < count && folder; ++i) {
            const Pictures &here = Read(*folder);
            const auto sub = here.Subfolders.constFind(parts[i]);
            if (sub == here.Subfolders.cend()) {
                folder = nullptr;
                break;
            }
            std::shared_ptr<Pictures> &child = folder->Children[parts[i]];
            if (!child) {
                child = std::make_shared<Pictures>();
                child->Path = folder->Path + *sub + QLatin1Char('/');
            }
            folder = child.get();
        }
        if (!folder)
            continue;
        const Pictures &last = Read(*folder);
        const auto hit = last.ByStem.constFind(parts[count - 1]);
        if (hit != last.ByStem.cend())
            return last.Path + *hit;
    }
    return {};
}

QString CategoryImageFinder::Find(const QString &relative) const
{
    QStringList parts = relative.toCaseFolded().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    return FindParts(parts.constData(), parts.size());
}

QString CategoryImageFinder::FindGameImage(const ImageGame &game) const
{
    if (!IsSafeName(game.SetName) || (!game.SoftwareList.isEmpty() && !IsSafeName(game.SoftwareList)))
        return {};
    // [default folder] [software list] name [0000]
    std::array<QString, 4> parts;
    qsizetype count = 0;
    parts[count++] = defaultFolder_;
    if (!game.SoftwareList.isEmpty())
        parts[count++] = game.SoftwareList.toCaseFolded();
    parts[count++] = game.SetName.toCaseFolded();
    QString found = FindParts(parts.data() + 1, count - 1);
    if (found.isEmpty() && !defaultFolder_.isEmpty())
        found = FindParts(parts.data(), count);
    if (found.isEmpty() && category_ == SnapshotCategory) {
        parts[count++] = QStringLiteral("0000");
        found = FindParts(parts.data() + 1, count - 1);
    }
    return found;
}

bool ImageScanTakesGame(const ImageGame &g, const ImageScanOptions &o, bool checkAvailable)
{
    if (g.ArcadeSystem != ArcadeSystemMame)
        return false;
    if (!g.CloneOf.isEmpty() && !o.SearchCloneImages)
        return false;
    if (!g.SoftwareList.isEmpty()) {
        if (!o.ScanSoftwareListGames)
            return false;
    } else if (g.NonArcade ? !o.ScanNonArcadeMachines : !o.ScanArcadeMachines) {
        return false;
    }
    if (!o.ScanDeviceSets && (IsDeviceIconType(g.IconType) || !g.HasRomFiles))
        return false;
    if (checkAvailable && !o.ScanMissingGames && !IsAvailableIconType(g.IconType))
        return false;
    if (!o.ScanBiosSets && IsBiosIconType(g.IconType))
        return false;
    return true;
}

QList<ImageGame> ScanMissingImages(const QList<ImageGame> &games, const CategoryImageFinder &finder,
                                   const ImageScanOptions &options, const ScanProgress &progress)
{
    QList<ImageGame> listed;
    for (qsizetype i = 0; i < games.size(); ++i) {
        if (ScanStopped(progress, i, games.size()))
            return {};
        const ImageGame &g = games[i];
        if (!ImageScanTakesGame(g, options, true))
            continue;
        if (finder.FindGameImage(g).isEmpty()) {
            ImageGame item = g;
            item.Category = finder.Category();
            item.ImagePath.clear();
            listed << item;
        }
    }
    return listed;
}

QList<ImageGame> ScanImagesOfMissingGames(const QList<ImageGame> &games, const CategoryImageFinder &finder,
                                          const ImageScanOptions &options, const ScanProgress &progress)
{
    QList<ImageGame> listed;
    for (qsizetype i = 0; i < games.size(); ++i) {
        if (ScanStopped(progress, i, games.size()))
            return {};
        const ImageGame &g = games[i];
        if (!IsUnavailableIconType(g.IconType) || g.Availability == 1 || !ImageScanTakesGame(g, options, false))
            continue;
        const QString found = finder.FindGameImage(g);
        if (!found.isEmpty()) {
            ImageGame item = g;
            item.Category = finder.Category();
            item.ImagePath = found;
            listed << item;
        }
    }
    return listed;
}

namespace {

// The category's default sub-folder, case-folded, with "/".
const QString &DefaultFolderPrefix(int category)
{
    static const std::array<QString, ImageCategoryCount> prefixes = [] {
        std::array<QString, ImageCategoryCount> p;
        for (int c = 0; c < ImageCategoryCount; ++c)
            p[size_t(c)] = GetImageCategoryDefaultFolder(c).toCaseFolded() + QLatin1Char('/');
        return p;
    }();
    return prefixes[size_t(std::clamp(category, 0, ImageCategoryCount - 1))];
}

// Hands on the names (case-folded, behind a software list's folder) a picture file may belong to,
// from its path relative to a folder of the list without its extension, case-folded, until `owner`
// answers true: the name itself (image 1), the name before four digits up to 0028 (images 2 to
// 30), for Game Snapshot the folder before "/0000" up to "/0029"; each also inside the category's
// default sub-folder.
template <typename Owner>
void FindImageOwnerName(const QString &stem, int category, const Owner &owner)
{
    const QString &inDefault = DefaultFolderPrefix(category);
    const std::array<QString, 2> forms{stem, stem.startsWith(inDefault) ? stem.mid(inDefault.size()) : QString()};
    for (const QString &form : forms) {
        if (form.isEmpty())
            continue;
        if (owner(form))
            return;
        const int number = TrailingNumber(form);
        if (number < 0)
            continue;
        if (number <= ImagesPerGame - 2 && owner(form.left(form.size() - 4)))
            return;
        if (category == SnapshotCategory && number <= ImagesPerGame - 1 && form.size() > 5 && form[form.size() - 5] == QLatin1Char('/')
            && owner(form.left(form.size() - 5)))
            return;
    }
}

// The path without its extension, case-folded; empty when the extension is not one the category
// takes or nothing stands before it.
QString PictureStem(const QString &relative, int category)
{
    const qsizetype dot = relative.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
    if (dot <= slash + 1)
        return {};
    const QStringView ext = QStringView(relative).mid(dot);
    for (const QString &wanted : ImageExtensions(category))
        if (ext.compare(wanted, Qt::CaseInsensitive) == 0)
            return relative.left(dot).toCaseFolded();
    return {};
}

}   // namespace

QString InvalidImagesStepText(InvalidImagesStep step, qsizetype games, int category)
{
    switch (step) {
    case InvalidImagesStep::ParsingNames: return QStringLiteral("Parsing games names.");
    case InvalidImagesStep::ListingFiles: return QStringLiteral("Building images files list");
    case InvalidImagesStep::Validating: break;
    }
    return QStringLiteral("Validating ") + QString::number(games) + QStringLiteral(" games (") + QString::number(ImagesPerGame)
           + QStringLiteral(" images per game)\r\nImage category: ") + GetImageCategoryCaption(category);
}

QList<ManagedFile> ScanInvalidImages(const QList<ImageGame> &games, const QStringList &foldersIn, int category,
                                     const ScanProgress &progress, qsizetype *filesFound, const InvalidImagesSteps &steps)
{
    QStringList folders;
    for (const QString &f : foldersIn)
        if (!f.isEmpty() && !folders.contains(AppendBackslash(f)))
            folders << AppendBackslash(f);

    if (steps)
        steps(InvalidImagesStep::ParsingNames, 0);
    const MameGamesToValidate gameNames(games);

    // Every picture file once (one folder of the list may lie inside another), tied to the slot of
    // a game name it may belong to by each path it was found under.
    if (steps)
        steps(InvalidImagesStep::ListingFiles, 0);
    struct Picture {
        QString Folder;
        QString Name;
        bool Used = false;
    };
    struct Tie {
        qsizetype Picture;
        qsizetype Next;   // the slot's next tie, -1 for none
    };
    QList<Picture> pictures;
    QHash<QString, qsizetype> byPath;
    std::vector<qsizetype> firstTie(size_t(gameNames.SlotCount()), -1);
    std::vector<Tie> ties;
    const auto goOn = [&] { return !ScanStopped(progress, pictures.size(), 0); };
    const auto visit = [&](const QString &folder, const QString &name, const QString &relative) {
        if ((pictures.size() & 1023) == 0 && !goOn())
            return false;
        const QString stem = PictureStem(relative, category);
        if (stem.isEmpty())
            return true;
        qsizetype index = pictures.size();
        if (folders.size() > 1) {
            const QString path = folder + name;
            const auto known = byPath.constFind(path);
            if (known != byPath.cend())
                index = *known;
            else
                byPath.insert(path, index);
        }
        if (index == pictures.size())
            pictures.append({folder, name});
        // Every name with a slot is validated, by one game or another: one tie is enough.
        FindImageOwnerName(stem, category, [&](const QString &owner) {
            const qsizetype slot = gameNames.Slot(owner);
            if (slot < 0)
                return false;
            ties.push_back({index, firstTie[size_t(slot)]});
            firstTie[size_t(slot)] = qsizetype(ties.size()) - 1;
            return true;
        });
        return true;
    };
    for (const QString &root : std::as_const(folders))
        if (!WalkPictures(root, QString(), ImageExtensions(category), 0, visit, goOn))
            return {};
    if (filesFound)
        *filesFound = pictures.size();
    if (pictures.isEmpty())
        return {};

    // Each game takes its pictures and its parent's off the list; a name's pictures are taken
    // once, by the first game that goes by it.
    const qsizetype gameCount = qsizetype(gameNames.Entries().size());
    if (steps)
        steps(InvalidImagesStep::Validating, gameCount);
    for (qsizetype i = 0; i < gameCount; ++i) {
        if (ScanStopped(progress, i, gameCount))
            return {};
        const auto [own, parent] = gameNames.Entries()[size_t(i)];
        for (const qsizetype slot : {own, parent}) {
            if (slot < 0)
                continue;
            for (qsizetype t = firstTie[size_t(slot)]; t >= 0; t = ties[size_t(t)].Next)
                pictures[ties[size_t(t)].Picture].Used = true;
            firstTie[size_t(slot)] = -1;
        }
    }
    if (ScanStopped(progress, gameCount, gameCount))
        return {};

    QList<ManagedFile> invalid;
    for (const Picture &picture : std::as_const(pictures)) {
        if (picture.Used)
            continue;
        if ((invalid.size() & 1023) == 1023 && ScanStopped(progress, invalid.size() + 1, 0))
            return {};
        ManagedFile file;
        file.Folder = picture.Folder;
        file.FileName = picture.Name;
        file.ScannedName = picture.Name;
        RefreshManagedFile(file);   // size and date of the files listed only
        invalid << file;
    }
    // The files list groups the files of a folder under one caption: they must follow one another.
    // A large result takes a while to sort: the caller is kept alive meanwhile.
    const qsizetype count = invalid.size();
    SortManagedFiles(invalid, progress ? std::function<void()>([&progress, count] { progress(count, 0); }) : std::function<void()>());
    if (ScanStopped(progress, count, 0))
        return {};
    return invalid;
}

QStringList DeleteImageFiles(const QStringList &paths)
{
    QStringList failed;
    for (const QString &path : paths)
        if (!DeleteManagedFile(path))
            failed << path;
    return failed;
}

bool ImageGameVisible(const ImageGame &g, int filter)
{
    switch (filter) {
    case 1: return g.CloneOf.isEmpty();
    case 2: return !g.CloneOf.isEmpty();
    default: return true;
    }
}

bool ImageGameLess(const ImageGame &a, const ImageGame &b, int column, bool naturalSort)
{
    switch (column) {
    case 0: return CompareTitles(a.Title, b.Title, !naturalSort) < 0;
    case 1: return CompareTitles(a.SetName, b.SetName) < 0;
    case 2: return CompareTitles(a.ParentOrSelf(), b.ParentOrSelf()) < 0;
    case 3: return CompareTitles(a.SoftwareListTitle, b.SoftwareListTitle) < 0;
    case 4: return CompareTitles(a.Driver, b.Driver) < 0;
    default: return DriverStatusWord(a.DriverStatus).compare(DriverStatusWord(b.DriverStatus), Qt::CaseInsensitive) < 0;
    }
}

QString MissingImagesListText(const QList<ImageGame> &games, const QString &systemTitle, const QString &categoryCaption)
{
    QString text = QStringLiteral("----------> Missing Images <----------\r\n\r\n");
    text += QStringLiteral("  -> System: ") + systemTitle + QStringLiteral("\r\n");
    text += QStringLiteral("  -> Image Category: ") + categoryCaption + QStringLiteral("\r\n");
    text += QStringLiteral("     Total Games: ") + QString::number(games.size()) + QStringLiteral("\r\n\r\n");
    text += QString::asprintf("%16s %16s %s\r\n", "[Name]", "[Clone of]", "[Title]");
    for (const ImageGame &g : games)
        text += QStringLiteral("%1 %2 %3\r\n").arg(g.SetName, -16).arg(g.CloneOf, -16).arg(g.Title);
    return text;
}

QString InvalidImagesListText(const QList<ManagedFile> &files, const QString &systemTitle, const QString &categoryCaption)
{
    QString text = QStringLiteral("----------> Images of Missing Games <----------\r\n\r\n");
    text += QStringLiteral("  -> System: ") + systemTitle + QStringLiteral("\r\n");
    text += QStringLiteral("  -> Image Category: ") + categoryCaption + QStringLiteral("\r\n");
    text += QStringLiteral("     Total Files: ") + QString::number(files.size()) + QStringLiteral("\r\n\r\n");
    for (const ManagedFile &f : files)
        text += f.Path() + QStringLiteral("\r\n");
    return text;
}

namespace {
const QString Section = QStringLiteral("ImagesManager");
const QString PreviewSection = QStringLiteral("ImagesManager_SnapPreview");

struct OptionKey {
    const char *Key;
    bool ImageScanOptions::*Field;
};
constexpr OptionKey OptionKeys[] = {
    {"SearchCloneImages", &ImageScanOptions::SearchCloneImages},
    {"ScanMissingGames", &ImageScanOptions::ScanMissingGames},
    {"ScanBiosSets", &ImageScanOptions::ScanBiosSets},
    {"ScanDeviceSets", &ImageScanOptions::ScanDeviceSets},
    {"ScanArcadeMachines", &ImageScanOptions::ScanArcadeMachines},
    {"ScanSoftwareListGames", &ImageScanOptions::ScanSoftwareListGames},
    {"ScanNonArcadeMachines", &ImageScanOptions::ScanNonArcadeMachines},
};
}   // namespace

ImagesManagerSettings LoadImagesManagerSettings(const IniFile &ini, QStringList *outOfRange)
{
    ImagesManagerSettings s;
    constexpr int MaxPixels = 32767;
    QStringList notes;
    const auto number = [&](const QString &section, const QString &key, int def, int low) {
        return ReadIntegerInRange(ini, section, key, def, low, MaxPixels, &notes);
    };
    const auto flag = [&](const QString &section, const QString &key, bool def) {
        return ReadFlagInRange(ini, section, key, def, &notes);
    };
    s.Maximized = ini.ReadString(Section, QStringLiteral("WindowState"), QStringLiteral("Normal")) == QLatin1String("Maximized");
    s.Width = number(Section, QStringLiteral("ScreenWidth"), s.Width, 1);
    s.Height = number(Section, QStringLiteral("ScreenHeight"), s.Height, 1);
    s.Left = number(Section, QStringLiteral("ScreenLeft"), s.Left, ImagesManagerSettings::Unset);
    s.Top = number(Section, QStringLiteral("ScreenTop"), s.Top, ImagesManagerSettings::Unset);
    s.MainSplitterPos = number(Section, QStringLiteral("MainSplitterPos"), s.MainSplitterPos, 0);
    s.ImageSplitterPos = number(Section, QStringLiteral("ImageSplitterPos"), s.ImageSplitterPos, 0);
    for (const OptionKey &o : OptionKeys)
        s.Options.*o.Field = flag(Section, QString::fromLatin1(o.Key), s.Options.*o.Field);
    for (size_t c = 0; c < s.ColumnWidths.size(); ++c)
        s.ColumnWidths[c] = number(Section, QStringLiteral("MissingListColWidth_") + QString::number(c), s.ColumnWidths[c], 0);
    s.AdjustWindowToSnapSize = flag(PreviewSection, QStringLiteral("AdjustWindowToSnapSize"), true);
    s.PreviewWidth = number(PreviewSection, QStringLiteral("ScreenWidth"), s.PreviewWidth, 1);
    s.PreviewHeight = number(PreviewSection, QStringLiteral("ScreenHeight"), s.PreviewHeight, 1);
    s.PreviewLeft = number(PreviewSection, QStringLiteral("ScreenLeft"), s.PreviewLeft, ImagesManagerSettings::Unset);
    s.PreviewTop = number(PreviewSection, QStringLiteral("ScreenTop"), s.PreviewTop, ImagesManagerSettings::Unset);
    if (outOfRange)
        *outOfRange << notes;
    return s;
}

void SaveImagesManagerSettings(IniFile &ini, const ImagesManagerSettings &s)
{
    ini.EraseSection(Section);
    ini.WriteString(Section, QStringLiteral("WindowState"), s.Maximized ? QStringLiteral("Maximized") : QStringLiteral("Normal"));
    if (!s.Maximized) {
        ini.WriteInteger(Section, QStringLiteral("ScreenWidth"), s.Width);
        ini.WriteInteger(Section, QStringLiteral("ScreenHeight"), s.Height);
        ini.WriteInteger(Section, QStringLiteral("ScreenLeft"), s.Left);
        ini.WriteInteger(Section, QStringLiteral("ScreenTop"), s.Top);
    }
    ini.WriteInteger(Section, QStringLiteral("MainSplitterPos"), s.MainSplitterPos);
    ini.WriteInteger(Section, QStringLiteral("ImageSplitterPos"), s.ImageSplitterPos);
    for (const OptionKey &o : OptionKeys)
        ini.WriteBool(Section, QString::fromLatin1(o.Key), s.Options.*o.Field);
    for (size_t c = 0; c < s.ColumnWidths.size(); ++c)
        ini.WriteInteger(Section, QStringLiteral("MissingListColWidth_") + QString::number(c), s.ColumnWidths[c]);
    ini.EraseSection(PreviewSection);
    ini.WriteBool(PreviewSection, QStringLiteral("AdjustWindowToSnapSize"), s.AdjustWindowToSnapSize);
    ini.WriteInteger(PreviewSection, QStringLiteral("ScreenWidth"), s.PreviewWidth);
    ini.WriteInteger(PreviewSection, QStringLiteral("ScreenHeight"), s.PreviewHeight);
    ini.WriteInteger(PreviewSection, QStringLiteral("ScreenLeft"), s.PreviewLeft);
    ini.WriteInteger(PreviewSection, QStringLiteral("ScreenTop"), s.PreviewTop);
}
