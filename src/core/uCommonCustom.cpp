/*
 * Answers questions about systems and media kinds from constant tables compiled into the program.
 * A system number is both a row of SystemTable and a bit in each SystemSet, so a lookup is a
 * bounds check followed by an index or a bit test, and the text and set lookups answer a number
 * out of range with an empty text or false. ConsoleSystemsListOrder derives a display order from
 * the names in the table. GetMediaTypeName alone reaches beyond the tables: it reports an
 * unsupported index to the user through ReportUserMessage.
 */
#include "core/uCommonCustom.h"

#include "core/UserMessages.h"

#include <algorithm>

// A row's position is its system number, and the sets below are written in those numbers: a row
// inserted in the middle would shift every later system out of its sets, so a new one goes at the
// end with ConsoleSystemCount raised. Row 0 has an icon but no games list file, so
// SystemGamesListFile(0) is empty, just as for a number out of range.
const std::array<SystemInfo, ConsoleSystemCount + 1> SystemTable{{
    {"All Systems", "00_AllSystems.ico", ""},
    {"Super Nintendo", "01_SuperNintendo.ico", "SuperNintendo.txt"},
    {"Game Boy Advance", "02_GameBoyAdvance.ico", "GameBoyAdvance.txt"},
    {"Nintendo 8-bit", "03_Nintendo8bit.ico", "Nintendo8bit.txt"},
    {"Genesis", "04_Genesis.ico", "Genesis.txt"},
    {"Atari 2600", "05_Atari2600.ico", "Atari2600.txt"},
    {"Intellivision", "06_Intellivision.ico", "Intellivision.txt"},
    {"Master System", "07_MasterSystem.ico", "MasterSystem.txt"},
    {"Odyssey2", "08_Odyssey2.ico", "Odyssey2.txt"},
    {"Game Gear", "09_GameGear.ico", "GameGear.txt"},
    {"ColecoVision", "10_ColecoVision.ico", "ColecoVision.txt"},
    {"GP32", "11_GP32.ico", "GP32.txt"},
    {"PC Engine", "12_PCEngine.ico", "PCEngine.txt"},
    {"Atari Lynx", "13_AtariLynx.ico", "AtariLynx.txt"},
    {"Atari 5200 SuperSystem", "14_Atari5200.ico", "Atari5200.txt"},
    {"Atari Jaguar", "15_AtariJaguar.ico", "AtariJaguar.txt"},
    {"Sega 32X", "16_Sega32X.ico", "Sega32X.txt"},
    {"Neo-Geo Pocket", "17_NeoGeoPocket.ico", "NeoGeoPocket.txt"},
    {"Nintendo 64", "18_Nintendo64.ico", "Nintendo64.txt"},
    {"Sega CD", "19_SegaCD.ico", "SegaCD.txt"},
    {"Game Boy", "20_GameBoy.ico", "GameBoy.txt"},
    {"PlayStation", "21_PlayStation.ico", "PlayStation.txt"},
    {"GameCube", "22_GameCube.ico", "GameCube.txt"},
    {"Atari 7800", "23_Atari7800.ico", "Atari7800.txt"},
    {"Dreamcast", "24_Dreamcast.ico", "Dreamcast.txt"},
    {"Watara Supervision", "25_WataraSupervision.ico", "Supervision.txt"},
    {"WonderSwan", "26_WonderSwan.ico", "WonderSwan.txt"},
    {"PlayStation 2", "27_PlayStation2.ico", "PlayStation2.txt"},
    {"Nintendo Wii", "28_NintendoWii.ico", "NintendoWii.txt"},
    {"Nintendo DS", "29_NintendoDS.ico", "NintendoDS.txt"},
    {"PC Engine CD", "30_PCEngineCD.ico", "PCEngineCD.txt"},
    {"Game Boy Color", "31_GameBoyColor.ico", "GameBoyColor.txt"},
    {"Super Game Boy", "32_SuperGameBoy.ico", "SuperGameBoy.txt"},
    {"Sega Saturn", "33_SegaSaturn.ico", "SegaSaturn.txt"},
    {"3DO", "34_3DO.ico", "3DO.txt"},
    {"Amiga CD32", "35_AmigaCD32.ico", "AmigaCD32.txt"},
    {"Virtual Boy", "36_VirtualBoy.ico", "VirtualBoy.txt"},
    {"PC-FX", "37_PC-FX.ico", "PC-FX.txt"},
    {"Famicom Disk System", "38_FamicomDiskSystem.ico", "FamicomDiskSystem.txt"},
    {"Commodore 64", "39_Commodore64.ico", "Commodore64.txt"},
    {"MSX", "40_MSX.ico", "MSX.txt"},
    {"MSX 2", "41_MSX2.ico", "MSX2.txt"},
    {"MSX 2+", "42_MSX2+.ico", "MSX2+.txt"},
    {"MSX Turbo-R", "43_MSXTurboR.ico", "MSXTurboR.txt"},
    {"Amiga", "44_Amiga.ico", "Amiga.txt"},
    {"Atari ST", "45_AtariST.ico", "AtariST.txt"},
    {"ZX Spectrum", "46_ZXSpectrum.ico", "ZXSpectrum.txt"},
    {"Sega SC-3000", "47_SegaSC3000.ico", "SegaSC3000.txt"},
    {"Atari 400/800/XL", "48_Atari400-800-XL.ico", "Atari400-800-XL.txt"},
    {"Commodore VIC-20", "49_CommodoreVIC20.ico", "CommodoreVIC20.txt"},
    {"Arcadia 2001", "50_Arcadia2001.ico", "Arcadia2001.txt"},
    {"Tiger game.com", "51_TigerGame.com.ico", "TigerGame.com.txt"},
    {"Apple II", "52_AppleII.ico", "AppleII.txt"},
    {"Apple IIGS", "53_AppleIIGS.ico", "AppleIIGS.txt"},
    {"WonderSwan Color", "54_WonderSwanColor.ico", "WonderSwanColor.txt"},
    {"Neo-Geo Pocket Color", "55_NeoGeoPocketColor.ico", "NeoGeoPocketColor.txt"},
    {"Commodore 128", "56_Commodore128.ico", "Commodore128.txt"},
    {"Neo-Geo CD", "57_NeoGeoCD.ico", "NeoGeoCD.txt"},
    {"Atari Jaguar CD", "58_AtariJaguarCD.ico", "AtariJagiarCD.txt"},
    {"Amstrad CPC", "59_AmstradCPC.ico", "AmstradCPC.txt"},
    {"PSP", "60_PSP.ico", "PSP.txt"},
    {"Philips CD-i", "61_PhilipsCDi.ico", "PhilipsCDi.txt"},
    {"Sega SF-7000", "62_SegaSF7000.ico", "SegaSF7000.txt"},
    {"Nintendo Satellaview", "63_Satellaview.ico", "Satellaview.txt"},
    {"Nintendo Wii U", "64_NintendoWiiU.ico", "NintendoWiiU.txt"},
    {"Nintendo 3DS", "65_Nintendo3DS.ico", "Nintendo3DS.txt"},
    {"Nintendo Switch", "66_NintendoSwitch.ico", "NintendoSwitch.txt"},
}};

// Rows follow the values of MediaKindValue: MediaCartridge, 1, picks "Cartridge" and "cart". The
// blank row 0 lets a kind serve as the index without subtracting one.
const std::array<MediaKindInfo, MediaKindCount + 1> MediaKindTable{{
    {"", "", ""},
    {"Cartridge", "media_Cartridge.ico", "cart"},
    {"Disc Image", "media_Disc.ico", "disc"},
    {"Floppy Disk", "media_FloppyDisk.ico", "flop"},
    {"Cassette Tape", "media_CassetteTape.ico", "cass"},
    {"Hard Disk Drive", "media_HardDisk.ico", "hard"},
    {"Video Game Music", "media_VideoGameMusic.ico", "quick"},
}};

namespace {

// A fixed set of system numbers 0..66 as bits.
struct SystemSet {
    // A quint64 ends at bit 63, so systems 64 to 66 continue in a second field from bit 0. Its
    // eight bits have room up to system 71; a longer table needs a wider field.
    quint64 low = 0;    // 0..63
    quint8 high = 0;    // 64..66
    // Each pair is an inclusive range, so a single system is written twice, as in {20, 20}. For
    // kCartridge the last pair, {65, 66}, sets bits 1 and 2 of high, which makes it 6.
    constexpr SystemSet(std::initializer_list<std::pair<int, int>> ranges)
    {
        for (const auto &[from, to] : ranges)
            for (int s = from; s <= to; ++s) {
                // The 1 is widened before the shift: as a plain int it could not reach bits 32 to
                // 63.
                if (s < 64)
                    low |= quint64(1) << s;
                else
                    high |= quint8(1u << (s - 64));
            }
    }
    constexpr bool Has(int s) const
    {
        // Must come before the shifts: ConsoleSystemNone (255) would otherwise shift high by 191,
        // which is undefined in C++, as is a shift by a negative number.
        if (s < 0 || s > ConsoleSystemCount)
            return false;
        return s < 64 ? ((low >> s) & 1) != 0 : ((high >> (s - 64)) & 1) != 0;
    }
};

// The five media sets are independent and may overlap: system 39 (Commodore 64) is in the
// cartridge, floppy, cassette and hard disk sets but not in the disc image one.
constexpr SystemSet kCartridge{{1, 18}, {20, 20}, {23, 23}, {25, 26}, {29, 29}, {31, 32}, {36, 36}, {38, 43},
                               {45, 51}, {54, 56}, {59, 59}, {63, 63}, {65, 66}};
constexpr SystemSet kDiscImage{{15, 16}, {19, 19}, {21, 22}, {24, 24}, {27, 28}, {30, 30}, {33, 35}, {37, 37},
                               {44, 44}, {57, 58}, {60, 61}, {64, 64}};
constexpr SystemSet kFloppyDisk{{38, 49}, {52, 53}, {56, 56}, {59, 59}, {62, 62}};
constexpr SystemSet kCassetteTape{{5, 5}, {39, 43}, {46, 49}, {52, 52}, {56, 56}, {59, 59}};
constexpr SystemSet kHardDisk{{39, 45}, {52, 53}, {56, 56}};
// The console, computer and handheld sets together cover 1 to 66. System 5 (Atari 2600) is also a
// computer and 66 (Nintendo Switch) also a handheld, so the order in which GetSystemKindName asks
// decides their text.
constexpr SystemSet kConsole{{1, 1}, {3, 8}, {10, 10}, {12, 12}, {14, 16}, {18, 19}, {21, 24}, {27, 28}, {30, 30},
                             {32, 38}, {50, 50}, {57, 58}, {61, 61}, {63, 64}, {66, 66}};
constexpr SystemSet kComputer{{5, 5}, {39, 49}, {52, 53}, {56, 56}, {59, 59}, {62, 62}};
constexpr SystemSet kHandheld{{2, 2}, {9, 9}, {11, 11}, {13, 13}, {17, 17}, {20, 20}, {25, 26}, {29, 29}, {31, 31},
                              {51, 51}, {54, 55}, {60, 60}, {65, 66}};
// Commodore 64, VIC-20 and 128: one emulator family, one usage document, one flip-list format.
constexpr SystemSet kCommodore{{39, 39}, {49, 49}, {56, 56}};

// Entries 1 to 5 match the media kinds, so MediaDiscImage (2) is "ISO", while "DISC" sits at 0,
// which is no media kind. Settings are stored under these texts: renaming or reordering them would
// leave existing settings unfound.
constexpr std::array<std::string_view, 6> kMediaTypeNames{"DISC", "ROM", "ISO", "FLOPPY", "CASSETTE", "HARDDISK"};

QString TableText(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

}  // namespace

// Row 0, "All Systems", fails here, though the three text lookups below accept it.
bool IsConsoleSystemNumber(int system) { return system >= 1 && system <= ConsoleSystemCount; }

QString SystemDisplayName(int system)
{
    return system >= 0 && system <= ConsoleSystemCount ? TableText(SystemTable[system].DisplayName) : QString();
}

QString SystemIconFile(int system)
{
    return system >= 0 && system <= ConsoleSystemCount ? TableText(SystemTable[system].IconFile) : QString();
}

QString SystemGamesListFile(int system)
{
    return system >= 0 && system <= ConsoleSystemCount ? TableText(SystemTable[system].GamesListFile) : QString();
}

// Row 0 takes part, so "all systems" gives 0, and a caller must not take 0 for a failure. An empty
// name matches no row.
int SystemFromDisplayName(const QString &name)
{
    for (int s = 0; s <= ConsoleSystemCount; ++s)
        if (name.compare(TableText(SystemTable[s].DisplayName), Qt::CaseInsensitive) == 0)
            return s;
    return -1;
}

bool IsMediaKind(int kind) { return kind >= 1 && kind <= MediaKindCount; }
QString MediaKindCaption(int kind) { return IsMediaKind(kind) ? TableText(MediaKindTable[kind].Caption) : QString(); }
QString MediaKindShortId(int kind) { return IsMediaKind(kind) ? TableText(MediaKindTable[kind].ShortId) : QString(); }

// The comparison is exact, so "Cart" gives -1. The search starts at 1, or an empty id would match
// the blank row 0.
int MediaKindFromShortId(const QString &id)
{
    for (int k = 1; k <= MediaKindCount; ++k)
        if (id == TableText(MediaKindTable[k].ShortId))
            return k;
    return -1;
}

// A negative index fails quietly, while one of 6 or more also shows the warning box; in both cases
// the caller's old name is erased. On success the suffix goes on before the blank: index 3 with
// parameterIndex 2 and leadingBlank gives " FLOPPY2".
bool GetMediaTypeName(int index, int parameterIndex, bool leadingBlank, QString &name)
{
    if (index < 0 || index >= int(kMediaTypeNames.size())) {
        name.clear();
        // A kind without a settings name (the music of kind 6, a damaged list line): the user
        // learns why the game's settings are not found.
        if (index >= int(kMediaTypeNames.size())) {
            // Mode is not named, so the box keeps the default MessageModeClose with its single
            // button. The result carries no choice and is dropped.
            UserMessage message{.Caption = QStringLiteral("Get Media Type Name"), .Title = QStringLiteral("Warning"),
                                .IconKind = MessageIconWarning};
            message.Add(MediaTypeNameWarning(index));
            ReportUserMessage(message);
        }
        return false;
    }
    name = TableText(kMediaTypeNames[index]);
    if (parameterIndex == 2)
        name += QLatin1Char('2');
    if (leadingBlank)
        name.prepend(QLatin1Char(' '));
    return true;
}

QString MediaTypeNameWarning(int index)
{
    return QStringLiteral("    It seems that the index is higher than uMain.GetMediaTypeName() function supports.\r\n"
                          "Please contact the author. Media Index: ")
        + QString::number(index);
}

bool SystemHasCartridge(int system) { return kCartridge.Has(system); }
bool SystemHasDiscImage(int system) { return kDiscImage.Has(system); }
bool SystemHasFloppyDisk(int system) { return kFloppyDisk.Has(system); }
bool SystemHasCassetteTape(int system) { return kCassetteTape.Has(system); }
bool SystemHasHardDiskDrive(int system) { return kHardDisk.Has(system); }
bool IsConsoleSystem(int system) { return kConsole.Has(system); }
bool IsComputerSystem(int system) { return kComputer.Has(system); }
bool IsHandheldSystem(int system) { return kHandheld.Has(system); }
bool IsCommodoreSystem(int system) { return kCommodore.Has(system); }

// Video game music (6) has no set, so it gives false for every system, as does a number that is no
// media kind.
bool SystemTakesMediaKind(int system, int mediaKind)
{
    switch (mediaKind) {
    case MediaCartridge: return SystemHasCartridge(system);
    case MediaDiscImage: return SystemHasDiscImage(system);
    case MediaFloppyDisk: return SystemHasFloppyDisk(system);
    case MediaCassetteTape: return SystemHasCassetteTape(system);
    case MediaHardDisk: return SystemHasHardDiskDrive(system);
    default: return false;
    }
}

// Without the arcade flag, text stays untouched for 0 and for numbers outside 1..66, so a caller
// reusing one string must clear it first or it keeps the previous system's kind.
void GetSystemKindName(int system, bool arcade, QString &text)
{
    if (arcade)
        text = QStringLiteral("Arcade");
    else if (IsConsoleSystem(system))
        text = QStringLiteral("Console");
    else if (IsComputerSystem(system))
        text = QStringLiteral("Computer");
    else if (IsHandheldSystem(system))
        text = QStringLiteral("Handheld");
}

// Only the first count entries are valid. When the list starts at 1, count is 66 and the unused
// last entry stays 0, which is also the number of "All Systems", so a loop over the whole array
// would show a stray row.
std::array<int, ConsoleSystemCount + 1> ConsoleSystemsListOrder(int firstSystem, int &count)
{
    std::array<int, ConsoleSystemCount + 1> order{};
    // Any positive start counts as 1, so a start of 5 still lists all 66 systems.
    firstSystem = firstSystem <= 0 ? 0 : 1;
    count = ConsoleSystemCount + 1 - firstSystem;
    for (int i = 0; i < count; ++i)
        order[i] = firstSystem + i;
    std::stable_sort(order.begin(), order.begin() + count, [](int a, int b) {
        return SystemDisplayName(a).compare(SystemDisplayName(b), Qt::CaseInsensitive) < 0;
    });
    // Exchanges two systems wherever they stand at that moment, so each call builds on the ones
    // before. Names must equal the table's exactly: after a rename in SystemTable the pair is no
    // longer found and nothing moves.
    auto swapByName = [&](const char *a, const char *b) {
        const auto pa = std::find_if(order.begin(), order.begin() + count,
                                     [&](int s) { return SystemTable[s].DisplayName == a; });
        const auto pb = std::find_if(order.begin(), order.begin() + count,
                                     [&](int s) { return SystemTable[s].DisplayName == b; });
        if (pa != order.begin() + count && pb != order.begin() + count)
            std::iter_swap(pa, pb);
    };
    swapByName("Commodore 128", "Commodore 64");
    swapByName("Game Boy Color", "Game Boy Advance");
    swapByName("Atari 400/800/XL", "Atari 2600");
    // These two calls depend on their order. Sorting gives 3DS, 64, 8-bit, DS; the first exchange
    // makes that 8-bit, 64, 3DS, DS and the second 8-bit, 64, DS, 3DS. The other way round they
    // would end as DS, 64, 3DS, 8-bit.
    swapByName("Nintendo 3DS", "Nintendo 8-bit");
    swapByName("Nintendo 3DS", "Nintendo DS");
    // Digits sort before letters, so "3DO" stands first and "All Systems" second, and no exchange
    // above touches either. Another system sorting before "All Systems" would make this swap the
    // wrong pair.
    if (firstSystem == 0 && count > 1)
        std::swap(order[0], order[1]);
    return order;
}
