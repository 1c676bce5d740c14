#include "core/ColorHelpers.h"

#include <array>

namespace {
struct SystemColorRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The Windows system colour indexes 0..30 and the palette role that plays the same part.
constexpr std::array<SystemColorRole, 31> kSystemColorRoles = {{
    {QPalette::Active, QPalette::Mid},               // 0 scroll bar
    {QPalette::Active, QPalette::Window},            // 1 desktop
    {QPalette::Active, QPalette::Highlight},         // 2 active caption
    {QPalette::Inactive, QPalette::Window},          // 3 inactive caption
    {QPalette::Active, QPalette::Window},            // 4 menu
    {QPalette::Active, QPalette::Base},              // 5 window
    {QPalette::Active, QPalette::Shadow},            // 6 window frame
    {QPalette::Active, QPalette::WindowText},        // 7 menu text
    {QPalette::Active, QPalette::Text},              // 8 window text
    {QPalette::Active, QPalette::HighlightedText},   // 9 caption text
    {QPalette::Active, QPalette::Mid},               // 10 active border
    {QPalette::Inactive, QPalette::Mid},             // 11 inactive border
    {QPalette::Active, QPalette::Dark},              // 12 application workspace
    {QPalette::Active, QPalette::Highlight},         // 13 highlight
    {QPalette::Active, QPalette::HighlightedText},   // 14 highlighted text
    {QPalette::Active, QPalette::Button},            // 15 button face
    {QPalette::Active, QPalette::Dark},              // 16 button shadow
    {QPalette::Disabled, QPalette::Text},            // 17 grey text
    {QPalette::Active, QPalette::ButtonText},        // 18 button text
    {QPalette::Inactive, QPalette::WindowText},      // 19 inactive caption text
    {QPalette::Active, QPalette::Light},             // 20 button highlight
    {QPalette::Active, QPalette::Shadow},            // 21 3D dark shadow
    {QPalette::Active, QPalette::Midlight},          // 22 3D light
    {QPalette::Active, QPalette::ToolTipText},       // 23 info text
    {QPalette::Active, QPalette::ToolTipBase},       // 24 info background
    {QPalette::Active, QPalette::Window},            // 25 (unused)
    {QPalette::Active, QPalette::Link},              // 26 hot light
    {QPalette::Active, QPalette::Highlight},         // 27 gradient active caption
    {QPalette::Inactive, QPalette::Window},          // 28 gradient inactive caption
    {QPalette::Active, QPalette::Highlight},         // 29 menu highlight
    {QPalette::Active, QPalette::Window},            // 30 menu bar
}};

QColor FromBgr(quint32 v)
{
    return QColor(int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF));
}
}

QColor TColorToQColor(qint64 value, const QPalette &palette)
{
    const auto v = quint32(value);
    if (qint32(v) == clNone || qint32(v) == clDefault)
        return QColor();
    if ((v & 0xFF000000u) == 0xFF000000u) {
        const quint32 index = v & 0xFFu;
        if (index >= kSystemColorRoles.size())
            return QColor();
        const SystemColorRole &r = kSystemColorRoles[index];
        QColor c = palette.color(r.group, r.role);
        c.setAlpha(255);
        return c;
    }
    return FromBgr(v & 0x00FFFFFFu);
}

qint32 QColorToTColor(const QColor &color)
{
    if (!color.isValid())
        return clNone;
    const QColor rgb = color.toRgb();
    return qint32(quint32(rgb.red()) | quint32(rgb.green()) << 8 | quint32(rgb.blue()) << 16);
}

qint32 ColorToRGB(qint64 value, const QPalette &palette)
{
    const auto v = quint32(value);
    if ((v & 0xFF000000u) != 0xFF000000u)
        return qint32(v);
    const QColor c = TColorToQColor(value, palette);
    return c.isValid() ? QColorToTColor(c) : 0;
}
