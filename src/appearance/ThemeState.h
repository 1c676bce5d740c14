#pragma once

#include <QColor>
#include <QString>

#include <array>

// Colours are Windows colour values, 0x00BBGGRR; a high byte of 0xFF marks a system colour
// (its low byte is the system colour index), resolved to RGB before any arithmetic.
inline constexpr quint32 ThemeNoColor = 0x1FFFFFFF;      // "no colour" / "keep"
inline constexpr quint32 ThemeWindowColor = 0xFF000005;  // the system window background
inline constexpr quint32 ThemeAlmostBlack = 1;           // black that differs from 0

// Two colours indexed by the Night Mode flag: [0] light, [1] night.
using ThemeColorPair = std::array<quint32, 2>;

inline constexpr ThemeColorPair ThemeFormColor{0xFAFAFA, 0x272727};
inline constexpr ThemeColorPair ThemeTextColor{0x000000, 0xBFDFE0};
inline constexpr ThemeColorPair ThemeTextShadowColor{0x808080, 0x404B4C};
inline constexpr ThemeColorPair ThemeAccentTextColor{0x6E1500, 0xFF9933};
inline constexpr ThemeColorPair ThemeAccentShadowColor{0x6E1500, 0x590000};
// Warnings in running text ("not found"): yellow on dark backgrounds, dark amber on light ones.
inline constexpr ThemeColorPair ThemeWarningTextColor{0x0060B0, 0x00FFFF};
// Link labels: at rest and under the pointer.
inline constexpr ThemeColorPair ThemeLinkColor{0x800000, 0xC0C0C0};
inline constexpr ThemeColorPair ThemeLinkHoverColor{0xFF0000, 0xF0FBFF};
inline constexpr ThemeColorPair MenuThemeColors{0xC5C5C5, 0x585048};

// The colour of a pair for the current mode.
quint32 ThemeColor(const ThemeColorPair &pair);

// The literal colours the night helpers give the program's own controls, whatever profile is loaded.
namespace DarkControlColors {
inline constexpr quint32 Background = 0x323232;
inline constexpr quint32 Text = 0xF0FBFF;
inline constexpr quint32 Frame = 0x808080;
inline constexpr quint32 FrameFocused = 0xC0C0C0;
inline constexpr quint32 FrameDisabled = 0x505050;
inline constexpr quint32 DisabledBackground = 0x272727;
inline constexpr quint32 SelectionTop = 0x3EA2FF;
inline constexpr quint32 SelectionBottom = 0x245EB4;
inline constexpr quint32 SelectionFrame = 0x00B6FF;
inline constexpr quint32 SelectionText = ThemeAlmostBlack;
inline constexpr quint32 Bevel1 = 0x78695B;
inline constexpr quint32 Bevel2 = 0x323232;
}

// Nine colours for coloured runs of text in the message box and the help texts.
using ThemePaletteColors = std::array<quint32, 9>;
inline constexpr std::array<ThemePaletteColors, 2> ThemePaletteSets{{
    {0x0053A6, 0x808080, 0xA65300, 0x800000, 0x008080, 0x600000, 0x323232, 0x000080, 0x000060},
    {0x006EE6, 0xA0A0A0, 0xD68B40, 0xFF9933, 0x009696, 0x99FF33, 0xC8C8C8, 0x5050FA, 0x8B8BD6},
}};
extern ThemePaletteColors ThemePalette;

// Fills ThemePalette for the current mode; returns false (and writes nothing) when slot 0 already
// holds the wanted set.
bool UpdateThemePalette();

// A colour value as plain RGB (0x00BBGGRR): system colours come from the style's standard
// palette, clNone and other out-of-range values keep their low three bytes.
quint32 ThemeColorToRGB(quint32 color);
QColor ThemeColorToQColor(quint32 color);
quint32 QColorToThemeColor(const QColor &color);
inline int ThemeRed(quint32 c) { return int(c & 0xFF); }
inline int ThemeGreen(quint32 c) { return int((c >> 8) & 0xFF); }
inline int ThemeBlue(quint32 c) { return int((c >> 16) & 0xFF); }
inline quint32 ThemeRGB(int r, int g, int b) { return quint32(r) | (quint32(g) << 8) | (quint32(b) << 16); }

// Black (0) or white (0xFFFFFF) text for a background. System colours are resolved first, so a
// light system colour such as the window background gets black text.
quint32 GetContrastTextColor(quint32 color);
// A text colour that reads on the background: the colour itself when it stands out enough
// (contrast ratio 4.5 or more), else the same colour mixed toward white on a dark background or
// toward black on a light one, only as far as needed. Both resolve system colours first.
quint32 ReadableTextColor(quint32 color, quint32 background);

// "RGB(255, 128, 0)" (or "255, 128, 0" without the prefix) and "#FF8000" for a colour; both
// resolve system colours first.
QString ColorToRGBText(quint32 color, bool withPrefix);
QString ColorToHexText(quint32 color);

// Base font size: 16 in the large-screen mode, 9 otherwise.
int GetDefaultFontSize();
QString GetStandardFontName();   // "Segoe UI"
QString GetTitleFontName();      // "Segoe UI Semibold"
QString GetListFontName();       // "Trebuchet MS"

// True for the list views that take the user's games-list selection and header colours (by
// component name, exactly); every other list view takes fixed colours.
bool IsGamesListStyleListView(const QString &componentName);
