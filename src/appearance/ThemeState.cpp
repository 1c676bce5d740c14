/*
 * Turns theme colours into the values that windows and texts use, and holds the font and list-view
 * choices that go with them. The mode is read from the global NightModeEnabled at each call, so a
 * colour pair follows a mode switch at once, while ThemePalette is a copy that changes only when
 * UpdateThemePalette runs. Code that takes a theme colour apart sends it through ThemeColorToRGB
 * first, because a system colour's low bytes are an index, not red, green and blue.
 */
#include "appearance/ThemeState.h"

#include "core/ColorHelpers.h"
#include "core/Globals.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

#include <algorithm>
#include <cmath>

ThemePaletteColors ThemePalette = ThemePaletteSets[1];

quint32 ThemeColor(const ThemeColorPair &pair)
{
    return pair[NightModeEnabled ? 1 : 0];
}

bool UpdateThemePalette()
{
    const ThemePaletteColors &wanted = ThemePaletteSets[NightModeEnabled ? 1 : 0];
    // Slot 0 alone tells the two sets apart (0x0053A6 light, 0x006EE6 night), so their first
    // colours must stay different. The palette starts out as the night set, so a first call in
    // night mode returns false.
    if (ThemePalette[0] == wanted[0])
        return false;
    ThemePalette = wanted;
    return true;
}

namespace {

QPalette SystemPalette()
{
    // The style's own palette, not the application's: the program recolours its windows, but a
    // system colour means what the desktop would show.
    if (QStyle *style = QApplication::style())
        return style->standardPalette();
    return QPalette();
}

}  // namespace

quint32 ThemeColorToRGB(quint32 color)
{
    return quint32(ColorToRGB(color, SystemPalette())) & 0x00FFFFFFu;
}

QColor ThemeColorToQColor(quint32 color)
{
    const quint32 c = ThemeColorToRGB(color);
    return QColor(ThemeRed(c), ThemeGreen(c), ThemeBlue(c));
}

quint32 QColorToThemeColor(const QColor &color)
{
    return ThemeRGB(color.red(), color.green(), color.blue());
}

quint32 GetContrastTextColor(quint32 color)
{
    // Only true black counts as "0 or below" once system colours are resolved.
    const quint32 c = ThemeColorToRGB(color);
    if (c == 0)
        return 0xFFFFFF;
    if (c == 0xFFFFFF)
        return 0;
    // Weighted brightness from 0 to 255, with the switch at the middle: grey 0x7F7F7F gives 1 -
    // 127/255 = 0.502 and gets white text, grey 0x808080 gives 0.498 and gets black.
    const double luminance = 0.299 * ThemeRed(c) + 0.587 * ThemeGreen(c) + 0.114 * ThemeBlue(c);
    return 1.0 - luminance / 255.0 >= 0.5 ? 0xFFFFFF : 0;
}

namespace {
double RelativeLuminanceOf(quint32 c)
{
    const auto channel = [](int v) {
        const double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(ThemeRed(c)) + 0.7152 * channel(ThemeGreen(c)) + 0.0722 * channel(ThemeBlue(c));
}

double ContrastRatioOf(quint32 a, quint32 b)
{
    const double la = RelativeLuminanceOf(a), lb = RelativeLuminanceOf(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
}

quint32 ReadableTextColor(quint32 color, quint32 background)
{
    constexpr double wanted = 4.5;
    const quint32 c = ThemeColorToRGB(color);
    const quint32 bg = ThemeColorToRGB(background);
    if (ContrastRatioOf(c, bg) >= wanted)
        return c;
    // At the 0.18 border white reaches 1.05 / 0.23 = 4.57 and black 0.23 / 0.05 = 4.6, so the
    // chosen extreme meets the wanted ratio. Step 20 is that extreme itself; the steps before it
    // keep part of the original hue.
    const int target = RelativeLuminanceOf(bg) < 0.18 ? 255 : 0;
    const auto mix = [&](int v, int step) { return v + (target - v) * step / 20; };
    for (int step = 1; step <= 20; ++step) {
        const quint32 m = ThemeRGB(mix(ThemeRed(c), step), mix(ThemeGreen(c), step), mix(ThemeBlue(c), step));
        if (ContrastRatioOf(m, bg) >= wanted)
            return m;
    }
    return target ? 0xFFFFFF : 0;
}

QString ColorToRGBText(quint32 color, bool withPrefix)
{
    const quint32 c = ThemeColorToRGB(color);
    const QString text = QStringLiteral("%1, %2, %3").arg(ThemeRed(c)).arg(ThemeGreen(c)).arg(ThemeBlue(c));
    return withPrefix ? QStringLiteral("RGB(") + text + QLatin1Char(')') : text;
}

QString ColorToHexText(quint32 color)
{
    const quint32 c = ThemeColorToRGB(color);
    // Red is written first although it is the lowest byte: 0x0080FF becomes "#FF8000". The width
    // of 2 keeps leading zeros.
    return QStringLiteral("#%1%2%3")
        .arg(ThemeRed(c), 2, 16, QLatin1Char('0'))
        .arg(ThemeGreen(c), 2, 16, QLatin1Char('0'))
        .arg(ThemeBlue(c), 2, 16, QLatin1Char('0'))
        .toUpper();
}

int GetDefaultFontSize()
{
    return UltraHD4KMode ? 16 : 9;
}

QString GetStandardFontName()
{
    return QStringLiteral("Segoe UI");
}

QString GetTitleFontName()
{
    return QStringLiteral("Segoe UI Semibold");
}

QString GetListFontName()
{
    return QStringLiteral("Trebuchet MS");
}

bool IsGamesListStyleListView(const QString &componentName)
{
    static const QStringList names{
        QStringLiteral("GamesListView"), QStringLiteral("MachinesListSidePanel"),
        QStringLiteral("GamesFont"), QStringLiteral("ELV_ThumbnailPreview"),
        QStringLiteral("NightModeGamesListView"), QStringLiteral("GamesListDeleteMulti"),
        QStringLiteral("ScanMissAudioFilesListView"), QStringLiteral("MissingImagesList"),
        QStringLiteral("NotUsedImagesList"), QStringLiteral("DeleteClonesList"),
        QStringLiteral("MissingIconsList")};
    return names.contains(componentName);
}
