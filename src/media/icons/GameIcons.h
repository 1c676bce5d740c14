#pragma once

#include <QByteArray>
#include <QHash>
#include <QCache>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class ImageZipIndex;

// Per-game icons of arcade games and MAME software-list items: one ".ico" per set name in the
// icon folders (or in "icons.zip" archives there), found in a fixed order governed by the seven
// icon options.

// The seven options of the game icons pop-up (main INI section "Vexa_").
struct GameIconOptions {
    bool ShowParentIcons = true;
    bool ShowCloneIcons = true;
    bool DeviceSetIcon = false;
    bool ShowGameBiosIcons = false;
    bool ShowGameDriverIcons = false;
    bool ForceGameBiosIcons = false;
    bool ForceGameDriverIcons = false;
};

struct GameIconQuery {
    int ArcadeSystem = 1;
    int IconType = 0;
    QString SetName;
    QString Parent;         // empty for a parent
    QString Driver;         // source file name ("neogeo.cpp")
    QString Bios;
    QString SoftwareList;   // empty for arcade games
};

// The names sought for a game, in order (without extension).
QStringList GameIconCandidates(const GameIconQuery &query, const GameIconOptions &options);

// The icon folders of the setting: split at ";", quotes dropped, "." is the MAME executable's
// folder, relative pieces are resolved against it (or against the program folder without MAME).
// Each folder ends with "/".
QStringList ParseGameIconFolders(const QString &setting, const QString &mameFolder, const QString &programFolder);

// "dice/" for DICE, "zinc/" for ZiNc, nothing for the others.
QString IconSubfolder(int arcadeSystem);

// Where game icons come from: the folders and the archive indexes. Immutable once built, so
// workers may read it while the user interface builds the next one.
class GameIconSources {
public:
    GameIconSources(QStringList folders, bool scanArchives, const QStringList &softwareLists);

    const QStringList &Folders() const { return folders_; }
    bool HasFolders() const { return !folders_.isEmpty(); }
    // The first folder (with the sub-folder of try 1, then with "icons/") holding the file.
    QString LocateInFolders(const QString &name, const QString &softwareList, int arcadeSystem) const;
    // The first folder holding folder + relative (no sub-folder logic).
    QString SearchIconFolders(const QString &relative) const;
    // The archive holding name.ico for the software list (empty: the general archive); null when none.
    const ImageZipIndex *ArchiveFor(const QString &softwareList) const;
    int ArchiveCount() const;
    // Closes every archive held open by reads (they reopen on the next read).
    void CloseArchives() const;

    // The game's icon image for a list of listWidth pixels; null when it has none. Folders first,
    // then the archive.
    QImage Resolve(const GameIconQuery &query, const GameIconOptions &options, int listWidth) const;
    // The path (folders) or "archive|entry" of the game's icon; empty when none.
    QString FindGameIconFile(const GameIconQuery &query, const GameIconOptions &options) const;

private:
    QStringList folders_;
    std::shared_ptr<const ImageZipIndex> general_;
    QHash<QString, std::shared_ptr<const ImageZipIndex>> lists_;   // by lower-case list name
};

// Reads an icon file (size-capped) and gives the image for the list width; null on any failure.
QImage LoadGameIconFile(const QString &path, int listWidth);

// The game icons the games list has resolved, by key; a null picture remembers "no icon". It holds
// pictures up to a memory budget: past it the least recently shown are dropped, to be resolved
// again when their rows come back into view, so a full list in a large icon view stays bounded.
class GameIconCache {
public:
    static constexpr qsizetype DefaultBudgetBytes = 128 * 1024 * 1024;
    explicit GameIconCache(qsizetype budgetBytes = DefaultBudgetBytes);

    // True when the key was resolved (the picture may be null: the game has no icon).
    bool Find(const QString &key, QPixmap *icon) const;
    void Insert(const QString &key, const QPixmap &icon);
    void Clear() { cache_.clear(); }
    qsizetype Count() const { return cache_.count(); }
    qsizetype Bytes() const { return cache_.totalCost(); }

private:
    mutable QCache<QString, QPixmap> cache_;   // looking up marks an entry as recently used
};
