/*
 * Lays a flat two-pixel border over a normal QLineEdit and colours it by state. Enter, leave and
 * focus events keep hover_ and focused_ up to date while the custom border is on, and
 * CurrentFrameColor turns them and the enabled state into the colour paintEvent uses. Background
 * and text colours take another path: ApplyColors writes them into the widget's palette, from
 * which both Qt and the border painting read them.
 */
#include "appearance/TEditEx.h"

#include <QEvent>
#include <QPainter>

using namespace ControlPaint;

TEditEx::TEditEx(QWidget *parent) : QLineEdit(parent)
{
    setAttribute(Qt::WA_Hover);
}

// The colour is kept in any case, but a repaint is needed just while the custom border is showing
// it.
void TEditEx::SetColorFrame(WinColor c)
{
    if (c == colorFrame_)
        return;
    colorFrame_ = c;
    if (useCustomBorder_)
        update();
}

void TEditEx::SetColorFrameFocused(WinColor c)
{
    if (c == colorFrameFocused_)
        return;
    colorFrameFocused_ = c;
    if (useCustomBorder_)
        update();
}

void TEditEx::SetColorDisabled(WinColor c) { colorDisabled_ = c; }

void TEditEx::SetColorFrameDisabled(WinColor c)
{
    if (c == colorFrameDisabled_)
        return;
    colorFrameDisabled_ = c;
    if (useCustomBorder_)
        update();
}

void TEditEx::SetUseCustomBorder(bool on)
{
    if (on == useCustomBorder_)
        return;
    useCustomBorder_ = on;
    hover_ = false;
    // Focus events are not recorded while the border is off, so the present focus has to be read
    // here; hover waits for the next enter event.
    focused_ = on && hasFocus();
    // The flat frame takes the place of the style's border: one pixel of frame, one of background.
    setFrame(!on);
    // Two pixels on each side keep the text clear of the two rings that paintEvent draws over the
    // edit.
    setTextMargins(on ? QMargins(2, 2, 2, 2) : QMargins());
    update();
}

void TEditEx::SetColor(WinColor c)
{
    color_ = c;
    ApplyColors();
}

void TEditEx::SetFontColor(WinColor c)
{
    fontColor_ = c;
    ApplyColors();
}

void TEditEx::ApplyColors()
{
    QPalette pal = palette();
    const QColor base = ResolveColor(color_, pal);
    const QColor text = ResolveColor(fontColor_, pal);
    if (base.isValid())
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            pal.setColor(g, QPalette::Base, base);
    // The disabled group keeps its own text colour, so a disabled edit can still look different;
    // the background above goes to all three groups.
    if (text.isValid()) {
        pal.setColor(QPalette::Active, QPalette::Text, text);
        pal.setColor(QPalette::Inactive, QPalette::Text, text);
    }
    setPalette(pal);
}

QColor TEditEx::CurrentFrameColor() const
{
    // Disabled wins over hover and focus, whose flags may still be set.
    if (!isEnabled())
        return ResolveColor(colorFrameDisabled_, palette());
    return ResolveColor(hover_ || focused_ ? colorFrameFocused_ : colorFrame_, palette());
}

void TEditEx::paintEvent(QPaintEvent *e)
{
    // The base class paints first because its background would otherwise cover the border.
    QLineEdit::paintEvent(e);
    if (!useCustomBorder_)
        return;
    QPainter p(this);
    const int w = width(), h = height();
    const QColor background = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Base);
    const QColor frame = CurrentFrameColor();
    p.setBrush(Qt::NoBrush);
    p.setPen(background);
    // An outline drawn with a one-pixel pen reaches one pixel past the given size, hence the -3
    // and -1: at a width of 100 the inner ring spans columns 1 to 98 and the outer one 0 to 99.
    p.drawRect(1, 1, w - 3, h - 3);
    p.setPen(frame);
    p.drawRect(0, 0, w - 1, h - 1);
    // The corner pixels of both rings are redrawn slightly darker than their ring, which softens
    // the corners.
    const QColor innerCorner = DarkenPercent(background, 8), outerCorner = DarkenPercent(frame, 8);
    p.setPen(innerCorner);
    p.drawPoints(QPolygon({QPoint(1, 1), QPoint(1, h - 2), QPoint(w - 2, 1), QPoint(w - 2, h - 2)}));
    p.setPen(outerCorner);
    p.drawPoints(QPolygon({QPoint(0, 0), QPoint(0, h - 1), QPoint(w - 1, 0), QPoint(w - 1, h - 1)}));
}

void TEditEx::enterEvent(QEnterEvent *e)
{
    QLineEdit::enterEvent(e);
    if (useCustomBorder_ && !hover_) {
        hover_ = true;
        update();
    }
}

void TEditEx::leaveEvent(QEvent *e)
{
    QLineEdit::leaveEvent(e);
    if (useCustomBorder_ && hover_) {
        hover_ = false;
        // Unlike the other state changes, this one paints immediately instead of waiting for the
        // event loop.
        repaint();
    }
}

void TEditEx::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    if (useCustomBorder_ && !focused_) {
        focused_ = true;
        update();
    }
}

void TEditEx::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    if (useCustomBorder_ && focused_) {
        focused_ = false;
        update();
    }
}

void TEditEx::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::EnabledChange)
        update();
    QLineEdit::changeEvent(e);
}

#include "moc_TEditEx.cpp"
