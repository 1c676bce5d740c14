#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <string_view>

// The fixed vocabulary of the console, computer and handheld side: 66 systems (row 0 is the
// pseudo-system "All Systems"), the six media kinds and the capability sets. Compiled in; never
// read from or written to a file.

struct SystemInfo {
    std::string_view DisplayName;   // also the INI section name of the system everywhere
    std::string_view IconFile;
    std::string_view GamesListFile; // games list, played-games and extra-data file name
};

inline constexpr int ConsoleSystemCount = 66;   // real systems are 1..66
inline constexpr int ConsoleSystemNone = 255;

extern const std::array<SystemInfo, ConsoleSystemCount + 1> SystemTable;

bool IsConsoleSystemNumber(int system);   // 1..66
// Empty texts outside 0..66.
QString SystemDisplayName(int system);
QString SystemIconFile(int system);
QString SystemGamesListFile(int system);
// The system whose display name matches (any case); -1 for none.
int SystemFromDisplayName(const QString &name);

// MediaKind 1..6.
enum MediaKindValue : quint8 {
    MediaCartridge = 1,
    MediaDiscImage = 2,
    MediaFloppyDisk = 3,
    MediaCassetteTape = 4,
    MediaHardDisk = 5,
    MediaVideoGameMusic = 6,
};
inline constexpr int MediaKindCount = 6;

struct MediaKindInfo {
    std::string_view Caption;
    std::string_view IconFile;
    std::string_view ShortId;
};
// Indexed by MediaKind; row 0 is empty.
extern const std::array<MediaKindInfo, MediaKindCount + 1> MediaKindTable;

bool IsMediaKind(int kind);   // 1..6
QString MediaKindCaption(int kind);
QString MediaKindShortId(int kind);
// The media kind of a short identifier ("cart" ... "quick"); -1 for none.
int MediaKindFromShortId(const QString &id);

// The upper-case names under which per-media settings are stored: 0 "DISC" (mounted on a
// virtual drive), 1 "ROM", 2 "ISO", 3 "FLOPPY", 4 "CASSETTE", 5 "HARDDISK". Parameter index 2
// appends "2"; `leadingBlank` puts a blank in front. An index above 5 gives an empty name and
// false after the warning box "Get Media Type Name".
bool GetMediaTypeName(int index, int parameterIndex, bool leadingBlank, QString &name);
// The warning text for an index that has no media type name.
QString MediaTypeNameWarning(int index);

// Disc index sheets, in the order they are tried.
inline constexpr std::array<std::string_view, 5> DiscSheetExtensions{".m3u", ".cue", ".toc", ".mds", ".ccd"};

bool SystemHasCartridge(int system);
bool SystemHasDiscImage(int system);
bool SystemHasFloppyDisk(int system);
bool SystemHasCassetteTape(int system);
bool SystemHasHardDiskDrive(int system);
bool SystemTakesMediaKind(int system, int mediaKind);   // one of the five sets above
bool IsConsoleSystem(int system);
bool IsComputerSystem(int system);
bool IsHandheldSystem(int system);
bool IsCommodoreSystem(int system);   // Commodore 64, VIC-20 or 128

// "Arcade" with the arcade flag; else "Console", "Computer" or "Handheld" by the first kind set
// holding the system (console first); `text` is left as it was when none does.
void GetSystemKindName(int system, bool arcade, QString &text);

// The rows of a systems list in the order it shows them: from `firstSystem` (0 or 1) to 66,
// sorted by display name, then the fixed exchanges that keep related systems together
// (Commodore 128/64, Game Boy Color/Advance, Atari 400/800/XL/2600, Nintendo 3DS/8-bit,
// Nintendo 3DS/DS) and, from row 0, "All Systems" before "3DO".
std::array<int, ConsoleSystemCount + 1> ConsoleSystemsListOrder(int firstSystem, int &count);
