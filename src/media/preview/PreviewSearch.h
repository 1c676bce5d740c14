#pragma once

#include "core/SharedTables.h"
#include "media/preview/ImageZipIndex.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

// Finding the picture of one game for one preview panel: the file names tried, in which
// folders and archives, and in what order. Everything here reads immutable copies, so it runs
// on worker threads.

inline constexpr int ConsoleSystemSlots = 67;   // 1..66
using CategoryIndexes = std::array<std::shared_ptr<const ImageZipIndex>, ImageCategoryCount>;

// The archive indexes of the picture archives, by family.
struct ImageZipIndexes {
    std::array<CategoryIndexes, 9> Arcade;                 // [ArcadeSystem 1..8][category]
    QStringList SoftwareListNames;                         // rows of SoftwareList, sorted
    QHash<QString, int> SoftwareListRows;                  // lower-case list name -> row
    std::vector<CategoryIndexes> SoftwareList;             // [row][category]: "<list>.zip"
    CategoryIndexes SL;                                    // [category]: "<default>_sl.zip"
    std::array<CategoryIndexes, ConsoleSystemSlots> Console;   // [system][category]
    int SoftwareListRow(const QString &list) const { return SoftwareListRows.value(list.toLower(), -1); }
};

// A copy of the folder tables, taken on the user-interface thread and shared with the workers.
struct PreviewSearchTables {
    std::array<std::array<QStringList, ImageCategoryCount>, 9> ArcadeFolders;   // absolute, trailing "/"
    std::array<std::array<QString, ImageCategoryCount>, ConsoleSystemSlots> ConsoleFolders;       // absolute, trailing "/"
    // Where a console system's "<default>.zip" of a category is looked for, in order.
    std::array<std::array<QStringList, ImageCategoryCount>, ConsoleSystemSlots> ConsoleArchiveFolders;
    std::shared_ptr<const ImageZipIndexes> Archives;
};

// The console systems' picture folders as the user configured them ([system][category]: an
// absolute folder, or one relative to the program's folder, or empty), resolved for the search:
// each category's own folder, and for the archives first the system's Game Snapshot folder, then
// the category's own; a folder whose text is just the category's default folder name is not
// searched for that category's archive.
void FillConsoleImageFolders(PreviewSearchTables &tables,
                             const std::array<std::array<QString, ImageCategoryCount>, ConsoleSystemSlots> &configured);

struct PreviewGame {
    QString SetName;         // for console and computer games: the game's file name
    QString Parent;
    QString SoftwareList;
    int ArcadeSystem = -1;
    int ConsoleSystem = -1;
    int Kind = 0;            // 0 arcade (software lists too), 1 console or computer
    bool NeedsUtf8 = false;
    bool operator==(const PreviewGame &) const = default;
};

struct PreviewOptions {
    bool DisplayParent = true;
    bool SnapWhenNoArtwork = false;
    bool FixRetroArchNames = false;
};

struct PreviewQuery {
    PreviewGame Game;
    int Category = 1;
    int ImageNumber = 1;
    PreviewOptions Options;
};

struct PreviewLocation {
    bool Found = false;
    bool FromArchive = false;
    bool FromParent = false;                        // the parent's picture, shown for a clone without one
    QString FileName;                               // the file's full path, or the entry's name
    std::shared_ptr<const ImageZipIndex> Archive;   // the archive the entry is read from
    // One text per picture, to tell whether a panel already shows it.
    QString Key() const { return Found ? (Archive ? Archive->ArchivePath() + QLatin1Char('|') : QString()) + FileName : QString(); }
    // The picture as the user is told of it: its file, or its archive and the entry's name.
    QString ShownName() const { return Archive ? Archive->ArchivePath() + QStringLiteral(" -> ") + FileName : FileName; }
};

// Form 0: image 1 is the name, image n >= 2 the name + n - 2 in four digits ("pacman0000");
// form 1: name + "/" + n - 1 in four digits ("pacman/0000"). A folder goes in front with "/".
QString BuildImageBaseName(const QString &name, int imageNumber, const QString &folder, int form);
// With the option on, the characters a RetroArch front-end cannot take become "_".
QString FixImageFileName(const QString &name, bool enabled);
// Only PNG is looked for in these categories (arcade games).
bool IsPngOnlyCategory(int category);

PreviewLocation FindPreviewImage(const PreviewQuery &query, const PreviewSearchTables &tables);
