/*
 * Paints the bar between two panels of a QSplitter and sizes one of them by dragging or double
 * click. Neighbours() turns align_ into the indexes of the sized panel and the one opposite, and
 * the sizing methods start from it. A press records the pointer's place and the panel's size; each
 * move hands ResizeTo a size worked out from these, and ResizeTo writes the result to the
 * splitter. Colour changes in appearance_ reach the bar through OnChange, which asks for a
 * repaint. TSplitterExArea creates such bars for its panels.
 */
#include "appearance/TSplitterEx.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <array>

using namespace ControlPaint;

void TSplitterAppearance::Assign(const TSplitterAppearance &other)
{
    // The copy below would also take over the other object's handler, which may repaint a
    // different bar, so this one is saved and put back.
    auto change = OnChange;
    *this = other;
    OnChange = change;
    if (OnChange)
        OnChange();
}

namespace {
struct StyleColors {
    WinColor color, colorTo, colorHot, colorHotTo;
};
// SetStyle replaces it with the SingleColor of that moment; a later change of SingleColor does not
// alter the copied colours.
constexpr WinColor kSingle = 0xFFFFFFFE;   // marker: take SingleColor

// The colour schemes, in the order of TTMSStyle (tsSolidColor and tsCustom are handled apart).
constexpr std::array<StyleColors, 18> kStyles = {{
    {0xFFFFFF, 0xC0C0C0, 0xFFFFFF, 0x808080},
    {kSingle, kSingle, kSingle, kSingle},
    {0xFDEADA, 0xE4AE88, 0xD3F8FF, 0x76C1FF},
    {0xECE2E1, 0xB39698, 0xD3F8FF, 0x76C1FF},
    {0xCFF0EA, 0x8CC0B1, 0xD3F8FF, 0x76C1FF},
    {clBtnFace, ControlPaint::clNone, 0xD2BDB6, ControlPaint::clNone},
    {0xFAF1E9, 0xEDD8C7, 0xD3F8FF, 0x76C1FF},
    {0xF9F5F3, 0xE7DCD5, 0xD3F8FF, 0x76C1FF},
    {0xCFC6C1, 0xC5BBB4, 0xD3F8FF, 0x76C1FF},
    {clBtnFace, ControlPaint::clNone, 0xD2BDB6, ControlPaint::clNone},
    {0xFFFFFF, 0xE3F0F2, 0xD3F8FF, 0x76C1FF},
    {0xFFFDF9, 0xFFFAF0, 0xFEF9F0, 0xFDF0D7},
    {0xFDFBFA, 0xFDF3EB, 0xFCEBDC, 0xFCDBC1},
    {0xC0C0C0, 0xC0C0C0, cl3DDkShadow, cl3DDkShadow},
    {0xFDF6EF, 0xF0DAC7, 0x7BEEFF, 0x6CD0FF},
    {0xFFFFFF, 0xEDE5E0, 0x7BEEFF, 0x6CD0FF},
    {0xBFBFBF, 0x919191, 0x7BEEFF, 0x6CD0FF},
    {0, 0, 0, 0},
}};
}

TSplitterEx::TSplitterEx(Qt::Orientation orientation, QSplitter *parent)
    : QSplitterHandle(orientation, parent),
      align_(orientation == Qt::Vertical ? alTop : alLeft)
{
    appearance_.OnChange = [this] { update(); };
    setAttribute(Qt::WA_Hover);
}

void TSplitterEx::SetAppearance(const TSplitterAppearance &a) { appearance_.Assign(a); }

void TSplitterEx::SetStyle(TTMSStyle s)
{
    if (s == style_)
        return;
    style_ = s;
    // Keeps the colours as they stand, so the last row of kStyles, all zeros, is not read.
    if (s == tsCustom)
        return;
    // The style's number is the row index, so TTMSStyle and kStyles must keep the same order:
    // tsTerminal is 13 and takes the fourteenth row.
    const StyleColors &c = kStyles[size_t(s)];
    auto pick = [&](WinColor v) { return v == kSingle ? appearance_.SingleColor() : v; };
    appearance_.SetColor(pick(c.color));
    appearance_.SetColorTo(pick(c.colorTo));
    appearance_.SetColorHot(pick(c.colorHot));
    appearance_.SetColorHotTo(pick(c.colorHotTo));
    appearance_.SetDirectionType(TSplitterAppearance::dtAuto);
    // Needed besides the setters' own reports: they are silent for an unchanged colour, and
    // SetDirectionType reports nothing.
    update();
}

void TSplitterEx::SetGripStyle(TSplitterGripStyle g)
{
    if (g != gripStyle_) {
        gripStyle_ = g;
        update();
    }
}

void TSplitterEx::SetGlyph(const QPixmap &glyph)
{
    glyph_ = glyph;
    update();
}

void TSplitterEx::SetAlign(TSplitterAlign a)
{
    align_ = a;
    update();
}

void TSplitterEx::SetHot(bool hot)
{
    if (hot == hot_)
        return;
    hot_ = hot;
    update();
    if (hot)
        Q_EMIT entered();
    else
        Q_EMIT exited();
}

bool TSplitterEx::GradientAlongY() const
{
    const bool topBottom = align_ == alTop || align_ == alBottom;
    switch (appearance_.DirectionType()) {
    case TSplitterAppearance::dtFixed: return appearance_.Direction() == TSplitterAppearance::gdVertical;
    case TSplitterAppearance::dtAuto: return topBottom;
    case TSplitterAppearance::dtAutoInvers: return !topBottom;
    }
    return true;
}

void TSplitterEx::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette &pal = palette();
    // Stays clNone for tsSolidColor, so a solid bar has no frame whatever the border colours are.
    WinColor frame = ControlPaint::clNone;
    if (style_ == tsSolidColor) {
        p.fillRect(rect(), ResolveColor(hot_ ? appearance_.SingleColorHot() : appearance_.SingleColor(), pal));
    } else {
        const QColor from = ResolveColor(hot_ ? appearance_.ColorHot() : appearance_.Color(), pal);
        QColor to = ResolveColor(hot_ ? appearance_.ColorHotTo() : appearance_.ColorTo(), pal);
        if (!to.isValid())
            to = from;   // a scheme without a second colour is a plain bar
        frame = hot_ ? appearance_.BorderColorHot() : appearance_.BorderColor();
        const bool alongY = GradientAlongY();
        // The bands stop one pixel short in the gradient's direction: a bar 6 high with the colour
        // running along y gets bands over 5 rows.
        QRect r = rect();
        if (alongY)
            r.setHeight(r.height() - 1);
        else
            r.setWidth(r.width() - 1);
        if (from.isValid())
            FillBands(p, r, SplitterGradientBands(alongY ? r.height() : r.width(), appearance_.Steps(), from, to),
                      alongY);
    }
    if (glyph_.isNull())
        PaintGrip(p);
    else
        p.drawPixmap((width() - glyph_.width()) / 2 + 1, (height() - glyph_.height()) / 2 + 1, glyph_);
    // Drawn last, so that it lies over the bands and the grip. The rectangle is one pixel smaller
    // each way because drawRect's outline extends one pixel past the given size.
    if (frame != ControlPaint::clNone) {
        p.setPen(ResolveColor(frame, pal));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TSplitterEx::PaintGrip(QPainter &p)
{
    const bool bar = align_ == alTop || align_ == alBottom;   // a horizontal bar: grip along x
    // Centres a grip of about 34 pixels. On a horizontal bar 200 wide, start is 83 and the nine
    // dots begin at 84, 88 and so on up to 116. On a bar shorter than 34 start is negative and the
    // grip's ends are cut off.
    const int start = bar ? (width() - 34) / 2 : (height() - 34) / 2;
    const int middle = bar ? height() / 2 : width() / 2;
    // Points along the bar (a) and across it (b), transposed for a vertical bar.
    auto rect = [&](int a, int b, int w, int h) { return bar ? QRect(a, b, w, h) : QRect(b, a, h, w); };
    const QColor grey(165, 165, 165);
    switch (gripStyle_) {
    case sgDots: {
        const QColor tip = ResolveColor(appearance_.ColorTo(), palette());
        // The order matters: the black square overlaps the white one in a single pixel, at (a,
        // middle), and the tip colour is then laid on that pixel.
        for (int i = 0; i < 9; ++i) {
            const int a = start + 1 + 4 * i;
            p.fillRect(rect(a, middle, 2, 2), Qt::white);
            p.fillRect(rect(a - 1, middle - 1, 2, 2), Qt::black);
            if (tip.isValid())
                p.fillRect(rect(a, middle, 1, 1), tip);
        }
        break;
    }
    case sgSingleLine:
        p.fillRect(rect(start + 1, middle - 1, 36, 1), Qt::white);
        p.fillRect(rect(start + 1, middle, 36, 1), ResolveColor(clBtnShadow, palette()));
        break;
    case sgDoubleLine:
        p.fillRect(rect(start + 1, middle - 1, 36, 1), grey);
        p.fillRect(rect(start + 1, middle + 1, 36, 1), grey);
        break;
    case sgFlatDots:
        for (int i = 0; i < 9; ++i)
            p.fillRect(rect(start + 1 + 4 * i, middle, 2, 2), grey);
        break;
    case sgNone:
        break;
    }
}

void TSplitterEx::enterEvent(QEnterEvent *e)
{
    QSplitterHandle::enterEvent(e);
    SetHot(true);
}

void TSplitterEx::leaveEvent(QEvent *e)
{
    QSplitterHandle::leaveEvent(e);
    SetHot(false);
}

// The bar with index 1 lies between panels 0 and 1: alTop or alLeft gives target 0 and other 1,
// alBottom or alRight the reverse. On false neither output is set, so callers must test the result
// first.
bool TSplitterEx::Neighbours(int &target, int &other) const
{
    const QSplitter *s = splitter();
    if (!s)
        return false;
    const int index = s->indexOf(const_cast<TSplitterEx *>(this));   // the bar sits before widget(index)
    if (index <= 0 || index >= s->count())
        return false;
    const bool before = align_ == alTop || align_ == alLeft;
    target = before ? index - 1 : index;
    other = before ? index : index - 1;
    return true;
}

int TSplitterEx::NeighbourSize() const
{
    int target, other;
    if (!Neighbours(target, other))
        return -1;
    return splitter()->sizes().value(target, -1);
}

bool TSplitterEx::CanResize(int &newSize)
{
    bool accept = true;
    if (OnCanResize)
        OnCanResize(this, newSize, accept);
    return accept;
}

// With a total of 400 and MinSize 30, a wanted size of 390 becomes 370. A wanted 10 is raised to
// 30, OnCanResize is asked about 30, and AutoSnap then makes it 0, leaving 400 to the other side.
// The snap comes after the question, so the handler is not told of the collapse.
bool TSplitterEx::ResizeTo(int wanted)
{
    int target, other;
    if (!Neighbours(target, other))
        return false;
    QSplitter *s = splitter();
    QList<int> sizes = s->sizes();
    const int total = sizes[target] + sizes[other];
    // The other side keeps at least MinSize too.
    int size = wanted;
    if (size < minSize_)
        size = minSize_;
    else if (size > total - minSize_)
        size = total - minSize_;
    if (!CanResize(size))
        return false;
    if (autoSnap_ && size <= minSize_)
        size = 0;
    // The handler may have returned any number, and a total smaller than MinSize makes the upper
    // limit above negative; both end up within 0 to total here.
    size = std::clamp(size, 0, std::max(total, 0));
    if (size == sizes[target])
        return true;
    // The two sizes keep their sum, so the splitter's other panels are not asked to change.
    sizes[target] = size;
    sizes[other] = total - size;
    s->setSizes(sizes);
    Q_EMIT moved();
    return true;
}

// Does nothing while the default size is below 1, as it is at first. MinSize and AutoSnap play no
// part here, but the size is cut to what both panels hold: a default of 400 with a total of 300
// gives 300 and 0.
void TSplitterEx::ApplyDefaultSize()
{
    int target, other;
    if (defaultSize_ < 1 || !Neighbours(target, other))
        return;
    int asked = defaultSize_;
    if (!CanResize(asked))
        return;
    QSplitter *s = splitter();
    QList<int> sizes = s->sizes();
    // The other neighbour takes up the difference, so the sized panel's far edge stays put.
    const int total = sizes[target] + sizes[other];
    const int wanted = std::min(defaultSize_, total);
    sizes[other] = total - wanted;
    sizes[target] = wanted;
    s->setSizes(sizes);
}

void TSplitterEx::mouseDoubleClickEvent(QMouseEvent *e)
{
    QSplitterHandle::mouseDoubleClickEvent(e);
    ApplyDefaultSize();
    Q_EMIT doubleClicked();
}

// Measured in the splitter because the bar itself moves during a drag; in the bar's own
// coordinates each resize would shift the next reading.
int TSplitterEx::AlongBar(const QMouseEvent *e) const
{
    const QPoint at = splitter()->mapFromGlobal(e->globalPosition().toPoint());
    return orientation() == Qt::Horizontal ? at.x() : at.y();
}

// The bar sizes its neighbour itself rather than through QSplitter, so that MinSize, AutoSnap
// and the resize veto apply to every drag.
void TSplitterEx::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !splitter()) {
        QSplitterHandle::mousePressEvent(e);
        return;
    }
    // A collapsed neighbour has size 0 and can still be dragged open; -1 means there is none to
    // size.
    dragging_ = NeighbourSize() >= 0;
    dragStart_ = AlongBar(e);
    dragStartSize_ = NeighbourSize();
}

void TSplitterEx::mouseMoveEvent(QMouseEvent *e)
{
    // During a drag the move is not passed on, or QSplitterHandle would move the bar as well.
    if (!dragging_ || !(e->buttons() & Qt::LeftButton)) {
        QSplitterHandle::mouseMoveEvent(e);
        return;
    }
    // Counted from the press rather than the last move, so limits and snapping leave no error
    // behind. From a start size of 100, a delta of 50 gives 150 for alLeft and 50 for alRight.
    const int delta = AlongBar(e) - dragStart_;
    const bool before = align_ == alTop || align_ == alLeft;
    ResizeTo(before ? dragStartSize_ + delta : dragStartSize_ - delta);
}

void TSplitterEx::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && dragging_) {
        dragging_ = false;
        return;
    }
    if (e->button() == Qt::RightButton && popup_) {
        popup_->popup(e->globalPosition().toPoint());
        return;
    }
    QSplitterHandle::mouseReleaseEvent(e);
}

TSplitterExArea::TSplitterExArea(Qt::Orientation orientation, QWidget *parent) : QSplitter(orientation, parent)
{
    setHandleWidth(6);
}

QSplitterHandle *TSplitterExArea::createHandle()
{
    return new TSplitterEx(orientation(), this);
}

#include "moc_TSplitterEx.cpp"
