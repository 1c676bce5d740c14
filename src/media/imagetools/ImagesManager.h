#pragma once

#include "core/FileLookup.h"
#include "media/preview/ManagedFiles.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

struct GameRecord;
class IniFile;

// The images manager's work on MAME's picture folders, without windows: the games without a
// picture of a category, the pictures of games the user does not have, and the picture files no
// game uses. Scans only read: they never change a file. Only plain files count (no archives).

// One game as the images manager sees it.
struct ImageGame {
    int IconType = -1;
    int ArcadeSystem = 1;
    bool NonArcade = false;       // a non-arcade machine or a software-list game
    int Category = 1;             // the category it was scanned for
    QString Title;
    QString SetName;
    QString CloneOf;
    QString Driver;
    QString SoftwareList;
    QString SoftwareListTitle;    // empty without a software list
    int DriverStatus = 255;       // 0 good, 1 imperfect, 2 preliminary
    bool Favorite = false;
    int Availability = 2;         // 0 available, 1 missing ROMs/CHDs, 2 not available
    bool HasRomFiles = true;
    QString ImagePath;            // the picture found ("Scan Images of Missing Games")
    QString ParentOrSelf() const { return CloneOf.isEmpty() ? SetName : CloneOf; }
};
ImageGame ImageGameFromRecord(const GameRecord &record);

// The scan options of the games list's pop-up.
struct ImageScanOptions {
    bool SearchCloneImages = false;
    bool ScanMissingGames = false;
    bool ScanBiosSets = false;
    bool ScanDeviceSets = false;
    bool ScanArcadeMachines = true;
    bool ScanSoftwareListGames = false;
    bool ScanNonArcadeMachines = true;
};

// Whether the category takes ".jpg" besides ".png" (arcade games).
bool CategoryTakesJpeg(int category);

// Finds pictures of one category in its folders (absolute, trailing "/"), in folder order, the
// ".png" before the ".jpg", without regard to letter case; the folders are read through the
// shared folder listings, each once per finder. keepAlive is called as a large folder is read
// and its pictures sorted out (every 256 entries), for a finder used on the window thread.
class CategoryImageFinder {
public:
    CategoryImageFinder(const QStringList &folders, int category, FolderListingKeepAlive keepAlive = {});
    // relative: "/"-separated name without extension ("nes/mario", "snap/pacman"). Empty when
    // none of the folders holds it as a file.
    QString Find(const QString &relative) const;
    // The game's picture: its name (behind its software list's folder), the same inside the
    // category's default sub-folder, and for Game Snapshot the "name/0000" form. Names that are
    // not plain file names are never looked up.
    QString FindGameImage(const ImageGame &game) const;
    const QStringList &Folders() const { return folders_; }
    int Category() const { return category_; }

private:
    // One folder as the finder reads it: its pictures by case-folded name without extension
    // (".png" before ".jpg") and its sub-folders by case-folded name, read when first asked.
    struct Pictures {
        QString Path;                          // ends with "/"
        bool Read = false;
        QHash<QString, QString> ByStem;        // folded stem -> file name on disk
        QHash<QString, QString> Subfolders;    // folded name -> name on disk
        QHash<QString, std::shared_ptr<Pictures>> Children;
    };
    const Pictures &Read(Pictures &folder) const;
    // parts: case-folded; the last one is the picture's name without extension.
    QString FindParts(const QString *parts, qsizetype count) const;

    QStringList folders_;
    int category_;
    QStringList extensions_;
    QString defaultFolder_;   // case-folded
    FolderListingKeepAlive keepAlive_;
    std::vector<std::shared_ptr<Pictures>> roots_;
};

// The game filter of the first two scans. checkAvailable: the "Scan Missing Games" step.
bool ImageScanTakesGame(const ImageGame &game, const ImageScanOptions &options, bool checkAvailable);

// "Scan Missing Images": the MAME games the filter takes that have no picture.
QList<ImageGame> ScanMissingImages(const QList<ImageGame> &games, const CategoryImageFinder &finder,
                                   const ImageScanOptions &options, const ScanProgress &progress = {});
// "Scan Images of Missing Games": the MAME games the user does not have that have a picture.
QList<ImageGame> ScanImagesOfMissingGames(const QList<ImageGame> &games, const CategoryImageFinder &finder,
                                          const ImageScanOptions &options, const ScanProgress &progress = {});

// The steps of "Scan Invalid Images", in their order, and the status text of each: the games'
// names are gathered, the picture files listed, then the games (their number) validated against
// them; the last step is left out when there is no picture file at all.
enum class InvalidImagesStep { ParsingNames, ListingFiles, Validating };
QString InvalidImagesStepText(InvalidImagesStep step, qsizetype games, int category);
using InvalidImagesSteps = std::function<void(InvalidImagesStep step, qsizetype games)>;

// "Scan Invalid Images": the ".png" (and for the categories that take it ".jpg") files in the
// category's folders and the folders below them (links to folders not followed) that no MAME game
// of the list uses, by folder and name. filesFound gets the number of picture files seen. Empty when
// stopped. The progress goes over the games while they are validated (up to done == total); while
// the files are listed (before each folder, every 256 entries of a folder read from the disk and
// every 1,024 pictures), while the unused ones are read (size and date) and while they are sorted
// (every few milliseconds) it comes with a total of 0. Each step is announced to `steps` as it
// starts.
QList<ManagedFile> ScanInvalidImages(const QList<ImageGame> &games, const QStringList &folders, int category,
                                     const ScanProgress &progress = {}, qsizetype *filesFound = nullptr,
                                     const InvalidImagesSteps &steps = {});

// "Delete Invalid Images" and "Delete Not Used Images": deletes the given files; answers those
// that could not be deleted.
QStringList DeleteImageFiles(const QStringList &paths);

// Visibility of a listed game under the games filter (0 all, 1 parents, 2 clones).
bool ImageGameVisible(const ImageGame &game, int filter);
// The order of the games list's columns ("Title", "Name", "Clone of", "Software List",
// "Driver Name", "Driver Status"): whether a comes before b ascending.
bool ImageGameLess(const ImageGame &a, const ImageGame &b, int column, bool naturalSort = true);

// The text files the lists are saved to.
QString MissingImagesListText(const QList<ImageGame> &games, const QString &systemTitle, const QString &categoryCaption);
QString InvalidImagesListText(const QList<ManagedFile> &files, const QString &systemTitle, const QString &categoryCaption);

// "Column widths" of the games list and their defaults.
inline constexpr std::array<int, 6> DefaultImageGameColumnWidths{270, 85, 85, 150, 90, 85};

// The window's settings ("zv_extras.ini", sections "ImagesManager" and "ImagesManager_SnapPreview").
struct ImagesManagerSettings {
    static constexpr int Unset = -32768;
    bool Maximized = false;
    int Width = 1200;
    int Height = 600;
    int Left = Unset;
    int Top = Unset;
    int MainSplitterPos = 594;
    int ImageSplitterPos = 200;
    ImageScanOptions Options;
    std::array<int, 4> ColumnWidths{270, 85, 85, 150};
    // The floating preview window.
    bool AdjustWindowToSnapSize = true;
    int PreviewWidth = 320;
    int PreviewHeight = 240;
    int PreviewLeft = Unset;
    int PreviewTop = Unset;
};
// A value outside its key's range is read as the key's default and noted in outOfRange as
// "[section] key=value".
ImagesManagerSettings LoadImagesManagerSettings(const IniFile &ini, QStringList *outOfRange = nullptr);
void SaveImagesManagerSettings(IniFile &ini, const ImagesManagerSettings &settings);
