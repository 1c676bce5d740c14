#pragma once

#include <QString>
#include <QtGlobal>

// The one record every games-list reader and writer passes a game through. Bytes hold 255
// for "not known" unless noted; every reader clears the record before each line. Texts come
// first and numbers follow by size: every list item holds a copy, and this order wastes no
// padding between the fields.
struct GameRecord {
    QString Title;
    QString Year;
    QString Manufacturer;        // publisher of a software-list game
    QString Controls;
    QString Resolution;
    QString RefreshRate;
    QString Category;
    QString VersionAdded;
    QString Language;
    QString SetName;             // file name of a console game
    QString CloneOf;
    QString DriverName;
    QString BiosName;
    QString Players;
    QString PlayersIni;
    QString MainCpu;
    QString LastPlayedText;      // while a software list is written: its alt_title
    QString PlayTimeText;
    QString SizeText;
    QString SoftwareList;
    QString SoftwareMedia;
    QString Compatibility;
    QString Usage;
    qint64 PlayTime = 0;         // milliseconds
    qint64 Size = 0;
    qint32 ShownIconType = -1;   // the icon the list item shows
    qint32 IconType = -1;        // GameIconType as stored in the games-list line
    qint32 PlayCount = 0;
    qint32 LastPlayed = 0;       // packed DOS date-time, 0 = never
    qint16 Orientation = -1;
    quint8 HasChd = 0;
    quint8 DiskKind = 255;       // RomEntryKind of the game's characteristic CHD
    quint8 ArcadeSystem = 255;
    quint8 MachineFlag = 0;
    quint8 ConsoleSystem = 255;
    quint8 MediaKind = 255;
    quint8 GameKind = 0;         // 0 arcade (software lists included), 1 console or computer
    quint8 NeedsUtf8 = 0;
    quint8 Buttons = 0;
    quint8 AudioType = 0;        // 0 standard, 1 discrete, 2 samples
    quint8 ScreenType = 255;
    quint8 DriverStatus = 255;
    quint8 EmulationStatus = 255;
    quint8 ColorStatus = 255;
    quint8 SoundStatus = 255;
    quint8 GraphicStatus = 255;
    quint8 CocktailStatus = 255;
    quint8 ProtectionStatus = 255;
    quint8 LanStatus = 255;
    quint8 RequiresArtwork = 0;
    quint8 Mechanical = 0;       // Supermodel: has a network board
    quint8 SaveState = 255;
    quint8 Favorite = 0;
    quint8 Availability = 2;     // 0 available, 1 missing ROMs/CHDs, 2 not available, 3 unknown
    quint8 HasRomFiles = 0;
    quint8 ScanMode = 0;         // 0 full, 1 quick, 2 force
    quint8 Merged = 0;
    quint8 DiskCount = 0;
    quint8 OnlyUndumped = 1;
    quint8 Crc32Collision = 0;
    quint8 NoOwnRoms = 0;
    quint8 ParentNoOwnRoms = 0;
    quint8 ChdOnly = 0;
    quint8 Special = 0;
};

void ClearGameRecord(GameRecord &record);

inline bool GameHasRomFiles(quint8 hasRomFiles) { return hasRomFiles == 1; }
inline bool IsMissingRomsStatus(quint8 availability) { return availability == 1; }

// GameIconType: per emulator a block, the available variants first, then the greyed ones.
namespace GameIconTypes {
constexpr int MameParent = 0, MameClone = 1, MameBios = 2, MameDevice = 3;
constexpr int MameParentNA = 4, MameCloneNA = 5, MameBiosNA = 6, MameDeviceNA = 7;
constexpr int HbmameParentNA = 26, HbmameCloneNA = 27, HbmameBiosNA = 28, HbmameDeviceNA = 29;
constexpr int SoftwareParent = 44, SoftwareClone = 45, SoftwareParentNA = 46, SoftwareCloneNA = 47;
constexpr int Count = 48;
}  // namespace GameIconTypes

bool IsAvailableIconType(int iconType);
bool IsUnavailableIconType(int iconType);
bool IsBiosIconType(int iconType);
bool IsDeviceIconType(int iconType);

// The ArcadeSystem an icon type belongs to; 255 for -1, `current` for software-list types
// (44 and above) and anything unknown.
quint8 ArcadeSystemFromIconType(int iconType, quint8 current);

// Title operations applied by every list writer and by the list view.
QString NormaliseListTitle(int arcadeSystem, const QString &title, bool mechanical);
// mode 0 moves a trailing ", The"/", Le" to the front, mode 1 the reverse; true when changed.
bool ConvertTitleArticle(int mode, QString &title);
QString GetTitleBeforeParenthesis(const QString &title);

// The "Game Title Extra Info" choices (the menu item's Tag).
enum class TitleExtraInfo { ShowFullTitle = 0, RemoveFromParents = 1, RemoveFromClones = 2, RemoveFromAll = 3 };
// The short title an item gets under the chosen form; empty means the full title shows.
QString ShortTitleFor(TitleExtraInfo mode, const QString &title, const QString &cloneOf);

QString GetPlayersText(const QString &listPlayers, const QString &nplayersIniPlayers, bool nplayersIniOnly);
