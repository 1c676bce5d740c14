/*
 * Gives the display name and the games list file stem for a console system number. The same two
 * functions exist in two forms, and the presence of one header at compile time decides which is
 * built. With the header they pass the number on to its functions; without it they look it up in a
 * fixed table.
 */
#include "app/ConsoleSystemKeys.h"

#if __has_include("conscomp/uCommonCustom.h")
#include "conscomp/uCommonCustom.h"

QString ConsoleSystemDisplayName(int system)
{
    return SystemDisplayName(system);
}

QString ConsoleSystemListStem(int system)
{
    const QString file = SystemGamesListFile(system);
    // Only the last extension is cut: "TigerGame.com.dat" becomes "TigerGame.com". A name without
    // a dot, or with its only dot in front, comes back whole.
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? file.left(dot) : file;
}

#else
#include <array>

namespace {

// The stem is stored separately because it cannot be derived from the name: "Watara Supervision"
// has the stem "Supervision", and "Atari 400/800/XL" has one without slashes.
struct Row {
    const char *name;
    const char *stem;
};
// A row's position is its system number, for instance 4 for Genesis and 66 for Nintendo Switch, so
// a row inserted or moved renumbers those after it. Row 0 stands for all systems and has an empty
// stem. The array size must grow with the rows.
const std::array<Row, 67> Rows{{
    {"All Systems", ""}, {"Super Nintendo", "SuperNintendo"}, {"Game Boy Advance", "GameBoyAdvance"},
    {"Nintendo 8-bit", "Nintendo8bit"}, {"Genesis", "Genesis"}, {"Atari 2600", "Atari2600"},
    {"Intellivision", "Intellivision"}, {"Master System", "MasterSystem"}, {"Odyssey2", "Odyssey2"},
    {"Game Gear", "GameGear"}, {"ColecoVision", "ColecoVision"}, {"GP32", "GP32"}, {"PC Engine", "PCEngine"},
    {"Atari Lynx", "AtariLynx"}, {"Atari 5200 SuperSystem", "Atari5200"}, {"Atari Jaguar", "AtariJaguar"},
    {"Sega 32X", "Sega32X"}, {"Neo-Geo Pocket", "NeoGeoPocket"}, {"Nintendo 64", "Nintendo64"},
    {"Sega CD", "SegaCD"}, {"Game Boy", "GameBoy"}, {"PlayStation", "PlayStation"}, {"GameCube", "GameCube"},
    {"Atari 7800", "Atari7800"}, {"Dreamcast", "Dreamcast"}, {"Watara Supervision", "Supervision"},
    {"WonderSwan", "WonderSwan"}, {"PlayStation 2", "PlayStation2"}, {"Nintendo Wii", "NintendoWii"},
    {"Nintendo DS", "NintendoDS"}, {"PC Engine CD", "PCEngineCD"}, {"Game Boy Color", "GameBoyColor"},
    {"Super Game Boy", "SuperGameBoy"}, {"Sega Saturn", "SegaSaturn"}, {"3DO", "3DO"},
    {"Amiga CD32", "AmigaCD32"}, {"Virtual Boy", "VirtualBoy"}, {"PC-FX", "PC-FX"},
    {"Famicom Disk System", "FamicomDiskSystem"}, {"Commodore 64", "Commodore64"}, {"MSX", "MSX"},
    {"MSX 2", "MSX2"}, {"MSX 2+", "MSX2+"}, {"MSX Turbo-R", "MSXTurboR"}, {"Amiga", "Amiga"},
    {"Atari ST", "AtariST"}, {"ZX Spectrum", "ZXSpectrum"}, {"Sega SC-3000", "SegaSC3000"},
    {"Atari 400/800/XL", "Atari400-800-XL"}, {"Commodore VIC-20", "CommodoreVIC20"},
    {"Arcadia 2001", "Arcadia2001"}, {"Tiger game.com", "TigerGame.com"}, {"Apple II", "AppleII"},
    {"Apple IIGS", "AppleIIGS"}, {"WonderSwan Color", "WonderSwanColor"},
    {"Neo-Geo Pocket Color", "NeoGeoPocketColor"}, {"Commodore 128", "Commodore128"},
    {"Neo-Geo CD", "NeoGeoCD"}, {"Atari Jaguar CD", "AtariJagiarCD"}, {"Amstrad CPC", "AmstradCPC"},
    {"PSP", "PSP"}, {"Philips CD-i", "PhilipsCDi"}, {"Sega SF-7000", "SegaSF7000"},
    {"Nintendo Satellaview", "Satellaview"}, {"Nintendo Wii U", "NintendoWiiU"}, {"Nintendo 3DS", "Nintendo3DS"},
    {"Nintendo Switch", "NintendoSwitch"},
}};

} // namespace

// Valid numbers run from 0 to 66; -1 or 67 gives an empty string instead of reading outside the
// table.
QString ConsoleSystemDisplayName(int system)
{
    return system >= 0 && system < int(Rows.size()) ? QString::fromLatin1(Rows[size_t(system)].name) : QString();
}

// An empty result means either system 0 or a number outside the table.
QString ConsoleSystemListStem(int system)
{
    return system >= 0 && system < int(Rows.size()) ? QString::fromLatin1(Rows[size_t(system)].stem) : QString();
}
#endif
