#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRect>

#include <vector>

class QPainter;

// Colours of the program's controls are Windows colour values (0x00BBGGRR), the form its settings
// files store; values with the high byte 0xFF name a system colour and are resolved against the
// widget's palette when painting, so that they follow palette changes.
using WinColor = quint32;

// Text placement shared by the labels and buttons.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

namespace ControlPaint {

constexpr WinColor clNone = 0x1FFFFFFF;
constexpr WinColor clDefault = 0x20000000;
constexpr WinColor clBlack = 0x000000;
constexpr WinColor clWhite = 0xFFFFFF;
constexpr WinColor clGray = 0x808080;
constexpr WinColor clSilver = 0xC0C0C0;
constexpr WinColor clWindow = 0xFF000005;
constexpr WinColor clWindowText = 0xFF000008;
constexpr WinColor clHighlight = 0xFF00000D;
constexpr WinColor clHighlightText = 0xFF00000E;
constexpr WinColor clBtnFace = 0xFF00000F;
constexpr WinColor clBtnShadow = 0xFF000010;
constexpr WinColor clGrayText = 0xFF000011;
constexpr WinColor clBtnText = 0xFF000012;
constexpr WinColor clBtnHighlight = 0xFF000014;
constexpr WinColor cl3DDkShadow = 0xFF000015;

inline bool IsSystemColor(WinColor c) { return (c & 0xFF000000u) == 0xFF000000u; }

// The colour as red, green and blue; system colours through the palette. clNone gives an invalid
// QColor. Values above 0x00FFFFFF that are not system colours keep their low 24 bits.
QColor ResolveColor(WinColor c, const QPalette &palette);
QColor ResolveColor(WinColor c);   // against the application palette
WinColor ToWinColor(const QColor &c);
inline WinColor RGBColor(int r, int g, int b)
{
    return WinColor(r & 0xFF) | (WinColor(g & 0xFF) << 8) | (WinColor(b & 0xFF) << 16);
}

// Round half to even, the rounding every colour and band computation of these controls uses.
int RoundEven(double v);

// One filled horizontal band of a gradient: rows [top, bottom) in one colour.
struct Band {
    int top;
    int bottom;
    QColor color;
};

// Buttons and colour boxes: step i of N (0 counts as 1) takes start + round(i*(end-start)/(N-1))
// per channel and covers round(i*H/N) .. that + trunc(H/N) + 1, clipped at H. A single step
// paints the start colour (the step has no width to divide).
std::vector<Band> ButtonGradientBands(int height, int steps, const QColor &top, const QColor &bottom);

// Panels: delta = (B-A)/(N-1) as a real, band height H/N as a real; band k has A + round(k*delta)
// and spans round(k*BH) (16 bits) .. + trunc(BH) + 1, clipped at H. Fewer than two steps paint A.
std::vector<Band> PanelGradientBands(int height, int steps, const QColor &a, const QColor &b);

// Splitters: N bands (0 counts as 1), delta = (T-F)/N so the last band stays one step short of
// T; band k starts at round(k*L/N) (16 bits) and is round(L/N) + 1 long.
std::vector<Band> SplitterGradientBands(int length, int steps, const QColor &from, const QColor &to);

// Fills the bands into rect, vertically (bands along y) or horizontally (along x).
void FillBands(QPainter &p, const QRect &rect, const std::vector<Band> &bands, bool alongY = true);

// Blends colour a into b by p percent: b + floor((a-b) * round(p*2.55) / 256) per channel.
QColor BlendPercent(const QColor &a, const QColor &b, int percent);
// Each channel c becomes c + 2*(255-c)/100 (integer division).
QColor Lighten2(const QColor &c);
// Each channel multiplied by (100-p)/100 and rounded.
QColor DarkenPercent(const QColor &c, int percent);
// Opacity blend of a panel: background + floor((paint - background) * opacity / 256).
int OpacityChannel(int background, int paint, int opacity);

// Frame lines shared by labels and panels: bit 0 left, 1 top, 2 right, 3 bottom; the inner lines
// (when wanted) lie one pixel further inside.
enum FrameSide { FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8 };
void DrawFrameLines(QPainter &p, int w, int h, int frames, bool inner, const QColor &outerColor,
                    const QColor &innerColor);

// The rounded gradient button of the speed and bitmap buttons (one pixel inside gradient, 5x5
// rounded frame, softened corners, optional focus ring) drawn into img, whose present pixels
// are the background under the button.
void PaintGradientButton(QImage &img, const QColor &top, const QColor &bottom, const QColor &frame,
                         bool focusRing, const QColor &focusColor);

// The arrow of the combo boxes: a chevron (a V one pixel wide meeting at the bottom centre) or a
// filled triangle (widest row on top), 7x4 or 11x6 pixels; set pixels in color, others clear.
QImage ComboArrowImage(bool chevron, bool large, const QColor &color);

} // namespace ControlPaint
