#include "appearance/ColorBoxEx.h"

#include <QPainter>

using namespace ControlPaint;

namespace ColorBoxEx {

bool SelectionIsGradient(const TComboExColors &c, bool customColors)
{
    return customColors && c.SelectionBarCustomColor_Top != c.SelectionBarCustomColor_Bottom;
}

bool DrawsSelectionFrame(const TComboExColors &c, bool customColors)
{
    if (!c.SelectionShowFrame || !customColors)
        return false;
    if (SelectionIsGradient(c, customColors))
        return true;
    return c.SelectionShowFrameColor != clNone && c.SelectionShowFrameColor != c.SelectionBarCustomColor_Top;
}

void StateColors(const TComboExColors &c, bool enabled, bool active, WinColor &frame, WinColor &arrow)
{
    if (!enabled) {
        frame = c.FrameColorDisabled;
        arrow = c.ButtonArrowColorDisabled;
    } else if (active) {
        frame = c.FrameColorFocused;
        arrow = c.ButtonArrowColorHover;
    } else {
        frame = c.FrameColor;
        arrow = c.ButtonArrowColor;
    }
}

QString ItemDisplayText(const QString &text, WinColor color)
{
    if (!text.contains("Custom") || color == clNone)
        return text;
    const QColor rgb = ResolveColor(color);
    return QString("Custom RGB(%1, %2, %3)").arg(rgb.red()).arg(rgb.green()).arg(rgb.blue());
}

void PaintFrameAndButton(QPainter &p, const QComboBox *box, const TComboExColors &c, bool active, int buttonWidth,
                         int arrowShift)
{
    const QPalette &pal = box->palette();
    WinColor frame, arrow;
    StateColors(c, box->isEnabled(), active, frame, arrow);
    const QRect r = box->rect();
    const QColor bk = ResolveColor(c.CustomColorBk, pal);
    p.setBrush(Qt::NoBrush);
    p.setPen(ResolveColor(frame, pal));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const QRect button(r.right() - buttonWidth - 1 + 1, r.top() + 1, buttonWidth, r.height() - 2);
    const QColor hover = ResolveColor(c.ButtonColorHover, pal);
    p.fillRect(button, active && box->isEnabled() && hover.isValid() ? hover : bk);
    const QImage img = ComboArrowImage(c.ButtonArrowNewStyle, c.ButtonArrowShowHD, ResolveColor(arrow, pal));
    p.drawImage(button.left() + (button.width() - img.width()) / 2 + arrowShift,
                button.top() + (button.height() - img.height()) / 2, img);
    // Two rings in the background colour cover the style's sunken border.
    p.setPen(bk);
    QRect inner = r.adjusted(1, 1, -1 - buttonWidth, -1);
    p.drawRect(inner.adjusted(0, 0, -1, -1));
    inner.adjust(1, 1, -1, -1);
    p.drawRect(inner.adjusted(0, 0, -1, -1));
}

bool PaintSelection(QPainter &p, const QRect &r, const TComboExColors &c, bool customColors, const QPalette &pal,
                    int frameRightInset)
{
    if (SelectionIsGradient(c, customColors))
        FillBands(p, r, ButtonGradientBands(r.height(), 64, ResolveColor(c.SelectionBarCustomColor_Top, pal),
                                            ResolveColor(c.SelectionBarCustomColor_Bottom, pal)));
    else
        p.fillRect(r, customColors ? ResolveColor(c.SelectionBarCustomColor_Top, pal) : pal.color(QPalette::Highlight));
    if (!DrawsSelectionFrame(c, customColors))
        return false;
    p.setBrush(Qt::NoBrush);
    p.setPen(ResolveColor(c.SelectionShowFrameColor, pal));
    p.drawRect(r.adjusted(0, 0, -1 - frameRightInset, -1));
    return true;
}

} // namespace ColorBoxEx
