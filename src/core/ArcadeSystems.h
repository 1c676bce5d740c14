#pragma once

#include <QString>

#include <array>
#include <string_view>

// The arcade emulators, numbered as they are stored everywhere (games lists, settings keys,
// list items). 255 marks a console or computer item, which has no arcade system.
using ArcadeSystem = quint8;

inline constexpr int ArcadeSystemAll = 0;
inline constexpr int ArcadeSystemMame = 1;
inline constexpr int ArcadeSystemSupermodel = 2;
inline constexpr int ArcadeSystemDaphne = 3;
inline constexpr int ArcadeSystemDemul = 4;
inline constexpr int ArcadeSystemHbmame = 5;
inline constexpr int ArcadeSystemDice = 6;
inline constexpr int ArcadeSystemModel2 = 7;
inline constexpr int ArcadeSystemZinc = 8;
inline constexpr int ArcadeSystemCount = 9;       // 0..8
inline constexpr int ArcadeSystemNone = 255;

struct ArcadeSystemInfo {
    std::string_view key;         // INI section name and file-name stem
    std::string_view id;          // "emu_" identifier
    std::string_view title;       // long title
    std::string_view shortName;
};

inline constexpr std::array<ArcadeSystemInfo, ArcadeSystemCount> ArcadeSystemTable{{
    {"All Systems", "emu_all", "All Systems", "All Systems"},
    {"MAME", "emu_mame", "MAME", "MAME"},
    {"SupermodelSEGAModel3", "emu_supermodelsegamodel3", "Supermodel: A Sega Model 3 Arcade Emulator",
     "Supermodel"},
    {"Daphne", "emu_daphne", "Daphne: Arcade Laserdisc Emulator", "Daphne"},
    {"Demul", "emu_demul", "Demul: Sega Emulator", "Demul"},
    {"HBMAME", "emu_hbmame", "HBMAME: HomeBrew MAME", "HBMAME"},
    {"DICE", "emu_dice", "DICE: Discrete Integrated Circuit Emulator", "DICE"},
    {"SEGAModel2", "emu_segamodel2", "SEGA Model 2 Emulator", "SEGA Model 2"},
    {"ZiNc", "emu_zinc", "ZiNc: 3D Arcade Emulator", "ZiNc"},
}};

inline constexpr std::string_view UmeTitle = "UME: Universal Machine Emulator";

// Values outside 0..8 give empty text.
QString ArcadeSystemKey(int system, bool lowerCase = false);
QString GetArcadeSystemId(int system, const QString &suffix = QString());
QString GetArcadeSystemShortName(int system);
// The MAME title becomes the UME title when asked to check and the executable's file name
// (not its folders: a MAME under "Documents" is no UME) holds "ume" in any case.
QString ArcadeSystemTitle(int system, bool checkUme = false, const QString &exePath = QString());
bool IsUmeExecutable(const QString &exePath);

constexpr bool IsMameLikeArcadeSystem(int system) { return system == ArcadeSystemMame || system == ArcadeSystemHbmame; }
// Mode 0: MAME only; mode 1: MAME or HBMAME.
constexpr bool IsMameSystem(int system, int mode)
{
    return system == ArcadeSystemMame || (mode == 1 && system == ArcadeSystemHbmame);
}
constexpr bool IsNotDaphneSystem(int system) { return system != ArcadeSystemDaphne; }
constexpr bool IsDatafileListSystem(int system)
{
    return system != ArcadeSystemMame && system != ArcadeSystemDaphne && system != ArcadeSystemHbmame;
}
// The key of 1..8 in any case gives its number; anything else (also "All Systems") -1.
int ArcadeSystemFromKey(const QString &key);

// Icon file of a games-list icon type 0..47 ("MAMEParent.ico" ... "UnMAMESoftwarelistClone.ico");
// empty for other types.
QString GetGamesListIconFile(int iconType);
