#pragma once

#include "appearance/ControlPaint.h"

#include <QPointer>
#include <QRect>
#include <QString>

#include "appearance/TImageList.h"

class QPainter;
class QWidget;

// What the speed button and the bitmap button share: their colours by state, the placement of
// image and caption, and the rounded gradient look.
struct TButtonExColors {
    WinColor GradientColorTop = 0x4E4E4E;
    WinColor GradientColorBottom = 0x323232;
    WinColor FrameColor = 0x222222;
    WinColor FrameColor_Focused = 0xC0804C;
    WinColor GradientColorTop_Hover = 0xB97137;
    WinColor GradientColorBottom_Hover = 0x9B5C2A;
    WinColor FrameColor_Hover = 0x222222;
    WinColor GradientColorTop_Down = 0xA66632;
    WinColor GradientColorBottom_Down = 0x8C5326;
    WinColor FrameColor_Down = 0x000000;
    WinColor FontColorDisabled = ControlPaint::clGrayText;
    WinColor FontShadowColorDisabled = ControlPaint::clBtnHighlight;
    WinColor GradientColorTop_Disabled = 0xC0C0C0;
    WinColor GradientColorBottom_Disabled = 0xA4A0A0;
    WinColor FrameColor_Disabled = 0x808080;
    bool operator==(const TButtonExColors &) const = default;
};

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

namespace ButtonsEx {

enum DrawState { Normal, Hover, Down, Disabled };

// The gradient top, bottom and frame colour of a state.
void StateColors(const TButtonExColors &c, DrawState state, WinColor &top, WinColor &bottom, WinColor &frame);

// Where image and caption go in a client area: Margin and Spacing -1 centre (both -1: the free
// space split in three; Margin -1: the block centred; Spacing -1: the caption centred in what
// margin and image leave). Without an image or a caption the spacing is 0.
struct Placement {
    QRect image;
    QRect caption;
};
Placement Place(const QSize &client, const QSize &image, const QSize &caption, TButtonLayout layout, int margin,
                int spacing, bool rightToLeft);

// Everything a button's face needs to be drawn.
struct Face {
    QString caption;
    TImageList *images = nullptr;
    int imageIndex = -1;
    TButtonLayout layout = blGlyphLeft;
    int margin = -1;
    int spacing = 4;
    int captionVertIndent = 0;
    bool enabled = true;
    bool customDraw = false;
    bool flat = false;
    bool themeBlackText = true;   // the standard look forces black text on the platform's face
    bool fontShadowShowDisabled = true;
    WinColor fontColor = ControlPaint::clBtnText;
    TButtonExColors colors;
};
void DrawImageAndCaption(QPainter &p, const QWidget *w, const QRect &client, const Face &face);

// The custom look: gradient, rounded frame, softened corners (focus ring for a bitmap button)
// into a picture of the client size whose outer ring stays untouched with onePixelBorder.
void DrawCustom(QPainter &p, const QWidget *w, const Face &face, DrawState state, bool focusRing,
                bool onePixelBorder);

} // namespace ButtonsEx

// The settings the speed button and the bitmap button share, with their repaint rules: colours
// repaint only while custom drawn, the look switches always, the image index only with a list.
class TButtonExSettings {
public:
    TButtonExSettings(const TButtonExSettings &) = delete;
    TButtonExSettings &operator=(const TButtonExSettings &) = delete;

    const TButtonExColors &Colors() const { return colors_; }
    void SetColors(const TButtonExColors &c);
    bool UseCustomDraw() const { return useCustomDraw_; }
    void SetUseCustomDraw(bool on);
    bool CustomDraw1PixelBorder() const { return onePixelBorder_; }
    void SetCustomDraw1PixelBorder(bool on);
    bool FontShadowShow_Disabled() const { return fontShadowShowDisabled_; }
    void SetFontShadowShow_Disabled(bool on);
    WinColor FontColor() const { return fontColor_; }
    void SetFontColor(WinColor c);
    TImageList *Images() const { return images_; }
    void SetImages(TImageList *list);   // a change of the list repaints the button
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    TButtonLayout Layout() const { return layout_; }
    void SetLayout(TButtonLayout l);
    int Margin() const { return margin_; }
    bool SetMargin(int margin);   // below -1 is refused (false)
    int Spacing() const { return spacing_; }
    void SetSpacing(int spacing);
    int CaptionVertIndent() const { return captionVertIndent_; }
    void SetCaptionVertIndent(int v);

protected:
    explicit TButtonExSettings(QWidget *button) : button_(button) {}
    ~TButtonExSettings() = default;

    // The face to draw with these settings.
    ButtonsEx::Face MakeFace(const QString &caption, bool enabled, bool flat) const;

private:
    void Repaint();

    QWidget *button_;
    TButtonExColors colors_;
    bool useCustomDraw_ = false;
    bool onePixelBorder_ = false;
    bool fontShadowShowDisabled_ = true;
    WinColor fontColor_ = ControlPaint::clBtnText;
    QPointer<TImageList> images_;
    int imageIndex_ = -1;
    TButtonLayout layout_ = blGlyphLeft;
    int margin_ = -1;
    int spacing_ = 4;
    int captionVertIndent_ = 0;
};
