#pragma once

#include "appearance/ControlPaint.h"

#include "appearance/TMouseNotifyingWidget.h"

// The panel of the program: a container that paints its whole client area in one of eight
// styles, can blend that painting over its parent by an opacity, draws up to four frame lines and
// can carry a flat one- or two-colour border around the client area.
class TPanelEx : public TMouseNotifyingWidget {
    Q_OBJECT
public:
    enum TvgStyle { vgVista, vgGlass, vgSimple, vgMulti, vgAlpha, vgDual, vgSolid, vgWindowsTheme };
    enum TCustomBorder { ecbNone, ecbSingle, ecbDouble };
    enum TBorderStyle { bsNone, bsSingle };
    enum TFrameOption { frLeft = ControlPaint::FrameLeft, frTop = ControlPaint::FrameTop,
                        frRight = ControlPaint::FrameRight, frBottom = ControlPaint::FrameBottom };

    explicit TPanelEx(QWidget *parent = nullptr);

    TvgStyle Style() const { return style_; }
    void SetStyle(TvgStyle s);
    WinColor Color1() const { return color_[0]; }
    WinColor Color2() const { return color_[1]; }
    WinColor Color3() const { return color_[2]; }
    WinColor Color4() const { return color_[3]; }
    void SetColor1(WinColor c);
    void SetColor2(WinColor c);
    void SetColor3(WinColor c);
    void SetColor4(WinColor c);
    int Steps() const { return steps_; }
    void SetSteps(int steps);                 // a byte
    int DualGradTopPercent() const { return dualTop_; }
    void SetDualGradTopPercent(int percent);  // clamped to 5..50
    bool Center() const { return center_; }
    void SetCenter(bool on);
    int Opacity() const { return opacity_; }
    void SetOpacity(int opacity);             // 0..255
    int Frames() const { return frames_; }
    void SetFrames(int frames);
    WinColor ColorFrame() const { return colorFrame_; }
    void SetColorFrame(WinColor c);
    WinColor ColorInnerFrame() const { return colorInnerFrame_; }
    void SetColorInnerFrame(WinColor c);
    bool EnableInnerFrame() const { return enableInnerFrame_; }
    void SetEnableInnerFrame(bool on);
    TCustomBorder EnableCustomBorder() const { return customBorder_; }
    void SetEnableCustomBorder(TCustomBorder b);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle b);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int w);

    // Width of the non-client ring (border style and custom border) on every side.
    int BorderThickness() const;
    // The painting of the client area (style, blend and frame lines) as a picture; background is
    // what lies under the panel (used by the opacity blend; may be null for opaque panels).
    QImage PaintClient(const QSize &size, const QImage *background) const;

    // The style pictures, exposed for checking their arithmetic.
    static QImage VistaImage(int w, int h, const QColor &c1, const QColor &c2, const QColor &c3,
                             const QColor &c4, bool center);
    static QImage GlassColumn(int h, const QColor &c1, const QColor &c2);
    static QImage MultiImage(int w, int h, const QColor stops[4]);

Q_SIGNALS:
    void resized();

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void UpdateMargins();
    QImage ParentBackground() const;
    void PaintStyle(QPainter &p, const QSize &size) const;
    QColor C(int i) const;

    TvgStyle style_ = vgVista;
    WinColor color_[4] = {0xFFFFFF, 0xC0C0C0, 0x00FFFF, 0x808000};
    int steps_ = 64;
    int dualTop_ = 50;
    bool center_ = false;
    int opacity_ = 255;
    int frames_ = 0;
    WinColor colorFrame_ = 0x008000;
    WinColor colorInnerFrame_ = 0x008000;
    bool enableInnerFrame_ = false;
    TCustomBorder customBorder_ = ecbNone;
    TBorderStyle borderStyle_ = bsNone;
    int bevelWidth_ = 1;
    bool grabbing_ = false;
};
