/*
 * Runs a slider over a float range, working out its geometry on demand from size, border, arrows
 * and position so that painting, hit testing and dragging agree. A press records its zone: arrows
 * and track step through RepeatTick at once and then by timer, while the handle turns pointer
 * movement into a position. Position changes all pass through SetPositionBy, which clamps,
 * repaints and emits the signals. FormatLabel stands apart and uses no widget state.
 */
#include "appearance/TGaugeBar2.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace ControlPaint;

TGaugeBar2::TGaugeBar2(QWidget *parent) : QWidget(parent)
{
    resize(200, 16);
    // Without tracking, move events arrive just while a button is held, which is all that dragging
    // and repeating need.
    setMouseTracking(false);
    connect(&repeat_, &QTimer::timeout, this, [this] {
        // The press starts the timer with a longer first delay; from the first timeout on the pace
        // is 100 ms, so steps come at about 0, 400, 500 and 600 ms.
        repeat_.setInterval(100);
        RepeatTick();
    });
}

// A minimum at or above the maximum is pulled one resolution step below it: with a maximum of 100
// and two decimals, 150 becomes 99.99. The position is then clamped again, which emits changed,
// but not userChanged, if it had to move.
void TGaugeBar2::SetMin(float x)
{
    if (x >= max_)
        x = max_ - Resolution();
    if (x == min_)
        return;
    min_ = x;
    SetPositionBy(position_, false);
    update();
}

// Mirrors SetMin: a maximum at or below the minimum ends up one resolution step above it.
void TGaugeBar2::SetMax(float x)
{
    if (x <= min_)
        x = min_ + Resolution();
    if (x == max_)
        return;
    max_ = x;
    SetPositionBy(position_, false);
    update();
}

void TGaugeBar2::SetPosition(float x) { SetPositionBy(x, false); }

void TGaugeBar2::SetPositionBy(float x, bool user)
{
    // NaN would pass through the clamp and compare unequal to everything, so it would be stored
    // and signalled.
    if (std::isnan(x))
        return;
    // std::clamp needs min_ not to exceed max_, which is why the limit setters pull back a
    // crossing value.
    x = std::clamp(x, min_, max_);
    if (x == position_)
        return;
    // The position is stored before the signals go out, so a slot that reads Position() sees the
    // new value. An unchanged position emits nothing, which also ends a loop of two controls
    // setting each other to the same value.
    position_ = x;
    update();
    Q_EMIT changed(position_);
    if (user)
        Q_EMIT userChanged(position_);
}

// Steps below the resolution, zero and negative ones included, are raised to it, so a step cannot
// stand still or run backwards by its sign. The resolution used is the one in force at this call.
void TGaugeBar2::SetSmallChange(float x) { smallChange_ = std::isnan(x) ? Resolution() : std::max(x, Resolution()); }
void TGaugeBar2::SetLargeChange(float x) { largeChange_ = std::isnan(x) ? Resolution() : std::max(x, Resolution()); }

// Zero selects an automatic length taken from the bar's thickness, and negative sizes count as
// zero.
void TGaugeBar2::SetHandleSize(int size)
{
    size = std::max(size, 0);
    if (size != handleSize_) {
        handleSize_ = size;
        update();
    }
}

void TGaugeBar2::SetKind(TKind k) { kind_ = k; update(); }
void TGaugeBar2::SetButtonSize(int size) { buttonSize_ = std::max(size, 0); update(); }
void TGaugeBar2::SetShowArrows(bool on) { showArrows_ = on; update(); }
void TGaugeBar2::SetShowHandleGrip(bool on) { showHandleGrip_ = on; update(); }
void TGaugeBar2::SetStyle(TStyle s) { style_ = s; update(); }
void TGaugeBar2::SetBackgnd(TBackgnd b) { backgnd_ = b; update(); }
void TGaugeBar2::SetBorderStyle(TBorderStyle b) { borderStyle_ = b; update(); }

// The extent across the bar, less one border pixel on each side.
int TGaugeBar2::Thickness() const
{
    const int border = borderStyle_ == bsSingle ? 2 : 0;
    return std::max((kind_ == sbHorizontal ? height() : width()) - border, 0);
}

int TGaugeBar2::ArrowLength() const
{
    if (!showArrows_)
        return 0;
    return buttonSize_ > 0 ? buttonSize_ : Thickness();
}

// For a horizontal 200 by 16 bar with border and automatic arrows, each arrow is 14 long and the
// track covers x 15 to 184, a length of 170.
QRect TGaugeBar2::TrackRect() const
{
    const int b = borderStyle_ == bsSingle ? 1 : 0;
    const QRect inner = rect().adjusted(b, b, -b, -b);
    const int a = ArrowLength();
    if (kind_ == sbHorizontal)
        return inner.adjusted(a, 0, -a, 0);
    return inner.adjusted(0, a, 0, -a);
}

// Arrows longer than the bar would make the track negative; that counts as zero.
int TGaugeBar2::TrackLength() const
{
    const QRect t = TrackRect();
    return std::max(kind_ == sbHorizontal ? t.width() : t.height(), 0);
}

int TGaugeBar2::HandleLength() const
{
    const int tl = TrackLength();
    int hl = handleSize_ > 0 ? handleSize_ : (kind_ == sbHorizontal ? height() : width());
    // A handle that would fill the track is cut to leave one pixel of travel: on a track of 10 a
    // handle of 16 becomes 9. A track of zero gives a handle of zero.
    if (tl - hl <= 0)
        hl = tl - 1;
    return std::max(hl, 0);
}

QRect TGaugeBar2::HandleRect() const
{
    const QRect t = TrackRect();
    const int tl = TrackLength(), hl = HandleLength();
    // A bar whose range has no width keeps its handle at the start.
    const double range = double(max_) - double(min_);
    // The handle travels over the track length minus its own length. With a track of 170, a handle
    // of 16 and position 50 in 0 to 100, the offset is 154 * 0.5 = 77, so the handle starts at x
    // 92.
    const int offset = range > 0 ? RoundEven((tl - hl) * (double(position_) - min_) / range) : 0;
    if (kind_ == sbHorizontal)
        return QRect(t.left() + offset, t.top(), hl, t.height());
    return QRect(t.left(), t.top() + offset, t.width(), hl);
}

// Past the outer bounds check just the coordinate along the bar counts. The track ends are tested
// before the handle, so what lies beyond them belongs to the arrows.
TGaugeBar2::Zone TGaugeBar2::ZoneAt(const QPoint &pt) const
{
    if (!rect().contains(pt))
        return zNone;
    const QRect t = TrackRect(), h = HandleRect();
    const int v = kind_ == sbHorizontal ? pt.x() : pt.y();
    const int ts = kind_ == sbHorizontal ? t.left() : t.top();
    const int te = kind_ == sbHorizontal ? t.right() : t.bottom();
    const int hs = kind_ == sbHorizontal ? h.left() : h.top();
    const int he = kind_ == sbHorizontal ? h.right() : h.bottom();
    if (v < ts)
        return zBackArrow;
    if (v > te)
        return zForwardArrow;
    if (v < hs)
        return zTrackBefore;
    if (v > he)
        return zTrackAfter;
    return zHandle;
}

// Steps past a limit are cut by the clamp in SetPositionBy; zHandle and zNone do nothing.
void TGaugeBar2::Step(Zone zone)
{
    switch (zone) {
    case zBackArrow: SetPositionBy(position_ - smallChange_, true); break;
    case zForwardArrow: SetPositionBy(position_ + smallChange_, true); break;
    case zTrackBefore: SetPositionBy(position_ - largeChange_, true); break;
    case zTrackAfter: SetPositionBy(position_ + largeChange_, true); break;
    default: break;
    }
}

void TGaugeBar2::RepeatTick()
{
    // While the button is held the pointer may leave the widget, where ZoneAt would give zNone;
    // clamping puts it at the nearest edge so that a held track press can go on.
    const QPoint pt(std::clamp(lastPos_.x(), 0, std::max(width() - 1, 0)),
                    std::clamp(lastPos_.y(), 0, std::max(height() - 1, 0)));
    const Zone now = ZoneAt(pt);
    const float before = position_;
    switch (pressZone_) {
    case zBackArrow:
    case zForwardArrow:
        Step(pressZone_);
        if (position_ == before)
            repeat_.stop();   // at the end of the range
        break;
    case zTrackBefore:
        // Stepping pauses once the handle has reached the pointer, but the timer keeps running, so
        // moving the pointer further the same way resumes it. The arrow zone is accepted too, for
        // a pointer pulled past the end of the track.
        if (now == zBackArrow || now == zTrackBefore)
            Step(zTrackBefore);
        break;
    case zTrackAfter:
        if (now == zTrackAfter || now == zForwardArrow)
            Step(zTrackAfter);
        break;
    default:
        repeat_.stop();
        break;
    }
}

void TGaugeBar2::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !isEnabled()) {
        QWidget::mousePressEvent(e);
        return;
    }
    lastPos_ = e->position().toPoint();
    pressZone_ = ZoneAt(lastPos_);
    if (pressZone_ == zHandle) {
        // Both the pointer coordinate and the position at the press are kept, as mouseMoveEvent
        // measures from them.
        dragStart_ = kind_ == sbHorizontal ? lastPos_.x() : lastPos_.y();
        dragPosition_ = position_;
    } else if (pressZone_ != zNone) {
        // The first step happens at once. The timer is started after it because RepeatTick may
        // stop the timer at the end of the range; in that case the next timeout stops it again.
        RepeatTick();
        repeat_.start(400);
    }
    update();
}

void TGaugeBar2::mouseMoveEvent(QMouseEvent *e)
{
    lastPos_ = e->position().toPoint();
    if (pressZone_ == zHandle) {
        const int free = TrackLength() - HandleLength();
        // Without free travel there is nothing to drag, and the division below would be by zero.
        if (free > 0) {
            const int moved = (kind_ == sbHorizontal ? lastPos_.x() : lastPos_.y()) - dragStart_;
            // Measuring from the press instead of the last move avoids adding up rounding errors.
            // With 154 pixels of travel and a range of 100, moving 77 pixels adds 50.
            SetPositionBy(float(dragPosition_ + (double(max_) - min_) * moved / free), true);
        }
    }
}

void TGaugeBar2::mouseReleaseEvent(QMouseEvent *e)
{
    repeat_.stop();
    // Clearing the zone ends dragging and lets a pushed arrow button be painted raised again.
    pressZone_ = zNone;
    update();
    QWidget::mouseReleaseEvent(e);
}

void TGaugeBar2::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(e);
}

void TGaugeBar2::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette &pal = palette();
    const QColor face = ResolveColor(color_, pal);
    const QColor button = ResolveColor(buttonColor_, pal);
    const QColor handle = ResolveColor(handleColor_, pal);
    const QColor light = ResolveColor(highlightColor_, pal);
    const QColor shadow = ResolveColor(shadowColor_, pal);
    const QColor arrow = ResolveColor(arrowColor_, pal);
    const QColor pushed = ResolveColor(bkColorPushed_, pal);

    if (borderStyle_ == bsSingle) {
        p.setPen(ResolveColor(borderColor_, pal));
        // The outline gets one pixel added by the pen, so the rectangle is made one smaller to
        // stay inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    const QRect track = TrackRect();
    if (backgnd_ == bgPattern) {
        p.fillRect(track, light);
        // The half-dense brush leaves gaps through which the light fill below shows, giving the
        // dotted track.
        p.fillRect(track, QBrush(face, Qt::Dense4Pattern));
    } else {
        p.fillRect(track, face);
    }
    // Fills a button or handle and adds its edge: light above and left with shadow below and
    // right, swapped when pushed, or a plain outline in rbsMac. Rectangles one pixel thin get no
    // bevel, as its sides would cover each other.
    auto raised = [&](const QRect &r, const QColor &fill, bool down) {
        p.fillRect(r, down ? pushed : fill);
        if (style_ == rbsDefault && r.width() > 1 && r.height() > 1) {
            p.fillRect(QRect(r.left(), r.top(), r.width(), 1), down ? shadow : light);
            p.fillRect(QRect(r.left(), r.top(), 1, r.height()), down ? shadow : light);
            p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), down ? light : shadow);
            p.fillRect(QRect(r.right(), r.top(), 1, r.height()), down ? light : shadow);
        } else if (style_ == rbsMac) {
            p.setPen(shadow);
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    };
    const int a = ArrowLength();
    if (a > 0) {
        const int b = borderStyle_ == bsSingle ? 1 : 0;
        const QRect inner = rect().adjusted(b, b, -b, -b);
        const bool horizontal = kind_ == sbHorizontal;
        const QRect back = horizontal ? QRect(inner.left(), inner.top(), a, inner.height())
                                      : QRect(inner.left(), inner.top(), inner.width(), a);
        // QRect::right() is the last pixel inside, hence the + 1: with an inner right edge of 198
        // and a length of 14 the button covers 185 to 198, directly after the track.
        const QRect fwd = horizontal ? QRect(inner.right() - a + 1, inner.top(), a, inner.height())
                                     : QRect(inner.left(), inner.bottom() - a + 1, inner.width(), a);
        raised(back, button, pressZone_ == zBackArrow);
        raised(fwd, button, pressZone_ == zForwardArrow);
        p.setPen(Qt::NoPen);
        p.setBrush(isEnabled() ? arrow : shadow);
        p.setRenderHint(QPainter::Antialiasing);
        auto triangle = [&](const QRect &r, int dir) {   // dir: 0 left, 1 right, 2 up, 3 down
            const QPointF c = QRectF(r).center();
            // The arrow is s deep and 2 * s wide, with s a quarter of the button's shorter side
            // but at least 2: a 14 by 14 button gives 3.5 by 7.
            const double s = std::max(2.0, std::min(r.width(), r.height()) / 4.0);
            QPolygonF poly;
            if (dir == 0) poly << QPointF(c.x() - s / 2, c.y()) << QPointF(c.x() + s / 2, c.y() - s) << QPointF(c.x() + s / 2, c.y() + s);
            if (dir == 1) poly << QPointF(c.x() + s / 2, c.y()) << QPointF(c.x() - s / 2, c.y() - s) << QPointF(c.x() - s / 2, c.y() + s);
            if (dir == 2) poly << QPointF(c.x(), c.y() - s / 2) << QPointF(c.x() - s, c.y() + s / 2) << QPointF(c.x() + s, c.y() + s / 2);
            if (dir == 3) poly << QPointF(c.x(), c.y() + s / 2) << QPointF(c.x() - s, c.y() - s / 2) << QPointF(c.x() + s, c.y() - s / 2);
            p.drawPolygon(poly);
        };
        triangle(back, horizontal ? 0 : 2);
        triangle(fwd, horizontal ? 1 : 3);
        // Smoothing is for the slanted arrow edges; the handle's outline should stay sharp.
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    const QRect h = HandleRect();
    if (h.width() > 0 && h.height() > 0) {
        raised(h, handle, false);
        if (showHandleGrip_) {
            const QPoint c = h.center();
            // Three marks, three pixels apart around the centre, each 5 long across the bar and 1
            // thick.
            for (int i = -1; i <= 1; ++i) {
                const QPoint d = kind_ == sbHorizontal ? QPoint(c.x() + 3 * i, c.y()) : QPoint(c.x(), c.y() + 3 * i);
                const QRect grip = kind_ == sbHorizontal ? QRect(d.x(), c.y() - 2, 1, 5) : QRect(c.x() - 2, d.y(), 5, 1);
                p.fillRect(grip, style_ == rbsMac ? light : shadow);
            }
        }
    }
}

// Copies the format while replacing the first conversion it recognises. "Beam Width [%2.2f]" with
// 1.5 gives "Beam Width [1.50]", the width of 2 being already exceeded. Later conversions and a
// per cent sign that starts no valid one are copied as they stand.
QString TGaugeBar2::FormatLabel(const QString &format, double value)
{
    static const QRegularExpression conv(QStringLiteral("%(-?)(\\d*)(?:\\.(\\d+))?([fd])"));
    QString out;
    bool done = false;
    for (int i = 0; i < format.size();) {
        // Tested before the conversion so that "%%d" yields "%d" as text and does not use up the
        // value.
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        if (format[i] == '%' && !done) {
            // Anchoring makes the match begin at this per cent sign; otherwise a conversion
            // further on could be found and the text before it lost.
            const auto m = conv.match(format, i, QRegularExpression::NormalMatch,
                                      QRegularExpression::AnchorAtOffsetMatchOption);
            if (m.hasMatch()) {
                const bool left = !m.captured(1).isEmpty();
                const int width = m.captured(2).toInt();
                QString text;
                if (m.captured(4) == "d")
                    text = QString::number(qRound64(value));
                else
                    text = QString::number(value, 'f', m.captured(3).isEmpty() ? 6 : m.captured(3).toInt());
                out += left ? text.leftJustified(width) : text.rightJustified(width);
                i += int(m.capturedLength());
                done = true;
                continue;
            }
        }
        out += format[i];
        ++i;
    }
    return out;
}

#include "moc_TGaugeBar2.cpp"
