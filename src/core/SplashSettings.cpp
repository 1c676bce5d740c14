/*
 * Loads and saves the splash screen's settings as one ini section, and picks the values that
 * depend on splash size, progress bar scheme or progress count. Tables pair each ini key with a
 * pointer to a SplashSettings member, and the reader and the writer loop over the same tables.
 * Reading starts from a default-constructed SplashSettings, which is also where the reset
 * functions get their values. The size helpers return references into the caller's object, so
 * resetting a position writes through them.
 */
#include "core/SplashSettings.h"

#include "core/IniFile.h"

#include <cmath>

namespace {

const QString Section = QStringLiteral("Splash");

// One table drives reading and writing, so the two can never disagree on a key.
struct ColorKey {
    const char *key;
    // A pointer to member, not to an object: s.*k.field reaches this colour in whichever
    // SplashSettings the loop works on.
    quint32 SplashSettings::*field;
};
// A colour left out of this table would keep its default on reading and vanish from the file at
// the next save, as the writer starts from an empty ini.
constexpr ColorKey ColorKeys[] = {
    {"TitleTextColor", &SplashSettings::TitleTextColor},
    {"MessageTextColor", &SplashSettings::MessageTextColor},
    {"TimerTextColor", &SplashSettings::TimerTextColor},
    {"SoftwareTextColor", &SplashSettings::SoftwareTextColor},
    {"VersionInfoTextColor", &SplashSettings::VersionInfoTextColor},
    {"TextShadowColorAll", &SplashSettings::TextShadowColorAll},
    {"TitleShadowColor", &SplashSettings::TitleShadowColor},
    {"MessageShadowColor", &SplashSettings::MessageShadowColor},
    {"TimerShadowColor", &SplashSettings::TimerShadowColor},
    {"SoftwareShadowColor", &SplashSettings::SoftwareShadowColor},
    {"VersionInfoShadowColor", &SplashSettings::VersionInfoShadowColor},
    {"ProgressBarCustomBackTop", &SplashSettings::ProgressBarCustomBackTop},
    {"ProgressBarCustomBackDown", &SplashSettings::ProgressBarCustomBackDown},
    {"ProgressBarCustomBackBorder", &SplashSettings::ProgressBarCustomBackBorder},
    {"ProgressBarCustomBarTop", &SplashSettings::ProgressBarCustomBarTop},
    {"ProgressBarCustomBarDown", &SplashSettings::ProgressBarCustomBarDown},
};
// With the values the settings panel's gauges and scheme list give them.
constexpr int LargestPosition4K = 3000;
// The two numbers are the lowest and highest value accepted. The scheme's upper bound is the last
// one BuiltInSchemes has colours for; 0 stands for the custom colours.
constexpr IntegerKey<SplashSettings> SplashIntKeys[] = {
    {"TextShadowDistance", &SplashSettings::TextShadowDistance, 1, 3},
    {"TextShadowDistance_4K", &SplashSettings::TextShadowDistance_4K, 1, 3},
    {"VersionInfoPositionX", &SplashSettings::VersionInfoPositionX, 4, 920},
    {"VersionInfoPositionY", &SplashSettings::VersionInfoPositionY, 0, 582},
    {"VersionInfoPositionX_4K", &SplashSettings::VersionInfoPositionX_4K, 4, LargestPosition4K},
    {"VersionInfoPositionY_4K", &SplashSettings::VersionInfoPositionY_4K, 0, LargestPosition4K},
    {"VersionInfoPositionX_4Kx2", &SplashSettings::VersionInfoPositionX_4Kx2, 4, LargestPosition4K},
    {"VersionInfoPositionY_4Kx2", &SplashSettings::VersionInfoPositionY_4Kx2, 0, LargestPosition4K},
    {"ProgressBarColorScheme", &SplashSettings::ProgressBarColorScheme, 0, ProgressSchemeCount - 1},
};
struct FlagKey {
    const char *key;
    bool SplashSettings::*field;
};
constexpr FlagKey FlagKeys[] = {
    {"EnableAlternateLogoFile", &SplashSettings::EnableAlternateLogoFile},
    {"EnableTextsAlternateLayout", &SplashSettings::EnableTextsAlternateLayout},
    {"ShowTextShadows", &SplashSettings::ShowTextShadows},
    {"TextShadow_OneColor", &SplashSettings::TextShadow_OneColor},
    {"UltraSize_4Kx2", &SplashSettings::UltraSize_4Kx2},
};

// Built-in progress bar schemes 1..12.
constexpr ProgressBarColors BuiltInSchemes[ProgressSchemeCount - 1] = {
    {0xC8E6F5, 0xFFFFFF, 0x4A6E8C, 0x5AB4E6, 0x1E6EB4},   // Desert
    {0xD2F0D2, 0xFFFFFF, 0x2E7D32, 0x6ED26E, 0x1E8C1E},   // Grass
    {0xEEEEEE, 0xFFFFFF, 0x7A7A7A, 0xD0D0D0, 0x909090},   // Silver
    {0xF8E8D0, 0xFFFFFF, 0x8C5A28, 0xF0B464, 0xC87828},   // Sky
    {0xE6D2F5, 0xFFFFFF, 0x6E3C96, 0xB48CF0, 0x7846C8},   // Rose
    {0xC8F0FF, 0xFFFFFF, 0x0A6EA0, 0x50DCFF, 0x00A0F0},   // Sun
    {0x103010, 0x001800, 0x00A000, 0x40FF40, 0x00A000},   // Hackers
    {0x403830, 0x201810, 0x807060, 0xC09060, 0x805020},   // Night
    {0x301040, 0x180820, 0x602080, 0xA040C0, 0x601880},   // Velvet
    {0xD8D8D8, 0xA8A8A8, 0x505050, 0xB0B0B0, 0x606060},   // Metal
    {0xF0D0F0, 0xFFFFFF, 0x802880, 0xE080E0, 0xA030A0},   // Violet
    {0x103020, 0x001008, 0x00C080, 0x40FFB0, 0x00B070},   // Toxic
};

}   // namespace

// Each member still holds its default when its key is read, and that value is handed to the reader
// along with the key. Every reader gets the same outOfRange list, so one list covers colours,
// integers and flags.
SplashSettings ReadSplashSettings(const QString &fileName, QStringList *outOfRange)
{
    SplashSettings s;
    const IniFile ini(fileName);
    for (const auto &k : ColorKeys)
        s.*k.field = quint32(ReadColorInRange(ini, Section, QLatin1String(k.key), qint32(s.*k.field), outOfRange));
    ReadIntegerKeys(ini, Section, SplashIntKeys, s, outOfRange);
    for (const auto &k : FlagKeys)
        s.*k.field = ReadFlagInRange(ini, Section, QLatin1String(k.key), s.*k.field, outOfRange);
    return s;
}

bool WriteSplashSettings(const QString &fileName, const SplashSettings &s)
{
    // Checked before anything is built, so a read-only file is not touched. The caller gets the
    // same false as from a failed UpdateFile.
    if (IniFile::IsReadOnly(fileName))
        return false;
    IniFile ini;   // written anew: the file holds exactly these keys
    ini.SetFileName(fileName);
    for (const auto &k : FlagKeys)
        ini.WriteInteger(Section, QLatin1String(k.key), s.*k.field ? 1 : 0);
    for (const auto &k : ColorKeys)
        ini.WriteInteger(Section, QLatin1String(k.key), qint64(s.*k.field));
    WriteIntegerKeys(ini, Section, SplashIntKeys, s);
    return ini.UpdateFile();
}

// The reference points into s, so one helper serves for reading and assigning, and the result must
// not outlive s. A size that is neither of the 4K ones gets the normal field.
int &VersionPositionX(SplashSettings &s, SplashSize size)
{
    return size == SplashSize4Kx2 ? s.VersionInfoPositionX_4Kx2 : size == SplashSize4K ? s.VersionInfoPositionX_4K : s.VersionInfoPositionX;
}

int &VersionPositionY(SplashSettings &s, SplashSize size)
{
    return size == SplashSize4Kx2 ? s.VersionInfoPositionY_4Kx2 : size == SplashSize4K ? s.VersionInfoPositionY_4K : s.VersionInfoPositionY;
}

// Unlike the positions, the distance is shared by both 4K sizes: setting it for SplashSize4K
// changes it for SplashSize4Kx2 as well.
int &ShadowDistance(SplashSettings &s, SplashSize size)
{
    return size == SplashSizeNormal ? s.TextShadowDistance : s.TextShadowDistance_4K;
}

// Only the X and Y of the given size go back to their defaults; the positions of the other sizes
// stay.
void ResetVersionPosition(SplashSettings &s, SplashSize size)
{
    const SplashSettings defaults;
    // The position helpers take a non-const reference, so they cannot be called on the const
    // defaults; the copy is only read.
    SplashSettings copy = defaults;
    VersionPositionX(s, size) = VersionPositionX(copy, size);
    VersionPositionY(s, size) = VersionPositionY(copy, size);
}

// Shadow colours, flags and progress bar colours keep their values.
void ResetTextColors(SplashSettings &s)
{
    const SplashSettings d;
    s.TitleTextColor = d.TitleTextColor;
    s.MessageTextColor = d.MessageTextColor;
    s.TimerTextColor = d.TimerTextColor;
    s.SoftwareTextColor = d.SoftwareTextColor;
    s.VersionInfoTextColor = d.VersionInfoTextColor;
}

// Schemes count from 1 and the table from 0: scheme 1 takes entry 0, scheme 12 entry 11. Scheme 0,
// and any number outside the table, gives the custom colours of the settings passed in.
ProgressBarColors ProgressSchemeColors(int scheme, const SplashSettings &custom)
{
    if (scheme >= 1 && scheme < ProgressSchemeCount)
        return BuiltInSchemes[scheme - 1];
    return {custom.ProgressBarCustomBackTop, custom.ProgressBarCustomBackDown, custom.ProgressBarCustomBackBorder,
            custom.ProgressBarCustomBarTop, custom.ProgressBarCustomBarDown};
}

// Gives the percentage to show for done out of total, never less than current, so the display does
// not run backwards when a count does.
std::optional<int> StatusProgressForCount(int current, qint64 done, qint64 total)
{
    // A total of 0 would divide by zero below. For 0 and 1 the caller gets no percentage at all,
    // which is not the same as 0 percent.
    if (total == 0 || total == 1)
        return std::nullopt;
    // Exact rounding of done * 100 / total, a half going to the even neighbour.
    const qint64 scaled = done * 100;
    qint64 percent = scaled / total;
    // Doubling the rest compares it with half of total without fractions, which also works for an
    // odd total. 2 of 3: 200 / 3 is 66 rest 2, and 4 > 3 makes it 67. 1 of 8: 12 rest 4 is an
    // exact half and 12 is even, so it stays; 3 of 8: 37 rest 4 is a half too, but 37 is odd, so
    // it becomes 38.
    const qint64 twiceRest = (scaled % total) * 2;
    if (twiceRest > total || (twiceRest == total && percent % 2 != 0))
        ++percent;
    // With current at 40, 3 of 8 (38) still returns 40.
    return int(qMax<qint64>(percent, current));
}
