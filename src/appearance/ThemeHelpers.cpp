/*
 * Picks colours and a few sizes for light and night mode, and puts colours into widget palettes.
 * The lookups return values and change nothing; some take the mode as an argument, others also
 * read NightModeEnabled or UltraHD4KMode. The two functions at the end do change the widget:
 * ApplyNightModeToStandardControl lets SetWidgetColors set the basic colours and then adds the
 * selection and disabled ones.
 */
#include "appearance/ThemeHelpers.h"

#include "appearance/ThemeState.h"
#include "core/Globals.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QWidget>

#include <array>

namespace {

// -1 takes the default, ThemeNoColor keeps, anything else is the colour.
quint32 Pick(qint64 wanted, quint32 modeDefault, quint32 present)
{
    // Tested on the 64-bit value: once cast to quint32, -1 would be 0xFFFFFFFF and could not be
    // told from a colour argument with that value.
    if (wanted == -1)
        return modeDefault;
    if (quint32(wanted) == ThemeNoColor)
        return present;
    return quint32(wanted);
}

}  // namespace

PanelThemeColors ResolvePanelThemeColors(const PanelThemeColors &current, bool solid, qint64 color1,
                                         qint64 color2, qint64 colorFrame, qint64 colorInnerFrame,
                                         bool forceNight)
{
    // forceNight can switch the night colours on, but false does not switch them off while
    // NightModeEnabled is set.
    const bool night = forceNight || NightModeEnabled;
    // Starting from the present colours matters for a solid panel: its color2 stays as it was and
    // the color2 argument is ignored.
    PanelThemeColors out = current;
    out.colorFrame = Pick(colorFrame, night ? 0xFF9933 : 0xC0C0C0, current.colorFrame);
    out.colorInnerFrame = Pick(colorInnerFrame, night ? 0xFF0000 : 0x78695B, current.colorInnerFrame);
    if (solid) {
        out.color1 = Pick(color1, night ? ThemeAlmostBlack : 0xF1F1F1, current.color1);
    } else {
        out.color1 = Pick(color1, night ? 0x590000 : 0xFFFFFF, current.color1);
        out.color2 = Pick(color2, night ? ThemeAlmostBlack : 0xF1F1F1, current.color2);
    }
    return out;
}

std::optional<quint32> TopBarStatusColor1(int kind, bool night)
{
    static constexpr std::array<quint32, 4> nightTints{0x590000, 0x005900, 0x000059, 0x4C4C4C};
    static constexpr std::array<quint32, 4> lightTints{0xFAF0E5, 0xF0FAE5, 0xE5F0FA, 0xEEEEEE};
    // Keeps the index kind + 1 within the four entries: -1 takes the first, and 2 takes the last,
    // 0x4C4C4C at night or 0xEEEEEE by day.
    if (kind < -1 || kind > 2)
        return std::nullopt;
    return (night ? nightTints : lightTints)[size_t(kind + 1)];
}

quint32 TopBarStatusColor2(bool darkBottom, bool night)
{
    if (night)
        return darkBottom ? ThemeFormColor[1] : ThemeAlmostBlack;
    return darkBottom ? 0xF1F1F1 : 0xFFFFFF;
}

quint32 TopBarArcadeSystemColor1(int arcadeSystem, bool night)
{
    struct Tint {
        int system;
        quint32 night;
        quint32 light;
    };
    static constexpr std::array<Tint, 6> tints{{{1, 0x907964, 0xF0CAA6},
                                                {2, 0x847B73, 0xDCCDC0},
                                                {3, 0x738484, 0xC0DCDC},
                                                {5, 0x6C7356, 0xB4BF8F},
                                                {7, 0x738473, 0xC0DCC0},
                                                {8, 0x737B84, 0xC0CDDC}}};
    // The numbers have gaps, so the table is searched rather than indexed; 4 and 6, for instance,
    // fall through to the line below.
    for (const Tint &t : tints)
        if (t.system == arcadeSystem)
            return night ? t.night : t.light;
    // Kind -1 is within the accepted range, so the optional holds a value: 0x590000 at night,
    // 0xFAF0E5 by day.
    return *TopBarStatusColor1(-1, night);
}

// Kinds -1 and 2 share their colours here, unlike in TopBarStatusColor1. For an unknown kind the
// caller gets no colours and must decide itself.
std::optional<ShadowTextColors> DialogHeaderTitleColors(int kind)
{
    switch (kind) {
    case -1:
    case 2:
        return ShadowTextColors{0x3EA2FF, 0x000080};
    case 0:
        return ShadowTextColors{0x99FF33, 0x800000};
    case 1:
        return ShadowTextColors{0x5050FA, 0x000080};
    default:
        return std::nullopt;
    }
}

SelectionBarColors SelectionStatusColors(int status)
{
    // Any status other than 1 gets the second set of colours; the inactive colours and the text do
    // not depend on it.
    const bool missing = status == 1;
    SelectionBarColors c;
    c.color = c.gradientTop = missing ? 0x080878 : 0x780808;
    c.gradientBottom = missing ? 0x08084E : 0x4E0808;
    c.border = missing ? 0x000080 : 0x800000;
    c.text = 0xF0FBFF;
    c.inactiveColor = c.inactiveGradientTop = 0x444444;
    c.inactiveGradientBottom = 0x4B4B4B;
    c.inactiveBorder = 0x505050;
    c.inactiveText = 0xC0C0C0;
    return c;
}

int NormalizedComboItemHeight(int itemHeight)
{
    // 25 gives 16 and 26 gives 30. Both results map to themselves, so normalizing twice changes
    // nothing.
    return itemHeight >= 26 ? 30 : 16;
}

int GaugeBarButtonSize(bool dark, int barHeight)
{
    // The bar's height counts only when dark and UltraHD4KMode are both set: 31 gives 30, while 30
    // gives 17.
    if (dark)
        return UltraHD4KMode && barHeight > 30 ? 30 : 17;
    return UltraHD4KMode ? 30 : 12;
}

CloseLabelColors CloseLabelNormalColors(bool dark)
{
    if (dark || NightModeEnabled)
        return {0x000059, 0x005A82};
    return {0x000080, 0x2670AC};
}

CloseLabelColors CloseLabelHoverColors(bool dark)
{
    if (dark || NightModeEnabled)
        return {0x000080, 0x005A82};
    return {0x0000FF, 0x2670AC};
}

void SetWidgetColors(QWidget *widget, quint32 background, quint32 text)
{
    if (!widget)
        return;
    QPalette pal = widget->palette();
    const QColor bg = ThemeColorToQColor(background);
    const QColor fg = ThemeColorToQColor(text);
    // Compare before assigning, so an unchanged widget is not repainted.
    if (pal.color(QPalette::Window) == bg && pal.color(QPalette::Base) == bg
        && pal.color(QPalette::WindowText) == fg && pal.color(QPalette::Text) == fg)
        return;
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        pal.setColor(role, bg);
    // A disabled control's text half-way to the background, so that it reads as disabled: the
    // enabled colour in every group would draw a disabled button like an enabled one.
    const QColor dimmed((fg.red() + bg.red()) / 2, (fg.green() + bg.green()) / 2, (fg.blue() + bg.blue()) / 2);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        // Setting a role without naming a group writes every group, so the disabled colour has to
        // come after it. With a text channel of 200 on a background of 40, the disabled one is
        // 120.
        pal.setColor(role, fg);
        pal.setColor(QPalette::Disabled, role, dimmed);
    }
    widget->setPalette(pal);
    // Without this a plain child widget would not paint its Window colour.
    widget->setAutoFillBackground(true);
}

void ApplyNightModeToStandardControl(QWidget *widget, bool dark)
{
    if (!widget)
        return;
    if (!dark) {
        widget->setPalette(QApplication::style()->standardPalette());
        return;
    }
    SetWidgetColors(widget, DarkControlColors::Background, DarkControlColors::Text);
    // Read again after SetWidgetColors, so that the changes below add to its palette. The disabled
    // Base and Text set here replace the background and the half-way text colour it chose.
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Highlight, ThemeColorToQColor(DarkControlColors::SelectionBottom));
    pal.setColor(QPalette::HighlightedText, ThemeColorToQColor(DarkControlColors::Text));
    pal.setColor(QPalette::Disabled, QPalette::Base,
                 ThemeColorToQColor(DarkControlColors::DisabledBackground));
    pal.setColor(QPalette::Disabled, QPalette::Text, ThemeColorToQColor(DarkControlColors::FrameDisabled));
    widget->setPalette(pal);
}
