/*
 * Draws the panel as one picture for the client area and a border ring around it. Setters store a
 * value and ask for a repaint; those that affect the border's thickness also reset the contents
 * margins, from which paintEvent learns where the client area lies. PaintClient lays the style
 * over a background by the opacity and puts the frame lines on top. ParentBackground supplies that
 * background for a translucent panel, with grabbing_ keeping the panel itself out.
 */
#include "appearance/TPanelEx.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionToolBar>

#include <algorithm>
#include <array>
#include <vector>
#include <cmath>

using namespace ControlPaint;

namespace {
int Ch(const QColor &c, int i) { return i == 0 ? c.red() : i == 1 ? c.green() : c.blue(); }
QColor Make(const int ch[3]) { return QColor(ch[0] & 0xFF, ch[1] & 0xFF, ch[2] & 0xFF); }
}

TPanelEx::TPanelEx(QWidget *parent) : TMouseNotifyingWidget(parent)
{
    UpdateMargins();
}

// Colours are resolved at each paint against the current palette, so a palette change needs only a
// repaint.
QColor TPanelEx::C(int i) const { return ResolveColor(color_[i], palette()); }

void TPanelEx::SetStyle(TvgStyle s) { style_ = s; update(); }
void TPanelEx::SetColor1(WinColor c) { color_[0] = c; update(); }
void TPanelEx::SetColor2(WinColor c) { color_[1] = c; update(); }
void TPanelEx::SetColor3(WinColor c) { color_[2] = c; update(); }
void TPanelEx::SetColor4(WinColor c) { color_[3] = c; update(); }
void TPanelEx::SetSteps(int steps) { steps_ = std::clamp(steps, 0, 255); update(); }
void TPanelEx::SetDualGradTopPercent(int percent) { dualTop_ = std::clamp(percent, 5, 50); update(); }
void TPanelEx::SetCenter(bool on) { center_ = on; update(); }
void TPanelEx::SetOpacity(int opacity) { opacity_ = std::clamp(opacity, 0, 255); update(); }
void TPanelEx::SetFrames(int frames) { frames_ = frames & 15; update(); }
void TPanelEx::SetEnableInnerFrame(bool on) { enableInnerFrame_ = on; update(); }
void TPanelEx::SetColorFrame(WinColor c) { colorFrame_ = c; update(); }
void TPanelEx::SetColorInnerFrame(WinColor c) { colorInnerFrame_ = c; update(); }

void TPanelEx::SetEnableCustomBorder(TCustomBorder b)
{
    if (b == customBorder_)
        return;
    customBorder_ = b;
    UpdateMargins();
}

void TPanelEx::SetBorderStyle(TBorderStyle b)
{
    if (b == borderStyle_)
        return;
    borderStyle_ = b;
    UpdateMargins();
}

void TPanelEx::SetBevelWidth(int w)
{
    w = std::max(w, 0);
    if (w == bevelWidth_)
        return;
    bevelWidth_ = w;
    UpdateMargins();
}

int TPanelEx::BorderThickness() const
{
    // The 2 must match the edges that paintEvent draws for bsSingle. Example: bevelWidth_ 3 with
    // ecbDouble and bsSingle gives 2 * 3 + 2 = 8.
    int k = customBorder_ == ecbSingle ? bevelWidth_ : customBorder_ == ecbDouble ? 2 * bevelWidth_ : 0;
    return k + (borderStyle_ == bsSingle ? 2 : 0);
}

void TPanelEx::UpdateMargins()
{
    const int t = BorderThickness();
    // The margins keep a layout's children off the ring, and paintEvent reads them back through
    // contentsRect().
    setContentsMargins(t, t, t, t);
    update();
}

QImage TPanelEx::VistaImage(int w, int h, const QColor &c1, const QColor &c2, const QColor &c3,
                            const QColor &c4, bool center)
{
    QImage img(std::max(w, 0), std::max(h, 0), QImage::Format_RGB32);
    if (w <= 0 || h <= 0)
        return img;
    const int half = h / 2;
    // The ramp of the lower half is anchored at cm, which is c1 moved 7/2 of the way to c2 and
    // clamped: 255 and 192 give 35. With h = 100, row 49 holds 194 and row 50 holds 35 + 50 * 157
    // / 100 = 113, a hard edge across the middle.
    int cm[3];
    for (int i = 0; i < 3; ++i)
        cm[i] = std::clamp(Ch(c1, i) + (Ch(c2, i) - Ch(c1, i)) * 7 / 2, 0, 255);
    // Red alone decides this case. With cm equal to c2 the slope is zero, and the lower rows all
    // hold c2.
    if (c2.red() > c1.red())
        for (int i = 0; i < 3; ++i)
            cm[i] = Ch(c2, i);
    std::vector<std::array<int, 3>> rows(h), cols(w);
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < 3; ++i)
            rows[y][i] = y < half ? Ch(c1, i) + y * (Ch(c2, i) - Ch(c1, i)) / half
                                  : cm[i] + y * (Ch(c2, i) - cm[i]) / h;
    // A centred ramp covers the left half, including the middle column of an odd width, and is
    // then mirrored: with w = 5, wg is 3, columns 0 and 1 are copied to 4 and 3, and column 2
    // stays alone.
    const int wg = center ? (w + 1) / 2 : w;
    for (int x = 0; x < wg; ++x)
        for (int i = 0; i < 3; ++i)
            cols[x][i] = Ch(c3, i) + x * (Ch(c4, i) - Ch(c3, i)) / wg;
    if (center)
        for (int x = 0; x < wg; ++x)
            if (x < w - 1 - x)
                cols[w - 1 - x] = cols[x];
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            int ch[3];
            for (int i = 0; i < 3; ++i)
                ch[i] = (rows[y][i] + cols[x][i]) / 2;
            line[x] = qRgb(ch[0] & 0xFF, ch[1] & 0xFF, ch[2] & 0xFF);
        }
    }
    return img;
}

QImage TPanelEx::GlassColumn(int h, const QColor &c1, const QColor &c2)
{
    // The column is one row shorter than the panel, and PaintStyle stretches it over the full
    // rectangle. A height of 1 or less gives a null image, which is not drawn.
    const int hg = h - 1;
    if (hg <= 0)
        return QImage();
    QImage img(1, hg, QImage::Format_RGB32);
    const int half = hg / 2;
    int c3[3];
    // The lower ramp is anchored at c1 moved 15/9 of the way to c2: 255 and 192 give 255 - 105 =
    // 150.
    for (int i = 0; i < 3; ++i)
        c3[i] = std::clamp(Ch(c1, i) + (Ch(c2, i) - Ch(c1, i)) * 15 / 9, 0, 255);
    for (int y = 0; y < hg; ++y) {
        int ch[3];
        for (int i = 0; i < 3; ++i)
            ch[i] = y < half ? Ch(c1, i) + y * (Ch(c2, i) - Ch(c1, i)) / half
                             : c3[i] + y * (Ch(c2, i) - c3[i]) / hg;
        img.setPixelColor(0, y, Make(ch));
    }
    return img;
}

QImage TPanelEx::MultiImage(int w, int h, const QColor stops[4])
{
    QImage img(std::max(w, 0), std::max(h, 0), QImage::Format_RGB32);
    img.fill(Qt::black);
    if (w <= 0 || h <= 0)
        return img;
    QPainter p(&img);
    // The last segment takes what the first two leave, so rounding opens no gap: h = 100 gives
    // segments starting at rows 0, 33 and 66.
    const int sl = RoundEven(h / 3.0);
    for (int seg = 0; seg < 3; ++seg) {
        const int len = seg == 2 ? h - 2 * sl - 1 : sl;
        // A segment without length gets its start colour on its single row (no division).
        for (int o = 0; o <= len; ++o) {
            const double t = len > 0 ? double(o) / len : 0.0;
            int ch[3];
            for (int i = 0; i < 3; ++i)
                ch[i] = int(std::trunc(Ch(stops[seg], i) + (Ch(stops[seg + 1], i) - Ch(stops[seg], i)) * t));
            // Segments include both ends, so the row where two meet is painted twice, in the same
            // stop's colour. In a very low picture a row can fall outside and is dropped.
            const int row = seg * sl + o;
            if (row >= 0 && row < h)
                p.fillRect(QRect(0, row, w, 1), Make(ch));
        }
    }
    return img;
}

void TPanelEx::PaintStyle(QPainter &p, const QSize &size) const
{
    const int w = size.width(), h = size.height();
    const QRect r(0, 0, w, h);
    switch (style_) {
    case vgSolid:
        p.fillRect(r, C(0));
        break;
    case vgSimple:
        FillBands(p, r, PanelGradientBands(h, steps_, C(0), C(1)));
        break;
    case vgGlass: {
        const QImage col = GlassColumn(h, C(0), C(1));
        if (!col.isNull())
            p.drawImage(r, col);
        break;
    }
    case vgVista:
        p.drawImage(0, 0, VistaImage(w, h, C(0), C(1), C(2), C(3), center_));
        break;
    case vgMulti: {
        const QColor stops[4] = {C(0), C(1), C(2), C(3)};
        p.drawImage(0, 0, MultiImage(w, h, stops));
        break;
    }
    case vgDual: {
        int t = h / 2;
        // dualTop_ is a percentage of the whole height, while t is already half of it, hence the
        // factor 2: h = 100 and 25 percent give 50 * 25 * 2 / 100 = 25 rows.
        if (dualTop_ != 50)
            t = RoundEven(t * dualTop_ * 2 / 100.0);
        if (frames_ & frTop)
            t -= 1;
        int lower = h - t - ((frames_ & frBottom) ? 1 : 0);
        const int oy = (frames_ & frTop) ? 1 : 0;
        // Each part runs its gradient over its own height, so that both reach their end colour.
        if (t > 0)
            FillBands(p, QRect(0, oy, w, t), PanelGradientBands(t, steps_, C(0), C(1)));
        if (lower > 0)
            FillBands(p, QRect(0, t + oy, w, lower), PanelGradientBands(lower, steps_, C(2), C(3)));
        break;
    }
    case vgWindowsTheme: {
        p.fillRect(r, C(0));
        QStyleOptionToolBar opt;
        opt.rect = r;
        opt.palette = palette();
        opt.palette.setColor(QPalette::Window, C(0));
        opt.palette.setColor(QPalette::Button, C(0));
        opt.state = QStyle::State_Enabled | QStyle::State_Horizontal;
        opt.toolBarArea = Qt::TopToolBarArea;
        style()->drawControl(QStyle::CE_ToolBar, &opt, &p, this);
        break;
    }
    // Nothing is drawn here: PaintClient handles this style itself, blending colour 0 straight
    // into the background.
    case vgAlpha:
        break;
    }
}

QImage TPanelEx::PaintClient(const QSize &size, const QImage *background) const
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    if (size.isEmpty())
        return img;
    // A background of another size is ignored, because the blend below reads both pictures at the
    // same x and y.
    if (background && background->size() == size)
        img = background->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    else
        img.fill(opacity_ < 255 ? ResolveColor(clBtnFace, palette()) : QColor(Qt::transparent));
    // This copy shares its pixels with img until img is written to; from then on it alone holds
    // the untouched background for the blend.
    const QImage under = img;
    if (style_ == vgAlpha) {
        const QColor c = C(0);
        if (opacity_ == 255) {
            // Fully opaque: the blend would give the colour itself.
            img.fill(c);
        } else {
            // With one fixed colour the result depends only on the background byte, so 256 entries
            // per channel replace a calculation for each pixel.
            int table[3][256];
            for (int i = 0; i < 3; ++i)
                for (int b = 0; b < 256; ++b)
                    table[i][b] = OpacityChannel(b, Ch(c, i), opacity_);
            for (int y = 0; y < img.height(); ++y) {
                auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
                for (int x = 0; x < img.width(); ++x)
                    line[x] = qRgb(table[0][qRed(line[x])] & 0xFF, table[1][qGreen(line[x])] & 0xFF,
                                   table[2][qBlue(line[x])] & 0xFF);
            }
        }
    } else {
        QPainter p(&img);
        PaintStyle(p, size);
        p.end();
        if (opacity_ < 255) {
            for (int y = 0; y < img.height(); ++y) {
                auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
                const auto *bg = reinterpret_cast<const QRgb *>(under.constScanLine(y));
                for (int x = 0; x < img.width(); ++x)
                    line[x] = qRgb(OpacityChannel(qRed(bg[x]), qRed(line[x]), opacity_) & 0xFF,
                                   OpacityChannel(qGreen(bg[x]), qGreen(line[x]), opacity_) & 0xFF,
                                   OpacityChannel(qBlue(bg[x]), qBlue(line[x]), opacity_) & 0xFF);
            }
        }
    }
    // The frame lines come after the blend, so opacity_ does not weaken them.
    QPainter p(&img);
    DrawFrameLines(p, size.width(), size.height(), frames_, enableInnerFrame_,
                   ResolveColor(colorFrame_, palette()), ResolveColor(colorInnerFrame_, palette()));
    return img;
}

QImage TPanelEx::ParentBackground() const
{
    QWidget *parent = parentWidget();
    const QRect client = contentsRect().translated(pos());
    QImage img(client.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(ResolveColor(clBtnFace, palette()));
    if (!parent || client.isEmpty())
        return img;
    // The parent paints itself (without its children, so never this panel) into the picture,
    // then every visible sibling stacked below the panel that reaches under it (a picture under
    // a hint box shows through it).
    QPainter p(&img);
    parent->render(&p, QPoint(), QRegion(client), QWidget::DrawWindowBackground);
    for (QObject *o : parent->children()) {
        if (o == this)
            break;   // the siblings after this one lie on top of it
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow() || !w->isVisible() || !w->geometry().intersects(client))
            continue;
        // The overlap is needed relative to the picture as target and relative to the sibling as
        // source. With client at (20, 20) and a 30 by 30 sibling at (10, 10), the target is (0, 0)
        // and the source starts at (10, 10).
        const QRect part = w->geometry().intersected(client);
        w->render(&p, part.topLeft() - client.topLeft(), QRegion(part.translated(-w->pos())),
                  QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    return img;
}

void TPanelEx::paintEvent(QPaintEvent *)
{
    // Rendering the parent must not bring this panel into its own background or start the grab
    // again, so a paint arriving meanwhile draws nothing.
    if (grabbing_)
        return;
    QPainter p(this);
    const QRect client = contentsRect();
    QImage picture;
    if (opacity_ < 255) {
        auto *self = const_cast<TPanelEx *>(this);
        self->grabbing_ = true;
        const QImage bg = ParentBackground();
        self->grabbing_ = false;
        picture = PaintClient(client.size(), &bg);
    } else {
        picture = PaintClient(client.size(), nullptr);
    }
    p.drawImage(client.topLeft(), picture);

    // The ring outside the client area: the sunken edge of a single border, then the flat frame.
    QRect outer = rect();
    if (borderStyle_ == bsSingle) {
        const QPalette &pal = palette();
        auto edge = [&](const QRect &r, const QColor &tl, const QColor &br) {
            p.fillRect(QRect(r.left(), r.top(), r.width(), 1), tl);
            p.fillRect(QRect(r.left(), r.top(), 1, r.height()), tl);
            p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), br);
            p.fillRect(QRect(r.right(), r.top(), 1, r.height()), br);
        };
        edge(outer, ResolveColor(clBtnShadow, pal), ResolveColor(clBtnHighlight, pal));
        edge(outer.adjusted(1, 1, -1, -1), ResolveColor(cl3DDkShadow, pal), ResolveColor(clBtnFace, pal));
        outer.adjust(2, 2, -2, -2);
    }
    if (customBorder_ != ecbNone && outer.isValid()) {
        const QColor frame = ResolveColor(colorFrame_, palette());
        // The client picture is already drawn, so the fill is clipped to what lies between outer
        // and the client area.
        const QRegion ring = QRegion(outer).subtracted(QRegion(client));
        p.setClipRegion(ring);
        p.fillRect(outer, frame);
        if (customBorder_ == ecbDouble) {
            p.setPen(ResolveColor(colorInnerFrame_, palette()));
            p.setBrush(Qt::NoBrush);
            // A one-pixel pen reaches one pixel beyond the rectangle's width and height, hence -2
            // on the right and bottom: the line runs one pixel inside outer on all four sides.
            p.drawRect(outer.adjusted(1, 1, -2, -2));
        }
        p.setClipping(false);
    }
}

void TPanelEx::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    update();
    Q_EMIT resized();
}

void TPanelEx::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(e);
}

#include "moc_TPanelEx.cpp"
