/*
 * Two overrides change how check box and radio button marks look, and whatever they don't handle
 * goes on to the wrapped style. One answers larger mark sizes while UltraHD4KMode is set; the
 * other paints the mark itself when the option's palette has a dark window colour. The painting
 * takes its size from the option's rectangle, not from the metrics, so neither override depends on
 * the other. Mode and palette are looked at on each call.
 */
#include "appearance/ProgramStyle.h"

#include "core/Globals.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>

#include <algorithm>

namespace {

// Moves each channel the given share of the way: 0 gives from, 1 gives to, and grey 40 towards
// grey 240 at 0.5 gives grey 140. Alpha is not carried over, so the result is opaque.
QColor Blend(const QColor &from, const QColor &to, double share)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * share),
                            float(from.greenF() + (to.greenF() - from.greenF()) * share),
                            float(from.blueF() + (to.blueF() - from.blueF()) * share));
}

bool DarkWindow(const QPalette &palette) { return palette.color(QPalette::Window).lightness() < 128; }

// A check box or radio button mark on a dark window: the frame half-way from the window colour to
// the text colour (nearer the window when disabled, nearer the text under the pointer), the fill of
// the control, and the tick, the dash of a partial check, or the dot in the text colour.
void DrawDarkMark(bool radio, const QStyleOption *option, QPainter *painter)
{
    const QPalette &pal = option->palette;
    const bool enabled = option->state & QStyle::State_Enabled;
    const QColor window = pal.color(QPalette::Window);
    const QColor text = pal.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    double share = enabled ? 0.5 : 0.3;
    if (enabled && (option->state & (QStyle::State_MouseOver | QStyle::State_HasFocus)))
        share = 0.7;
    const QColor frame = Blend(window, pal.color(QPalette::WindowText), share);
    QColor fill = pal.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Base);
    if (option->state & QStyle::State_Sunken)
        fill = Blend(fill, text, 0.2);

    // The mark is a square centred in the rectangle: 22 by 30 gives a side of 22, moved 4 pixels
    // down. A side of 2 or less returns before save(), so no restore() is owed.
    const int side = std::min(option->rect.width(), option->rect.height());
    if (side <= 2)
        return;
    const QRectF box(option->rect.x() + (option->rect.width() - side) / 2, option->rect.y() + (option->rect.height() - side) / 2,
                     side, side);
    // Half a pixel inwards puts the 1-pixel pen on pixel centres and keeps the outline inside the
    // box.
    const QRectF outline = box.adjusted(0.5, 0.5, -0.5, -0.5);
    painter->save();
    // Only the circle needs smoothing; the square's straight edges stay sharp without it.
    painter->setRenderHint(QPainter::Antialiasing, radio);
    painter->setPen(QPen(frame, 1));
    painter->setBrush(fill);
    if (radio)
        painter->drawEllipse(outline);
    else
        painter->drawRect(outline);
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (radio) {
        if (option->state & QStyle::State_On) {
            const double r = side * 0.24;
            painter->setPen(Qt::NoPen);
            painter->setBrush(text);
            painter->drawEllipse(box.center(), r, r);
        }
    } else if (option->state & QStyle::State_NoChange) {
        painter->fillRect(QRectF(box.left() + side * 0.25, box.center().y() - side * 0.08, side * 0.5, side * 0.16), text);
    } else if (option->state & QStyle::State_On) {
        QPainterPath tick;
        tick.moveTo(box.left() + side * 0.22, box.top() + side * 0.52);
        tick.lineTo(box.left() + side * 0.42, box.top() + side * 0.72);
        tick.lineTo(box.left() + side * 0.78, box.top() + side * 0.28);
        // The width grows with the mark but not below 1.5: a side of 22 gives about 2.4, a side of
        // 13 gives 1.5.
        painter->setPen(QPen(text, std::max(1.5, side / 9.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(tick);
    }
    painter->restore();
}

}   // namespace

int ProgramStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    if (UltraHD4KMode) {
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight: return 22;
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight: return 23;
        default: break;
        }
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const
{
    // The null tests come first because DarkWindow reads the option.
    if ((element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton) && option && painter
        && DarkWindow(option->palette)) {
        DrawDarkMark(element == PE_IndicatorRadioButton, option, painter);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}
