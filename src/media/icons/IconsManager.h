#pragma once

#include "media/icons/GameIcons.h"
#include "media/preview/ManagedFiles.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <array>
#include <functional>

// The icons manager's work on the icon folders, without windows: which games of one arcade system
// have no icon file (or only a copy of the "not working" placeholder), which icon files no game
// uses, and the file actions on them. Every file written goes through a temporary file.

// One game as the manager sees it (copied from the games list).
struct IconGame {
    int IconType = 0;
    int ArcadeSystem = 1;
    QString Title;
    QString Manufacturer;
    QString SetName;
    QString Parent;
    QString Driver;
    QString Bios;
    QString SoftwareList;
    int DriverStatus = 255;   // 0 good, 1 imperfect, 2 preliminary
    QString VersionAdded;
    bool Mechanical = false;
    int Availability = 2;     // as in the games list: 0 available, 1 parts missing, 2 not available
    bool NotWorking = false;  // its icon is a copy of a placeholder
    QString FoundPath;        // the icon file the scan found (not-working games)
};

struct MissingIconScanOptions {
    int ArcadeSystem = 1;
    bool Clones = false;
    bool DeviceSets = false;
};

// MD5 (lower-case hex) of every "zzz*.ico" directly in each icon folder and its "icons/"
// sub-folder, to its file name.
QHash<QString, QString> LoadNotWorkingIconHashes(const QStringList &folders);

// The games of the system without an icon file, and (flagged NotWorking) those whose icon is a
// byte copy of a placeholder.
// progress, when given, hears of every game (done, total); empty when it stopped the scan.
QList<IconGame> ScanMissingIcons(const QList<IconGame> &games, const GameIconSources &sources,
                                 const MissingIconScanOptions &options, const QHash<QString, QString> &notWorking,
                                 const ScanProgress &progress = {});

// The icon file a missing-list game shows: its BIOS's icon first when forceBios, its driver's
// (driver name without extension) when forceDriver, else its own; a clone never borrows its
// parent's. Empty when none is found in the folders.
QString MissingGameIconFile(const IconGame &game, const GameIconSources &sources, bool forceBios, bool forceDriver);

// ---- The "not working" placeholder actions ----------------------------------------------------

// What the "Not Working" dialog does with its checked games.
enum NotWorkingMode { NotWorkingDelete = 0, NotWorkingCopy = 1, NotWorkingUpdate = 2 };

// The placeholder icon copied to games without a working icon ("zzz.ico" by default, or another
// "zzz*.ico" chosen as the source).
struct PlaceholderIcon {
    QString Folder;                          // ends with "/"; empty when not found
    QString Name = QStringLiteral("zzz.ico");
    QString Path() const { return Folder.isEmpty() ? QString() : Folder + Name; }
};
// The folder of the first icon folder (or its "icons/" sub-folder) holding the file.
QString PlaceholderFolder(const QStringList &folders, const QString &name = QStringLiteral("zzz.ico"));

// The games the dialog lists for a mode, as indexes into `missing`: delete, the placeholder
// copies whose driver is not preliminary; copy, the selected games; update, every placeholder copy.
QList<int> NotWorkingRows(const QList<IconGame> &missing, int mode, const QList<int> &selected);

// The icon file a checked game's action writes or deletes: the placeholder copy the scan found,
// else the game's file in the first icon folder (under the system's sub-folder); empty for a
// set name that is not a plain file name.
QString NotWorkingTarget(const QStringList &folders, const IconGame &game);

// Runs the action for one game: deletes its placeholder copy, or copies the placeholder over its
// icon file. A file that is not (or no longer) a placeholder copy is never deleted or replaced.
bool ApplyNotWorkingAction(int mode, const QStringList &folders, const IconGame &game, const PlaceholderIcon &placeholder,
                           const QHash<QString, QString> &notWorking);

// One file of the source chooser: a "zzz*.ico" of the icon folders.
struct PlaceholderFile {
    QString Name;
    QString Folder;   // ends with "/"
    qint64 Size = 0;
    QDateTime Date;
};
// The placeholder files found in the icon folders, in natural name order.
QList<PlaceholderFile> PlaceholderFiles(const QHash<QString, QString> &notWorking, const QStringList &folders);

// Visibility of a missing-list game under the "Games Filter" choice 0..8.
bool MissingGameVisible(const IconGame &game, int filter);

using NotUsedIcon = ManagedFile;

// "Update Icon Info": the file's size and date read again; false when the file is gone.
inline bool RefreshNotUsedIcon(NotUsedIcon &icon) { return RefreshManagedFile(icon); }

// Icon files in the folders (and their "icons/" sub-folders, under the system's sub-folder) that
// no game of the system uses by set name, BIOS or driver name, without regard to letter case;
// excluded names and "deviceset.ico" are never listed. A sub-folder that is a link to a folder
// is not read: the files listed may be deleted. progress hears of every file; empty when it
// stopped the scan.
QList<NotUsedIcon> ScanNotUsedIcons(const QList<IconGame> &games, const QStringList &folders, int arcadeSystem,
                                    const QSet<QString> &excludedLowerCase, const ScanProgress &progress = {},
                                    qsizetype *iconFilesFound = nullptr);

// The missing list's view modes: report rows of 16 or 32 pixels, or tiles of 32 pixels.
enum MissingIconsViewMode { MissingDetails16 = 0, MissingDetails32 = 1, MissingTiles32 = 2 };
inline int MissingViewIconSize(int mode) { return mode == MissingDetails16 ? 16 : 32; }
inline int MissingViewRowHeight(int mode) { return mode == MissingDetails16 ? 22 : 36; }

// "Restore Columns Sizes": the first eight columns of the missing list.
inline constexpr std::array<int, 8> DefaultMissingColumnWidths{270, 85, 85, 85, 90, 80, 170, 85};

// The manager window's settings ("zv_extras.ini", section "Vexa_IconsManager").
struct IconsManagerWindowSettings {
    static constexpr int Unset = -32768;
    bool Maximized = false;
    int Width = 1200;
    int Height = 600;
    int Left = Unset;   // unset: centred on the screen
    int Top = Unset;
    int MainSplitterPos = 350;
    int HistorySplitterPos = 370;
    bool SearchCloneGames = false;
    bool SearchSoftlistGames = false;
    bool SortByDateTime = false;
    int MissingViewMode = MissingDetails16;
    bool ForceGameBiosIcons = false;
    bool ForceGameDriverIcons = false;
    // The web search of the "Search for ..." commands: its "search" path takes the text as "q".
    QString SearchSite = QStringLiteral("https://duckduckgo.com/");
    std::array<int, 8> ColumnWidths = DefaultMissingColumnWidths;
};
class IniFile;
// A value outside what the window gives its key takes the default and is noted in `outOfRange`
// as "[section] key=value".
IconsManagerWindowSettings LoadIconsManagerSettings(const IniFile &ini, QStringList *outOfRange = nullptr);
// Erases the section and writes it anew; position and size only while not maximised.
void SaveIconsManagerSettings(IniFile &ini, const IconsManagerWindowSettings &settings);

// The exclude list ("arcade/zv_vexa_exclude.ini"): one file name per line.
QString IconExcludeListFile();
QStringList LoadIconExcludeList();
bool SaveIconExcludeList(const QStringList &names);
QSet<QString> LowerCaseSet(const QStringList &names);

// A new name typed for an icon file: trimmed, ".ico" forced; empty when it is not a plain file
// name (separators, "..", control or reserved characters) or does not change the name.
QString CheckedIconRename(const QString &typed, const QString &oldName);
// Moves the file (replacing an existing one); false when it failed.
inline bool MoveIconFile(const QString &from, const QString &to) { return MoveManagedFile(from, to, true); }

// ---- Creating and editing game icons ----------------------------------------------------------

// Where "Create / Edit" puts a game's icon: the first icon folder, the system's sub-folder, the
// software list's folder when there is one, and the file name. Empty without folders or when the
// name or list is not a plain file name.
QString CreateEditIconTarget(const QStringList &folders, const QString &fileName, const QString &softwareList, int arcadeSystem);
enum class CreateIconResult { Exists, Created, TemplateMissing, Failed };
// Copies the blank template to the target unless the target exists already.
CreateIconResult CreateIconFromTemplate(const QString &templatePath, const QString &target);
// The blank icon the new game icons start from ("resources/blank_icon.ico").
QString BlankIconTemplate();
// The web search for the text: the site's "search" path with the text as "q".
QUrl IconWebSearchUrl(const QString &site, const QString &text);

// Per-icon action history: "resources/icons_history/<icon>.txt", lines "date - action".
QString IconHistoryFolder();
QStringList LoadIconHistory(const QString &iconName);
bool SaveIconHistory(const QString &iconName, const QStringList &lines, const QString &oldName = QString());
QString IconHistoryLine(const QString &action);

// The text files the lists are saved to.
QString NotUsedIconsListText(const QList<NotUsedIcon> &icons, const QString &systemTitle);
QString MissingIconsListText(const QList<IconGame> &games, const QString &systemTitle);
