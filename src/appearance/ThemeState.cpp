#include "appearance/ThemeState.h"

#include "app/Globals.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

ThemePaletteColors ThemePalette = ThemePaletteSets[1];

quint32 ThemeColor(const ThemeColorPair &pair)
{
    return pair[NightModeEnabled ? 1 : 0];
}

bool UpdateThemePalette()
{
    const ThemePaletteColors &wanted = ThemePaletteSets[NightModeEnabled ? 1 : 0];
    if (ThemePalette[0] == wanted[0])
        return false;
    ThemePalette = wanted;
    return true;
}

namespace {

// The platform palette role that stands for each system colour index.
struct SystemColorRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};
constexpr std::array<SystemColorRole, 31> SystemColorRoles{{
    {QPalette::Active, QPalette::Mid},              // 0 scroll bar
    {QPalette::Active, QPalette::Dark},             // 1 desktop
    {QPalette::Active, QPalette::Highlight},        // 2 active caption
    {QPalette::Inactive, QPalette::Mid},            // 3 inactive caption
    {QPalette::Active, QPalette::Window},           // 4 menu
    {QPalette::Active, QPalette::Base},             // 5 window
    {QPalette::Active, QPalette::Shadow},           // 6 window frame
    {QPalette::Active, QPalette::WindowText},       // 7 menu text
    {QPalette::Active, QPalette::Text},             // 8 window text
    {QPalette::Active, QPalette::HighlightedText},  // 9 caption text
    {QPalette::Active, QPalette::Window},           // 10 active border
    {QPalette::Inactive, QPalette::Window},         // 11 inactive border
    {QPalette::Active, QPalette::Dark},             // 12 application work space
    {QPalette::Active, QPalette::Highlight},        // 13 highlight
    {QPalette::Active, QPalette::HighlightedText},  // 14 highlight text
    {QPalette::Active, QPalette::Button},           // 15 button face
    {QPalette::Active, QPalette::Dark},             // 16 button shadow
    {QPalette::Disabled, QPalette::Text},           // 17 grey text
    {QPalette::Active, QPalette::ButtonText},       // 18 button text
    {QPalette::Inactive, QPalette::WindowText},     // 19 inactive caption text
    {QPalette::Active, QPalette::Light},            // 20 button highlight
    {QPalette::Active, QPalette::Shadow},           // 21 3D dark shadow
    {QPalette::Active, QPalette::Midlight},         // 22 3D light
    {QPalette::Active, QPalette::ToolTipText},      // 23 info text
    {QPalette::Active, QPalette::ToolTipBase},      // 24 info background
    {QPalette::Active, QPalette::Window},           // 25 (unused)
    {QPalette::Active, QPalette::Link},             // 26 hot light
    {QPalette::Active, QPalette::Highlight},        // 27 gradient active caption
    {QPalette::Inactive, QPalette::Mid},            // 28 gradient inactive caption
    {QPalette::Active, QPalette::Highlight},        // 29 menu highlight
    {QPalette::Active, QPalette::Window},           // 30 menu bar
}};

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
    if ((color & 0xFF000000u) == 0xFF000000u) {
        const quint32 index = color & 0xFFu;
        const SystemColorRole r = index < SystemColorRoles.size() ? SystemColorRoles[index]
                                                                   : SystemColorRoles[5];
        return QColorToThemeColor(SystemPalette().color(r.group, r.role));
    }
    return color & 0x00FFFFFFu;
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
    const double luminance = 0.299 * ThemeRed(c) + 0.587 * ThemeGreen(c) + 0.114 * ThemeBlue(c);
    return 1.0 - luminance / 255.0 >= 0.5 ? 0xFFFFFF : 0;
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
