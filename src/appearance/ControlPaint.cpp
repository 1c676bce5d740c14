/*
 * Computes the colours and pixels that the program's controls are painted with. The band functions
 * turn a length and two colours into a list of filled strips, which FillBands paints in list
 * order, so a later strip wins where two overlap. PaintGradientButton puts the parts together:
 * gradient first, then the frame and the focus ring, then single pixels blended at the corners.
 * Nothing is kept between calls.
 */
#include "appearance/ControlPaint.h"

#include "core/ColorHelpers.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ControlPaint {

namespace {

int Channel(const QColor &c, int i) { return i == 0 ? c.red() : i == 1 ? c.green() : c.blue(); }

// The mask keeps the low 8 bits, so a channel of 256 wraps to 0 instead of stopping at 255.
QColor FromChannels(const int ch[3]) { return QColor(ch[0] & 0xFF, ch[1] & 0xFF, ch[2] & 0xFF); }

// C++ division drops the fraction towards zero; blends towards a darker colour need the floor.
// FloorDiv(-7, 2) starts with -3 and is corrected to -4. b must not be 0.
int FloorDiv(int a, int b)
{
    int q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

QColor ResolveColor(WinColor c, const QPalette &palette)
{
    return TColorToQColor(qint64(c), palette);
}

QColor ResolveColor(WinColor c) { return ResolveColor(c, QApplication::palette()); }

// An invalid colour becomes clNone, which ResolveColor turns back into an invalid colour. A system
// colour that was resolved before comes back as plain red, green and blue and no longer follows
// the palette.
WinColor ToWinColor(const QColor &c)
{
    if (!c.isValid())
        return clNone;
    return RGBColor(c.red(), c.green(), c.blue());
}

// nearbyint follows the current floating point rounding mode; the default mode gives 2 for 2.5 and
// 4 for 3.5.
int RoundEven(double v) { return int(std::nearbyint(v)); }

std::vector<Band> ButtonGradientBands(int height, int steps, const QColor &top, const QColor &bottom)
{
    std::vector<Band> bands;
    if (height <= 0)
        return bands;
    const int n = std::max(steps, 1);
    for (int i = 0; i < n; ++i) {
        int ch[3];
        for (int c = 0; c < 3; ++c) {
            const int s = Channel(top, c), e = Channel(bottom, c);
            ch[c] = n < 2 ? s : s + RoundEven(double(i) * (e - s) / (n - 1));
        }
        // With height 10 and 4 steps the bands are 0-3, 2-5, 5-8 and 8-10. The extra row in each
        // band closes the gaps that rounding would leave.
        const int t = RoundEven(double(i) * height / n);
        const int b = std::min(t + height / n + 1, height);
        // With more steps than rows, several bands start on one row and the last of them shows.
        // Bands that round to the bottom edge are empty and dropped.
        if (b > t)
            bands.push_back({t, b, FromChannels(ch)});
    }
    return bands;
}

std::vector<Band> PanelGradientBands(int height, int steps, const QColor &a, const QColor &b)
{
    std::vector<Band> bands;
    if (height <= 0)
        return bands;
    const int n = std::max(steps, 1);
    double delta[3];
    // The step stays a real number and is rounded only after multiplying by k, so rounding errors
    // do not add up over the bands.
    for (int c = 0; c < 3; ++c)
        delta[c] = n < 2 ? 0.0 : double(Channel(b, c) - Channel(a, c)) / (n - 1);
    const double bh = double(height) / n;
    for (int k = 0; k < n; ++k) {
        int ch[3];
        for (int c = 0; c < 3; ++c)
            ch[c] = Channel(a, c) + RoundEven(k * delta[c]);
        const int top = RoundEven(k * bh) & 0xFFFF;
        const int bottom = std::min(top + int(std::trunc(bh)) + 1, height);
        if (bottom > top)
            bands.push_back({top, bottom, FromChannels(ch)});
    }
    return bands;
}

std::vector<Band> SplitterGradientBands(int length, int steps, const QColor &from, const QColor &to)
{
    std::vector<Band> bands;
    if (length <= 0)
        return bands;
    const int n = std::max(steps, 1);
    double delta[3];
    // Dividing by n instead of n - 1 means that 0 to 100 in 4 steps gives 0, 25, 50 and 75.
    for (int c = 0; c < 3; ++c)
        delta[c] = double(Channel(to, c) - Channel(from, c)) / n;
    const double bl = double(length) / n;
    for (int k = 0; k < n; ++k) {
        int ch[3];
        for (int c = 0; c < 3; ++c)
            ch[c] = Channel(from, c) + RoundEven(k * delta[c]);
        const int start = RoundEven(k * bl) & 0xFFFF;
        const int end = std::min(start + RoundEven(bl) + 1, length);
        if (end > start)
            bands.push_back({start, end, FromChannels(ch)});
    }
    return bands;
}

// For bands along x, top and bottom of a Band are read as its left and right edge.
void FillBands(QPainter &p, const QRect &rect, const std::vector<Band> &bands, bool alongY)
{
    for (const Band &b : bands) {
        if (alongY)
            p.fillRect(QRect(rect.left(), rect.top() + b.top, rect.width(), b.bottom - b.top), b.color);
        else
            p.fillRect(QRect(rect.left() + b.top, rect.top(), b.bottom - b.top, rect.height()), b.color);
    }
}

QColor BlendPercent(const QColor &a, const QColor &b, int percent)
{
    // 25 percent gives a weight of 64 of 256, so 0 over 100 becomes 75. 100 percent gives only
    // 255, so white over black ends at 254.
    const int w = RoundEven(percent * 2.55);
    int ch[3];
    for (int c = 0; c < 3; ++c)
        ch[c] = Channel(b, c) + FloorDiv((Channel(a, c) - Channel(b, c)) * w, 256);
    return FromChannels(ch);
}

QColor Lighten2(const QColor &c)
{
    int ch[3];
    // A channel of 100 becomes 103; from 206 upwards the division gives 0 and the channel stays as
    // it is.
    for (int i = 0; i < 3; ++i)
        ch[i] = Channel(c, i) + 2 * (255 - Channel(c, i)) / 100;
    return FromChannels(ch);
}

QColor DarkenPercent(const QColor &c, int percent)
{
    int ch[3];
    for (int i = 0; i < 3; ++i)
        ch[i] = RoundEven(Channel(c, i) * (100.0 - percent) / 100.0);
    return FromChannels(ch);
}

int OpacityChannel(int background, int paint, int opacity)
{
    // Opacity 0 leaves the background; 128 with background 200 and paint 100 gives 150.
    return background + FloorDiv((paint - background) * opacity, 256);
}

void DrawFrameLines(QPainter &p, int w, int h, int frames, bool inner, const QColor &outerColor,
                    const QColor &innerColor)
{
    if (w <= 0 || h <= 0 || frames == 0)
        return;
    auto lines = [&](int offset, const QColor &color) {
        if (!color.isValid())
            return;
        if (frames & FrameLeft)
            p.fillRect(QRect(offset, 0, 1, h), color);
        if (frames & FrameTop)
            p.fillRect(QRect(0, offset, w, 1), color);
        if (frames & FrameRight)
            p.fillRect(QRect(w - 1 - offset, 0, 1, h), color);
        if (frames & FrameBottom)
            p.fillRect(QRect(0, h - 1 - offset, w, 1), color);
    };
    // The inner lines run the full width and height, so their ends cross the outer ring. Drawing
    // the outer lines afterwards covers those ends.
    if (inner)
        lines(1, innerColor);
    lines(0, outerColor);
}

namespace {
void SetPixel(QImage &img, int x, int y, const QColor &c)
{
    if (x >= 0 && y >= 0 && x < img.width() && y < img.height())
        img.setPixelColor(x, y, c);
}
QColor PixelAt(const QImage &img, int x, int y)
{
    if (x >= 0 && y >= 0 && x < img.width() && y < img.height())
        return img.pixelColor(x, y);
    return QColor(0, 0, 0);
}
// The present pixel keeps a quarter of its weight; the colour passed in gets the rest.
void BlendPixel(QImage &img, int x, int y, const QColor &under)
{
    SetPixel(img, x, y, BlendPercent(PixelAt(img, x, y), under, 25));
}
// A rectangle with 5x5 rounded corners: straight edges two pixels short of each corner and the
// corner pixel one pixel in on the diagonal.
void RoundedOutline(QImage &img, const QRect &r, const QColor &c)
{
    const int l = r.left(), t = r.top(), rr = r.right(), b = r.bottom();
    for (int x = l + 2; x <= rr - 2; ++x) {
        SetPixel(img, x, t, c);
        SetPixel(img, x, b, c);
    }
    for (int y = t + 2; y <= b - 2; ++y) {
        SetPixel(img, l, y, c);
        SetPixel(img, rr, y, c);
    }
    SetPixel(img, l + 1, t + 1, c);
    SetPixel(img, rr - 1, t + 1, c);
    SetPixel(img, l + 1, b - 1, c);
    SetPixel(img, rr - 1, b - 1, c);
}
} // namespace

void PaintGradientButton(QImage &img, const QColor &top, const QColor &bottom, const QColor &frame,
                         bool focusRing, const QColor &focusColor)
{
    const int w = img.width(), h = img.height();
    if (w < 3 || h < 3)
        return;
    {
        QPainter p(&img);
        // The painter lives only in this block, so it has ended before the image is written pixel
        // by pixel.
        FillBands(p, QRect(1, 1, w - 2, h - 2), ButtonGradientBands(h - 2, 64, top, bottom));
    }
    RoundedOutline(img, QRect(0, 0, w, h), frame);
    if (focusRing && w > 6 && h > 6) {
        RoundedOutline(img, QRect(1, 1, w - 2, h - 2), focusColor);
        QPainter p(&img);
        p.setPen(focusColor);
        p.setBrush(Qt::NoBrush);
        // A one pixel pen draws its right and bottom edge at start plus size, so this ring lies
        // two pixels inside the image: from 2 to 17 for a width of 20.
        p.drawRect(2, 2, w - 5, h - 5);
        p.end();
        const int pts[8][2] = {{3, 1}, {1, 3}, {w - 4, 1}, {w - 2, 3},
                               {1, h - 4}, {3, h - 2}, {w - 2, h - 4}, {w - 4, h - 2}};
        for (const auto &pt : pts)
            BlendPixel(img, pt[0], pt[1], focusColor);
    }
    // Soften the corners: the arc pixels take the frame colour lightened a little, the two
    // pixels outside the arc a 75 % frame blend.
    const QColor light = Lighten2(frame);
    const int r = w - 1, b = h - 1;
    SetPixel(img, 0, 2, light); SetPixel(img, 1, 1, light); SetPixel(img, 2, 0, light);
    SetPixel(img, r - 2, 0, light); SetPixel(img, r - 1, 1, light); SetPixel(img, r, 2, frame);
    SetPixel(img, 0, b - 2, light); SetPixel(img, 1, b - 1, light); SetPixel(img, 2, b, light);
    SetPixel(img, r - 2, b, light); SetPixel(img, r - 1, b - 1, light); SetPixel(img, r, b - 2, light);
    const int beside[8][2] = {{0, 1}, {1, 0}, {r - 1, 0}, {r, 1}, {0, b - 1}, {1, b}, {r, b - 1}, {r - 1, b}};
    // The outline did not touch these pixels, so the background still in the image shows through
    // by a quarter.
    for (const auto &pt : beside)
        BlendPixel(img, pt[0], pt[1], frame);
}

QImage ComboArrowImage(bool chevron, bool large, const QColor &color)
{
    const int w = large ? 11 : 7, h = large ? 6 : 4;
    QImage img(w, h, QImage::Format_ARGB32);
    // A new QImage has undefined contents, so the pixels outside the arrow must be cleared.
    img.fill(Qt::transparent);
    for (int row = 0; row < h; ++row) {
        // Each row is one pixel shorter at both ends: in the 7x4 arrow 0-6, 1-5, 2-4 and the tip
        // at 3.
        const int a = row, b = w - 1 - row;
        if (a > b)
            break;
        for (int x = a; x <= b; ++x)
            if (!chevron || x == a || x == b)
                img.setPixelColor(x, row, color);
    }
    return img;
}

} // namespace ControlPaint
