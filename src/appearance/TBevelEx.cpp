/*
 * Paints a line or frame shape from two colours that the style picks. The setters store a value
 * and ask for a repaint when it differs. paintEvent works everything out afresh and resolves the
 * colours against the current palette, which is why a palette change also asks for a repaint.
 */
#include "appearance/TBevelEx.h"

#include <QEvent>
#include <QPainter>

using namespace ControlPaint;

TBevelEx::TBevelEx(QWidget *parent) : QWidget(parent)
{
    resize(50, 50);
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void TBevelEx::SetShape(TBevelShapeEx s)
{
    if (s != shape_) {
        shape_ = s;
        update();
    }
}

void TBevelEx::SetStyle(TBevelStyleEx s)
{
    if (s != style_) {
        style_ = s;
        update();
    }
}

void TBevelEx::SetCustomColor1(WinColor c)
{
    if (c != custom1_) {
        custom1_ = c;
        update();
    }
}

void TBevelEx::SetCustomColor2(WinColor c)
{
    if (c != custom2_) {
        custom2_ = c;
        update();
    }
}

void TBevelEx::paintEvent(QPaintEvent *)
{
    const QPalette &pal = palette();
    WinColor a = clBtnShadow, b = clBtnHighlight;
    // Lowered puts the shadow colour on the left and top of a box and the highlight on the right
    // and bottom; the swap turns that round.
    if (style_ == bsRaised)
        std::swap(a, b);
    else if (style_ == bsCustomColors) {
        a = custom1_;
        b = custom2_;
    }
    const QColor ca = ResolveColor(a, pal), cb = ResolveColor(b, pal);
    const int w = width(), h = height();
    QPainter p(this);
    // Lines end before their end point, so a line from (x, y0) to (x, y1) covers y0 .. y1-1.
    auto hline = [&](int x0, int x1, int y, const QColor &c) {
        // A colour that resolves to an invalid QColor leaves its lines out, and an empty span
        // draws nothing.
        if (c.isValid() && x1 > x0)
            p.fillRect(QRect(x0, y, x1 - x0, 1), c);
    };
    auto vline = [&](int x, int y0, int y1, const QColor &c) {
        if (c.isValid() && y1 > y0)
            p.fillRect(QRect(x, y0, 1, y1 - y0), c);
    };
    // An etched rectangle: up the left and along the top in one colour, down the right and back
    // along the bottom in the other.
    auto etched = [&](int l, int t, int r, int bm, const QColor &c1, const QColor &c2) {
        // Each corner belongs to one line, so no pixel is painted twice. With l = t = 0 and r = bm
        // = 9, the left line covers y 1 to 9, the top x 0 to 8, the right y 0 to 8 and the bottom
        // x 1 to 9.
        vline(l, t + 1, bm + 1, c1);
        hline(l, r, t, c1);
        vline(r, t, bm, c2);
        hline(l + 1, r + 1, bm, c2);
    };
    switch (shape_) {
    case bsBox: etched(0, 0, w - 1, h - 1, ca, cb); break;
    case bsFrame:
        // The second frame sits one pixel up and left of this one and is drawn over it, so ca wins
        // where the two cross.
        etched(1, 1, w - 1, h - 1, cb, cb);
        etched(0, 0, w - 2, h - 2, ca, ca);
        break;
    case bsTopLine: hline(0, w, 0, ca); hline(0, w, 1, cb); break;
    case bsBottomLine: hline(0, w, h - 2, ca); hline(0, w, h - 1, cb); break;
    case bsLeftLine: vline(0, 0, h, ca); vline(1, 0, h, cb); break;
    case bsRightLine: vline(w - 2, 0, h, ca); vline(w - 1, 0, h, cb); break;
    case bsSpacer: break;
    case bsDualFrame:
        p.setBrush(Qt::NoBrush);
        if (cb.isValid()) {
            // drawRect with this pen covers one pixel more than the width and height it is given.
            // From x = 1, w - 3 ends at column w - 2, so this rectangle nests inside the outer
            // one, which ends at w - 1.
            p.setPen(cb);
            p.drawRect(1, 1, w - 3, h - 3);
        }
        if (ca.isValid()) {
            p.setPen(ca);
            p.drawRect(0, 0, w - 1, h - 1);
        }
        break;
    }
}

void TBevelEx::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(e);
}

#include "moc_TBevelEx.cpp"
