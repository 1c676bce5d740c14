/*
 * Checks the colours, font sizes and small layout rules that follow from the two mode flags,
 * NightModeEnabled and UltraHD4KMode. Where a result depends on a flag, a ModeGuard sets both for
 * the length of a scope; other helpers take the mode or the colours as arguments. Colour numbers
 * hold red in the lowest byte, then green, then blue, so 0x0000FF is red. Readable text is judged
 * by a contrast calculation of the test's own and not by fixed colours.
 */
#include "core/Globals.h"
#include "appearance/ThemeHelpers.h"
#include "appearance/ThemeState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {
// Sets the process-wide mode flags for one test and puts them back.
struct ModeGuard {
    // These initialisers run before the constructor's body, so they catch the old flags before the
    // body overwrites them. Moving the saving below the assignments would restore the wrong
    // values.
    quint8 night = NightModeEnabled;
    quint8 ultra = UltraHD4KMode;
    ModeGuard(int n, int u) { NightModeEnabled = quint8(n); UltraHD4KMode = quint8(u); }
    ~ModeGuard() { NightModeEnabled = night; UltraHD4KMode = ultra; }
};
}

TEST(ThemeState, ColourPairsAndPaletteFollowTheMode)
{
    struct Case {
        int night;
        quint32 form, text, accent, menu, palette0, palette8;
    };
    const Case cases[] = {
        {0, 0xFAFAFA, 0x000000, 0x6E1500, 0xC5C5C5, 0x0053A6, 0x000060},
        {1, 0x272727, 0xBFDFE0, 0xFF9933, 0x585048, 0x006EE6, 0x8B8BD6},
    };
    for (const Case &c : cases) {
        ModeGuard g(c.night, 0);
        EXPECT_EQ(ThemeColor(ThemeFormColor), c.form) << "night " << c.night;
        EXPECT_EQ(ThemeColor(ThemeTextColor), c.text) << "night " << c.night;
        EXPECT_EQ(ThemeColor(ThemeAccentTextColor), c.accent) << "night " << c.night;
        EXPECT_EQ(ThemeColor(MenuThemeColors), c.menu) << "night " << c.night;
        // The first result is not checked, because whether anything is written depends on the
        // palette left by earlier updates. Only the second call has a known answer.
        UpdateThemePalette();
        EXPECT_EQ(ThemePalette[0], c.palette0) << "night " << c.night;
        EXPECT_EQ(ThemePalette[8], c.palette8) << "night " << c.night;
        EXPECT_FALSE(UpdateThemePalette()) << "a second update in the same mode writes nothing";
    }
}

TEST(ThemeState, ContrastTextColourResolvesSystemColoursFirst)
{
    struct Case {
        quint32 background, text;
    };
    // The two greys sit on either side of the 0.5 border: 1 - 127/255 is about 0.502 and gives
    // white text, 1 - 128/255 is about 0.498 and gives black.
    const Case cases[] = {
        {0x000000, 0xFFFFFF},
        {0xFFFFFF, 0x000000},
        {0x7F7F7F, 0xFFFFFF},   // factor just above 0.5
        {0x808080, 0x000000},   // factor just below 0.5
        {0x0000FF, 0xFFFFFF},   // pure red is dark enough for white text
        {0x00FFFF, 0x000000},   // yellow
        {ThemeWindowColor, 0x000000},  // the (white) window background is light: black text
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetContrastTextColor(c.background), c.text) << std::hex << c.background;
}

// Relative luminance and contrast as the accessibility guidelines define them, computed here on
// their own so that the test checks the promise (readable text), not the colour the helper picks.
namespace {
// The lowest byte takes the red weight and the highest the blue one; swapping them would give
// wrong ratios. The weights add up to 1, so white gives 1 and black 0.
double TestLuminance(quint32 c)
{
    const auto ch = [](int v) { const double x = v / 255.0; return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4); };
    return 0.2126 * ch(int(c & 0xFF)) + 0.7152 * ch(int((c >> 8) & 0xFF)) + 0.0722 * ch(int((c >> 16) & 0xFF));
}
double TestContrast(quint32 a, quint32 b)
{
    // Putting the lighter colour on top makes the order of the arguments irrelevant. The ratio
    // runs from 1 for equal colours to 1.05 / 0.05 = 21 for black and white.
    const double la = TestLuminance(a), lb = TestLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
}

TEST(ThemeState, ReadableTextColourStandsOutOnItsBackground)
{
    struct Case {
        quint32 color, background;
        bool kept;   // already readable: the colour itself comes back
    };
    // The navy has a luminance of about 0.047, so on white it reaches 1.05 / 0.097, nearly 11, and
    // is kept. On 0x2D2D2D it reaches only about 1.3 and must change. Pure red on 0x202020 is a
    // close miss at about 4.1 against the required 4.5.
    const Case cases[] = {
        {0x993300, 0xFFFFFF, true},    // the settings-file navy on the light page
        {0x993300, 0x2D2D2D, false},   // ... and on the Night Mode page
        {0x993300, 0x323232, false},
        {0x0000FF, 0x202020, false},   // pure red on near black
        {0xF1F1F1, 0x2D2D2D, true},    // the night body text
        {0x00FFFF, 0xFFFFFF, false},   // yellow on white darkens
        {0x000000, 0x000000, false},
    };
    for (const Case &c : cases) {
        const quint32 readable = ReadableTextColor(c.color, c.background);
        EXPECT_GE(TestContrast(readable, c.background), 4.5) << std::hex << c.color << " on " << c.background;
        EXPECT_EQ(readable == c.color, c.kept) << std::hex << c.color << " on " << c.background;
    }
    // The navy stays blue-ish on the dark page: blue remains its strongest channel.
    const quint32 night = ReadableTextColor(0x993300, 0x2D2D2D);
    EXPECT_GT(int((night >> 16) & 0xFF), int(night & 0xFF));
}

TEST(ThemeState, ColourTexts)
{
    // The low byte 0xFF is printed first, as red 255, then 0x80 as 128 and 0 for blue. The flag
    // only adds the "RGB( )" around the numbers.
    EXPECT_EQ(ColorToRGBText(0x0080FF, true), "RGB(255, 128, 0)");
    EXPECT_EQ(ColorToRGBText(0x0080FF, false), "255, 128, 0");
    EXPECT_EQ(ColorToHexText(0x0080FF), "#FF8000");
    // Channels below 0x10 must keep their leading zero, or the text would have fewer than six
    // digits.
    EXPECT_EQ(ColorToHexText(0x0A0B0C), "#0C0B0A");
    EXPECT_EQ(ColorToHexText(ThemeWindowColor), ColorToHexText(ThemeColorToRGB(ThemeWindowColor)))
        << "system colours are resolved in the hexadecimal text too";
}

// Each guard has its own block, so the first has restored the flags before the second saves them.
// Night Mode is on in both, which leaves the screen flag as the only difference.
TEST(ThemeState, DefaultFontSizeFollowsLargeScreenMode)
{
    { ModeGuard g(1, 0); EXPECT_EQ(GetDefaultFontSize(), 9); }
    { ModeGuard g(1, 1); EXPECT_EQ(GetDefaultFontSize(), 16); }
}

TEST(ThemeState, GamesListStyleNamesMatchExactly)
{
    // The name with a "2" added shows that a matching beginning is not enough.
    EXPECT_TRUE(IsGamesListStyleListView("MissingIconsList"));
    EXPECT_TRUE(IsGamesListStyleListView("GamesListView"));
    EXPECT_FALSE(IsGamesListStyleListView("MissingIconsList2"));
    EXPECT_FALSE(IsGamesListStyleListView("OtherList"));
}

TEST(ThemeHelpers, PanelThemeColours)
{
    // Four different values, so that a kept colour can be told from a default or from a
    // neighbour's colour.
    const PanelThemeColors present{0x111111, 0x222222, 0x333333, 0x444444};
    // In the four inputs -1 asks for the mode's default and ThemeNoColor keeps the present colour.
    // The 64-bit type lets -1 stand apart from every 32-bit colour.
    struct Case {
        const char *what;
        int night;
        bool solid;
        qint64 c1, c2, frame, inner;
        PanelThemeColors expected;
    };
    // A solid panel uses the gradient's second default as its colour 1: 1 at night and 0xF1F1F1 in
    // light mode. Its colour 2 stays at 0x222222 even when 0x999999 is passed.
    const Case cases[] = {
        {"night defaults", 1, false, -1, -1, -1, -1, {0x590000, 1, 0xFF9933, 0xFF0000}},
        {"light defaults", 0, false, -1, -1, -1, -1, {0xFFFFFF, 0xF1F1F1, 0xC0C0C0, 0x78695B}},
        {"none keeps", 1, false, ThemeNoColor, ThemeNoColor, ThemeNoColor, ThemeNoColor, present},
        {"solid keeps colour 2", 1, true, -1, 0x999999, -1, -1, {1, 0x222222, 0xFF9933, 0xFF0000}},
        {"light solid", 0, true, -1, -1, 0x123456, ThemeNoColor, {0xF1F1F1, 0x222222, 0x123456, 0x444444}},
    };
    for (const Case &c : cases) {
        ModeGuard g(c.night, 0);
        const PanelThemeColors r = ResolvePanelThemeColors(present, c.solid, c.c1, c.c2, c.frame, c.inner, false);
        EXPECT_EQ(r.color1, c.expected.color1) << c.what;
        EXPECT_EQ(r.color2, c.expected.color2) << c.what;
        EXPECT_EQ(r.colorFrame, c.expected.colorFrame) << c.what;
        EXPECT_EQ(r.colorInnerFrame, c.expected.colorInnerFrame) << c.what;
    }
    ModeGuard g(0, 0);
    EXPECT_EQ(ResolvePanelThemeColors(present, false, -1, -1, -1, -1, true).color1, 0x590000u)
        << "ForceNight takes the night defaults in light mode";
}

TEST(ThemeHelpers, TopBarsHeadersAndSmallRules)
{
    EXPECT_FALSE(TopBarStatusColor1(3, true).has_value()) << "kind 3 changes only colour 2";
    EXPECT_EQ(*TopBarStatusColor1(1, true), 0x000059u);
    EXPECT_EQ(*TopBarStatusColor1(-1, false), 0xFAF0E5u);
    EXPECT_EQ(TopBarStatusColor2(true, true), 0x272727u);
    EXPECT_EQ(TopBarStatusColor2(false, false), 0xFFFFFFu);
    EXPECT_EQ(TopBarArcadeSystemColor1(5, true), 0x6C7356u);
    EXPECT_EQ(TopBarArcadeSystemColor1(4, true), 0x590000u) << "no tint of its own";
    EXPECT_EQ(DialogHeaderTitleColors(2)->font, 0x3EA2FFu);
    EXPECT_FALSE(DialogHeaderTitleColors(3).has_value());
    EXPECT_EQ(SelectionStatusColors(2), SelectionStatusColors(0));
    EXPECT_EQ(SelectionStatusColors(1).border, 0x000080u);
    // The border lies between 25 and 26: heights on the two sides become 16 and 30.
    EXPECT_EQ(NormalizedComboItemHeight(25), 16);
    EXPECT_EQ(NormalizedComboItemHeight(26), 30);
    // From here on large-screen mode is set, so the button sizes below are those for that mode.
    ModeGuard g(1, 1);
    EXPECT_EQ(GaugeBarButtonSize(true, 45), 30);
    EXPECT_EQ(GaugeBarButtonSize(true, 30), 17);
    EXPECT_EQ(GaugeBarButtonSize(false, 10), 30);
}
