/*
 * Turns icon names, system numbers and button states into pictures read from the program's icon
 * folders. Single icons take one path: InterfaceIcon asks LoadProgramIcon for the file at a given
 * size, optionally with an overlay drawn on it, and keeps the result in a cache. The standard
 * lists take another: StandardIconSet::Load reads the file bytes up front, and Icon decodes a size
 * on first request, so Load has to come first. Failures on the second path, and on the first when
 * the caller passes a list, are gathered in a MissingIconFiles, and ReportMissingFiles shows the
 * shared one and empties it. The remaining functions choose file names and list indexes, whose
 * order has to agree with the lists built here.
 */
#include "media/icons/ProgramIcons.h"

#include "core/ArcadeSystems.h"
#include "core/DataPaths.h"
#include "core/FileLookup.h"
#include "core/Globals.h"
#include "core/UserMessages.h"
#include "catalogue/GamesListLoader.h"
#include "core/uCommonCustom.h"
#include "media/icons/IcoFile.h"
#include "core/LinkRuleOperations.h"

#include <QFileInfo>
#include <QHash>
#include <QPainter>

namespace IconFolders {
// Each folder in this group ends with "/", because file names and sub-folders are appended to it
// without a separator.
QString MainIcons() { return ProgramFolder + QStringLiteral("resources/main_icons/"); }
QString OverlayIcons() { return MainIcons() + QStringLiteral("overlay/"); }
QString ToolBarFilters() { return MainIcons() + QStringLiteral("toolbar_filters/"); }
QString GamesListIcons() { return ProgramFolder + QStringLiteral("resources/gameslist_icons/"); }
QString SystemIcons() { return GetConsoleComputerFolder() + QStringLiteral("system_icons/"); }
}   // namespace IconFolders

namespace {

// The folder must already end with "/". Callers take an empty result as "no such file".
QString ExistingFile(const QString &folder, const QString &name)
{
    // Names may carry a sub-folder ("arcade_filters/allgames.ico").
    return FindFileCaseInsensitive(folder + name);
}

}   // namespace

// Keeps the lines sorted and free of duplicates: the binary search finds the place, and a line
// already there is dropped. With "a" and "c" held, "b" goes in at position 1 and a second "b"
// changes nothing. Adding lines in any other way would break the search.
void MissingIconFiles::Collect(const QString &line)
{
    const auto at = std::lower_bound(lines_.begin(), lines_.end(), line);
    if (at == lines_.end() || *at != line)
        lines_.insert(at, line);
}

// Hands over the lines and starts afresh, so a file is reported again only if it is collected
// again. With an empty list the text would be the heading alone, which is why ReportMissingFiles
// checks first.
QString MissingIconFiles::TakeReportText()
{
    QString text = QStringLiteral("    The following files are missing, frontend icons will not be displayed correctly:\r\n\r\n")
        + lines_.join(QStringLiteral("\r\n"));
    lines_.clear();
    return text;
}

MissingIconFiles &SharedMissingIconFiles()
{
    static MissingIconFiles list;
    return list;
}

void ReportMissingFiles()
{
    MissingIconFiles &list = SharedMissingIconFiles();
    if (list.IsEmpty())
        return;
    // The list is emptied before anything is shown, so lines collected while the message is open
    // stay for the next report.
    const QString text = list.TakeReportText();
    // An installed hook replaces the message box entirely; it gets the finished text.
    if (MissingFilesReportHook()) {
        MissingFilesReportHook()(text);
        return;
    }
    ReportUserMessage({.Caption = QStringLiteral("Error"), .Title = QStringLiteral("File not found."),
                       .IconKind = MessageIconError, .ExtraText = text});
}

// Returned by reference so that a caller installs a hook by assigning to it. Until then the
// function is empty and tests as false.
std::function<void(const QString &)> &MissingFilesReportHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

namespace {
std::function<IconLoadOptions()> &OptionsProvider()
{
    static std::function<IconLoadOptions()> provider;
    return provider;
}
}   // namespace

// The provider is asked on every call, so a changed setting takes effect at the next icon loaded.
IconLoadOptions CurrentIconLoadOptions()
{
    if (OptionsProvider())
        return OptionsProvider()();
    // Without a provider just the night mode is known, from the global flag; the other options
    // keep their defaults.
    IconLoadOptions options;
    options.NightMode = NightModeEnabled != 0;
    return options;
}

// Setting an empty function brings back the fallback of CurrentIconLoadOptions.
void SetIconLoadOptionsProvider(std::function<IconLoadOptions()> provider) { OptionsProvider() = std::move(provider); }

// A null pixmap is cached like any other, so a file that was not found is not looked for again
// under the same key until the cache is emptied. No missing list is passed on, so failures here
// are not reported.
QPixmap InterfaceIcon(const QString &name, int size, const QString &folder)
{
    static QHash<QString, QPixmap> cache;
    // Both options that can change the picture are part of the key, so switching night mode or the
    // alternate icons leads to other entries instead of stale ones. The overlay folder is left out
    // because these icons are loaded with OverlayNone.
    const IconLoadOptions options = CurrentIconLoadOptions();
    // Keyed by the folder the file is read from, so that pictures of another program folder (a
    // test's) are never taken for these.
    const QString key = (folder.isEmpty() ? IconFolders::MainIcons() : folder) + QLatin1Char('|') + name + QLatin1Char('|') + QString::number(size) + QLatin1Char('|')
        + QString::number(int(options.AlternateIcons)) + QString::number(int(options.NightMode));
    const auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    const QPixmap icon = QPixmap::fromImage(LoadProgramIcon(name, folder, QSize(size, size), OverlayNone, options));
    // A plain upper bound: once 2001 entries are held, the next new icon empties the whole cache
    // before it is stored. Pixmaps already handed out are shared copies and stay valid.
    if (cache.size() > 2000)
        cache.clear();
    cache.insert(key, icon);
    return icon;
}

QPixmap ArcadeSystemIcon(int system, int size)
{
    // Arcade numbers are accepted from 0, whereas console numbers in ConsoleSystemIcon start at 1.
    if (system < 0 || system >= ArcadeSystemCount)
        return {};
    return InterfaceIcon(GetArcadeSystemId(system, QStringLiteral(".ico")), size);
}

QIcon ArcadeSystemIconSet(int system)
{
    QIcon icon;
    // Sizes that could not be loaded are left out, so the set may hold fewer pictures or none.
    // QIcon shrinks a larger pixmap for a size in between but does not enlarge one.
    for (int size : {24, 32, 48, 68, 128}) {
        const QPixmap pixmap = ArcadeSystemIcon(system, size);
        if (!pixmap.isNull())
            icon.addPixmap(pixmap);
    }
    return icon;
}

QPixmap ConsoleSystemIcon(int system, int size)
{
    if (system < 1 || system > ConsoleSystemCount)
        return {};
    return InterfaceIcon(SystemIconFile(system), size, IconFolders::SystemIcons());
}

QPixmap SystemKindIcon(int kindImage, int size)
{
    static const char *const files[] = {"systemtype_arcade.ico", "systemtype_console.ico", "systemtype_computer.ico",
                                        "systemtype_handheld.ico"};
    // The kinds 4 to 7 map to the four files by subtracting 4: kind 6 takes files[2],
    // "systemtype_computer.ico". The check keeps the subtraction inside the table.
    if (kindImage < 4 || kindImage > 7)
        return {};
    return InterfaceIcon(QString::fromLatin1(files[kindImage - 4]), size);
}

// The test ignores letter case but the name is returned as given: "Foo.ICO" stays as it is, "chd"
// becomes "chd.ico".
QString WithIcoExtension(const QString &name)
{
    return name.toLower().contains(QLatin1String(".ico")) ? name : name + QStringLiteral(".ico");
}

// Decided file by file, so the "alternate/" folder may hold just some of the icons; the others
// come from the normal folder.
QString IconFileFolder(const QString &folder, const QString &fileName, bool alternate)
{
    if (alternate && !ExistingFile(folder + QStringLiteral("alternate/"), fileName).isEmpty())
        return folder + QStringLiteral("alternate/");
    return folder;
}

// The first row of the band that RecolourBottomBand changes, or -1 for icons under 32 pixels high,
// which have no band.
int RecolourStartRow(int height)
{
    switch (height) {
    case 32: return 27;
    case 40: return 35;
    case 48: return 43;
    case 68: return 61;
    case 128: return 100;
    default:
        // Other heights keep the same share of the icon (the bottom 5/32).
        return height > 31 ? height - (height * 5 + 16) / 32 : -1;
    }
}

void RecolourBottomBand(QImage &image)
{
    const int start = RecolourStartRow(image.height());
    if (start < 0)
        return;
    // The loop below reads each row as QRgb values with plain, not premultiplied, alpha; this
    // format guarantees that layout whatever the decoder returned.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = start; y < image.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Just fully opaque pure white turns black. Off-white and partly transparent pixels keep
        // their colour, so soft edges are not altered.
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFFu) == 0xFFFFFFu && qAlpha(line[x]) == 255)
                line[x] = qRgba(0, 0, 0, 255);
    }
}

// OverlayMulti in night mode gives "toolbar_overlay_multi_dark.ico". A kind without a file,
// OverlayNone among them, gives an empty name, and the caller then draws no overlay.
QString OverlayFileName(int kind, bool nightMode)
{
    const char *stem = kind == OverlayMulti ? "toolbar_overlay_multi_"
                       : kind == OverlayPlain ? "toolbar_overlay_"
                       : kind == OverlayImageCategory ? "image_category_overlay_"
                                                      : nullptr;
    if (!stem)
        return {};
    return QString::fromLatin1(stem) + (nightMode ? QStringLiteral("dark.ico") : QStringLiteral("light.ico"));
}

namespace {
// One of the program's own icons (under the program folder), read as its own files are: without
// waiting, only a regular file, and nothing another user put in a folder others may write to.
QImage ProgramIconAtSize(const QString &path, QSize size)
{
    const OwnFileContent icon = ReadOwnFile(path);
    return icon.Data ? IconAtSizeFromData(*icon.Data, size) : QImage();
}
}   // namespace

// Returns a null image on failure; `missing` may be null when the caller wants no report. A given
// folder wins over systemFolder, which matters only when folderIn is empty.
QImage LoadProgramIcon(const QString &name, const QString &folderIn, QSize size, int overlay,
                       const IconLoadOptions &options, MissingIconFiles *missing, const QString &listName,
                       bool systemFolder)
{
    const QString fileName = WithIcoExtension(name);
    QString folder = folderIn.isEmpty() ? (systemFolder ? IconFolders::SystemIcons() : IconFolders::MainIcons()) : folderIn;
    // The alternate folder is considered just for icons without an overlay; those with one come
    // from the folder as given.
    if (overlay == OverlayNone)
        folder = IconFileFolder(folder, fileName, options.AlternateIcons);
    const QString path = ExistingFile(folder, fileName);
    // One the program is kept from (another user's, or behind their link or folder) is told once
    // as not read, with why: it is not listed again as missing.
    if (path.isEmpty()) {
        if (missing && !KeptFromReading(folder + fileName))
            missing->Collect(folder + fileName);
        return {};
    }
    // Checked after the lookup, so a call with an empty size still reports a missing file but
    // decodes nothing.
    if (size.isEmpty())
        return {};
    QImage icon = ProgramIconAtSize(path, size);
    if (icon.isNull()) {
        // The last two texts go in through one arg call, which fills both places in a single pass:
        // a "%" followed by a digit in the list name or path is not taken for a place to fill.
        if (missing && !KeptFromReading(path))
            missing->Collect(QStringLiteral("Icon (%1x%2) was not added.\r\n%3\r\n%4")
                                 .arg(size.width()).arg(size.height()).arg(listName, folder + fileName));
        return {};
    }
    if (overlay != OverlayNone) {
        // By day, white in the bottom band is blackened before the light overlay is drawn over it.
        // The height test agrees with RecolourStartRow, which has no band below 32.
        if (!options.NightMode && size.height() > 31)
            RecolourBottomBand(icon);
        const QString overlayName = OverlayFileName(overlay, options.NightMode);
        if (!overlayName.isEmpty()) {
            QString overlayPath;
            // The folder name comes from the options and is joined to a path, so separators and
            // ".." are refused: it can name a direct sub-folder of the overlay folder and nothing
            // else. "Default" or an empty name goes straight to the base folder.
            if (!options.OverlayIconFolder.isEmpty() && options.OverlayIconFolder != QLatin1String("Default")
                && !options.OverlayIconFolder.contains(QLatin1Char('/')) && !options.OverlayIconFolder.contains(QLatin1Char('\\'))
                && options.OverlayIconFolder != QLatin1String(".."))
                overlayPath = ExistingFile(IconFolders::OverlayIcons() + options.OverlayIconFolder + QLatin1Char('/'), overlayName);
            // Also reached when the chosen sub-folder lacks this overlay, so an overlay set may be
            // incomplete.
            if (overlayPath.isEmpty())
                overlayPath = ExistingFile(IconFolders::OverlayIcons(), overlayName);
            // Decoded at the size of the icon, so drawing at 0,0 needs no scaling. If it cannot be
            // read, the icon is returned without an overlay.
            const QImage mark = overlayPath.isEmpty() ? QImage() : ProgramIconAtSize(overlayPath, size);
            if (!mark.isNull()) {
                // QPainter cannot paint on every image format, palette images for example; this
                // one can be painted on and keeps transparency.
                icon = icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
                QPainter p(&icon);
                p.drawImage(0, 0, mark);
            }
        }
    }
    return icon;
}

// ---- Standard lists -----------------------------------------------------------------------------

std::vector<IconFileRef> StandardIconFiles()
{
    // The position in this vector is the icon's index in every size list. The 48 games list icons
    // take 0 to 47, console system 1 is at 48, the arcade systems follow the last console system,
    // and two emulator icons close the list. Inserting an entry shifts all later ones, so the
    // index constants have to change with it.
    std::vector<IconFileRef> files;
    files.reserve(StandardIconCount);
    for (int type = 0; type < 48; ++type)
        files.push_back({GetGamesListIconFile(type), IconFolders::GamesListIcons()});
    for (int system = 1; system <= ConsoleSystemCount; ++system)
        files.push_back({SystemIconFile(system), IconFolders::SystemIcons()});
    // Starts at 1: arcade number 0 has no entry here, although ArcadeSystemIcon accepts it.
    for (int system = 1; system < ArcadeSystemCount; ++system)
        files.push_back({GetArcadeSystemId(system, QStringLiteral(".ico")), IconFolders::MainIcons()});
    files.push_back({QStringLiteral("emu_ume.ico"), IconFolders::MainIcons()});
    files.push_back({QStringLiteral("kestrin.ico"), IconFolders::MainIcons()});
    return files;
}

// Adds the base of the kind without checking the number, so a wrong one can land on another
// system's icon.
int GetSystemIconIndex(int number, bool console)
{
    return console ? number + StandardSystemIconBase : number + StandardArcadeIconBase;
}

int SystemIconShownIndex(int number, bool console)
{
    // -1 stands for no particular system and has its own icon. It has to be caught before the base
    // is added, or it would point just below the first numbers of its kind.
    if (number == -1)
        return console ? StandardConsoleFrontendIcon : StandardUmeIcon;
    return GetSystemIconIndex(number, console);
}

// Kind 1 decides first. For other kinds a software list leads to the UME icon, and the arcade
// system counts only when the list name is empty.
int GameEmulatorIconIndex(int gameKind, const QString &softwareList, int arcadeSystem)
{
    if (gameKind == 1)
        return StandardConsoleFrontendIcon;
    return softwareList.isEmpty() ? GetSystemIconIndex(arcadeSystem, false) : StandardUmeIcon;
}

QPixmap PicturesSideBySide(const QPixmap &first, const QPixmap &second, int side, int gap)
{
    // With side 16 and gap 2 the picture is 34 by 16 and the second half starts at x = 18. A null
    // picture leaves its half transparent, so the other one does not move.
    QPixmap both(2 * side + gap, side);
    // A new pixmap has undefined content, so it is cleared before anything is drawn.
    both.fill(Qt::transparent);
    QPainter painter(&both);
    if (!first.isNull())
        painter.drawPixmap(QRect(0, 0, side, side), first);
    if (!second.isNull())
        painter.drawPixmap(QRect(side + gap, 0, side, side), second);
    return both;
}

// Needs an exact match: a width between two listed sizes gives -1, not the nearest list.
int StandardListForWidth(int width)
{
    for (size_t i = 0; i < StandardIconSizes.size(); ++i)
        if (StandardIconSizes[i] == width)
            return int(i);
    return -1;
}

namespace {
// Indexed by list number, so the order has to follow StandardIconSizes.
const char *const StandardSizeLines[] = {"Small icons (16x16) not added.", "Standard icon (24x24) not added.",
                                         "Large icon (32x32) not added.", "Extra Large icon (48x48) not added.",
                                         "Mega Large icon (68x68) not added.", "Ultra Large icon (128x128) not added."};
}   // namespace

// Reads each file once and leaves decoding to Icon, so sizes never shown cost nothing beyond the
// bytes held. It may be called again, for example after the options changed.
void StandardIconSet::Load(const IconLoadOptions &options, MissingIconFiles &missing)
{
    // The address is kept because Icon reports into the list later; the list has to outlive this
    // set or its next Load.
    missing_ = &missing;
    sources_.clear();
    const std::vector<IconFileRef> files = StandardIconFiles();
    sources_.reserve(files.size());
    for (const IconFileRef &ref : files) {
        const QString folder = IconFileFolder(ref.Folder, ref.Name, options.AlternateIcons);
        const QString path = ExistingFile(folder, ref.Name);
        Source source{folder + ref.Name, {}};
        // One the program is kept from is told once as not read (a folder of another user's as the
        // folder), not listed again here.
        if (path.isEmpty()) {
            if (!KeptFromReading(source.File))
                missing.Collect(source.File);
        } else {
            source.Data = ReadOwnFile(path).Data.value_or(QByteArray());
            // A file that is no icon at all fails at every size, as a decoding would find.
            if (!ParseIcoFile(source.Data)) {
                // Empty data tells Icon not to try, so the failure told here for all sizes is not
                // told again size by size.
                source.Data.clear();
                QStringList failures;
                // Runs backwards so that the largest size heads the message.
                for (int i = int(lists_.size()) - 1; i >= 0; --i)
                    failures << QString::fromLatin1(StandardSizeLines[i]);
                if (!KeptFromReading(path))
                    missing.Collect(failures.join(QStringLiteral("\r\n")) + QStringLiteral("\r\nSource file: ") + source.File);
            }
        }
        // Added even when the file is missing or no icon, to keep positions equal to those of
        // StandardIconFiles.
        sources_.push_back(std::move(source));
    }
    // Drops the pictures and flags of an earlier Load, so that each size is decoded again from the
    // new bytes.
    for (size_t i = 0; i < lists_.size(); ++i) {
        lists_[i].assign(sources_.size(), QPixmap());
        decoded_[i].assign(sources_.size(), false);
    }
    loaded_ = true;
}

// A null pixmap is the answer for a width without a list, an index out of range and a file that
// could not be used.
QPixmap StandardIconSet::Icon(int index, int size) const
{
    const int list = StandardListForWidth(size);
    if (list < 0 || index < 0 || size_t(index) >= lists_[size_t(list)].size())
        return {};
    const size_t l = size_t(list), i = size_t(index);
    if (!decoded_[l][i]) {
        // Set before decoding, so a size that fails is tried and reported once and then stays null
        // until the next Load.
        decoded_[l][i] = true;
        const Source &source = sources_[i];
        if (!source.Data.isEmpty()) {
            const QImage image = IconAtSizeFromData(source.Data, QSize(size, size));
            if (!image.isNull())
                lists_[l][i] = QPixmap::fromImage(image);
            else if (missing_)
                missing_->Collect(QString::fromLatin1(StandardSizeLines[l]) + QStringLiteral("\r\nSource file: ") + source.File);
        }
    }
    return lists_[l][i];
}

int StandardIconSet::Count(int size) const
{
    const int list = StandardListForWidth(size);
    return list < 0 ? 0 : int(lists_[size_t(list)].size());
}

// ---- Media-type icons -------------------------------------------------------------------------

int MediaTypeIconIndex(const MediaIconQuery &q)
{
    constexpr int Default = 15;
    // Indexed by media kind 1 to 6; kind 2 gives 20. Place 0 is a filler, since byKind sends kinds
    // outside that range to Default.
    static const int KindIndex[] = {Default, 16, 20, 17, 18, 22, 24};
    auto byKind = [](int kind) { return kind >= 1 && kind <= 6 ? KindIndex[kind] : Default; };
    // A known kind settles the matter before anything else, even for a console item.
    if (q.MediaKind != -1)
        return byKind(q.MediaKind);
    int index = Default;
    if (q.ConsoleItem)
        return Default;
    if (!q.Interface.isEmpty())
        index = byKind(GetSoftwareMediaKind(q.Interface, q.SoftwareList));
    else
        index = q.HasChd == 0 ? 15 : q.HasChd == 1 ? 22 : Default;
    // The media code, when in one of these ranges, overrides what was found above: HasChd 1 gives
    // 22, but with code 16 the result is 20. Other codes leave the index alone.
    if (q.MediaCode >= 12 && q.MediaCode <= 14)
        index = 22;
    else if (q.MediaCode >= 15 && q.MediaCode <= 17)
        index = 20;
    else if (q.MediaCode >= 18 && q.MediaCode <= 20)
        index = 21;
    else if (q.MediaCode >= 21 && q.MediaCode <= 23)
        index = 23;
    return index;
}

QStringList MediaSequenceFiles()
{
    return {QStringLiteral("bios_chip.ico"),        QStringLiteral("media_cartridge.ico"),
            QStringLiteral("media_floppydisk.ico"), QStringLiteral("media_cassettetape.ico"),
            QStringLiteral("chd.ico"),              QStringLiteral("media_disc.ico"),
            QStringLiteral("media_flashcard.ico"),  QStringLiteral("media_harddisk.ico"),
            QStringLiteral("media_vhs.ico"),        QStringLiteral("media_videogamemusic.ico"),
            QStringLiteral("favorite_thumbnail.ico"), QStringLiteral("special.ico"),
            QStringLiteral("favorite_game.ico")};
}

// ---- Tool bar buttons ---------------------------------------------------------------------------

ToolBarIconChoice ToolBarButtonIcon(ToolBarIconButton button, int state, const QString &key)
{
    static const char *const ViewModes[] = {"viewmode_01_details.ico", "viewmode_02_grouped.ico", "viewmode_03_small.ico",
                                            "viewmode_04_large.ico",   "viewmode_05_tile.ico",    "viewmode_06_thumbnail.ico"};
    static const char *const ParentClone[] = {"filter2_01_both.ico", "filter2_02_parent.ico", "filter2_03_clone.ico"};
    static const char *const HaveMiss[] = {"filter3_01_listall.ico", "filter3_02_have.ico", "filter3_03_miss.ico",
                                           "filter3_04_missroms.ico", "filter3_05_have_and_missroms.ico",
                                           "filter3_06_miss_and_missroms.ico"};
    static const char *const DriverStatus[] = {"filter4_01_all.ico", "filter4_02_good-imperfect.ico", "filter4_03_good.ico",
                                               "filter4_04_imperfect.ico", "filter4_05_preliminary.ico"};
    const QString filters = IconFolders::ToolBarFilters();
    // The count passed has to equal the length of the table, as it bounds the index. States out of
    // range are clamped: with ParentClone, 9 gives "filter2_03_clone.ico" and -1 gives the first
    // file. multiAtZero gives state 0 the multi overlay.
    auto pick = [&](const char *const *names, int count, int index, bool multiAtZero) {
        const int s = std::clamp(state, 0, count - 1);
        return ToolBarIconChoice{QString::fromLatin1(names[s]), filters, index,
                                 multiAtZero && s == 0 ? int(OverlayMulti) : int(OverlayPlain)};
    };
    switch (button) {
    // Its state 0 is a view mode like the others, so it keeps the plain overlay.
    case ToolBarIconButton::ViewMode: return pick(ViewModes, 6, 1, false);
    case ToolBarIconButton::SystemsQuickFilter:
        return {state ? QStringLiteral("filter_systems_quick_enabled.ico") : QStringLiteral("filter_systems_quick_disabled.ico"),
                filters, 3, OverlayPlain};
    case ToolBarIconButton::ArcadeGamesFilters: {
        // An empty key means no filter and shows the same icon as "allgames", multi overlay
        // included. The sub-folder is part of the file name, so the folder stays MainIcons.
        const QString name = key.isEmpty() ? QStringLiteral("allgames") : key;
        return {QStringLiteral("arcade_filters/") + name + QStringLiteral(".ico"), IconFolders::MainIcons(), 5,
                name == QLatin1String("allgames") ? int(OverlayMulti) : int(OverlayPlain)};
    }
    case ToolBarIconButton::ParentClone: return pick(ParentClone, 3, 6, true);
    case ToolBarIconButton::HaveMiss: return pick(HaveMiss, 6, 7, true);
    case ToolBarIconButton::DriverStatus: return pick(DriverStatus, 5, 8, true);
    case ToolBarIconButton::ImageCue:
        return {state ? QStringLiteral("cdimage_cue_enabled.ico") : QStringLiteral("cdimage_cue_disabled.ico"), filters, 11,
                OverlayPlain};
    }
    // Reached for a value without a case above; the caller gets a default-made choice.
    return {};
}

// The first picture of each tool bar place. The number in an entry equals its position, 0 to 15,
// and ToolBarButtonIcon returns the same numbers for its buttons, such as 7 for HaveMiss, so an
// entry added or moved here needs the matching change there.
std::vector<ToolBarIconChoice> ToolBarListFiles()
{
    const QString main = IconFolders::MainIcons();
    const QString filters = IconFolders::ToolBarFilters();
    return {
        {QStringLiteral("Zorvane_Orb.ico"), main, 0, OverlayNone},
        {QStringLiteral("viewmode_01_details.ico"), filters, 1, OverlayPlain},
        {QStringLiteral("filter5_machines.ico"), filters, 2, OverlayPlain},
        {QStringLiteral("filter_systems_quick_disabled.ico"), filters, 3, OverlayPlain},
        {QStringLiteral("favorites.ico"), filters, 4, OverlayPlain},
        {QStringLiteral("arcade_filters/allgames.ico"), main, 5, OverlayMulti},
        {QStringLiteral("filter2_01_both.ico"), filters, 6, OverlayMulti},
        {QStringLiteral("filter3_01_listall.ico"), filters, 7, OverlayMulti},
        {QStringLiteral("filter4_01_all.ico"), filters, 8, OverlayMulti},
        {QStringLiteral("vexa_.ico"), main, 9, OverlayPlain},
        {QStringLiteral("filter_extra.ico"), filters, 10, OverlayPlain},
        {QStringLiteral("cdimage_cue_enabled.ico"), filters, 11, OverlayPlain},
        {QStringLiteral("emu_useparameter.ico"), filters, 12, OverlayPlain},
        {QStringLiteral("games_mru.ico"), filters, 13, OverlayPlain},
        {QStringLiteral("emulators.ico"), filters, 14, OverlayPlain},
        {QStringLiteral("filter_search_text.ico"), filters, 15, OverlayPlain},
    };
}
