#pragma once

#include "appearance/ControlPaint.h"

#include <QTimer>
#include <QWidget>

// A slider whose limits, position and steps are real numbers: arrow buttons at both ends step by
// SmallChange, a click in the track steps by LargeChange, and both repeat while held; the handle
// can be dragged. Positions always stay within Min..Max.
class TGaugeBar2 : public QWidget {
    Q_OBJECT
public:
    enum TKind { sbHorizontal, sbVertical };
    enum TStyle { rbsDefault, rbsMac };
    enum TBackgnd { bgPattern, bgSolid };
    enum TBorderStyle { bsNone, bsSingle };
    enum Zone { zNone, zBackArrow, zTrackBefore, zHandle, zTrackAfter, zForwardArrow };

    explicit TGaugeBar2(QWidget *parent = nullptr);

    float Min() const { return min_; }
    void SetMin(float x);
    float Max() const { return max_; }
    void SetMax(float x);
    float Position() const { return position_; }
    void SetPosition(float x);
    float SmallChange() const { return smallChange_; }
    void SetSmallChange(float x);
    float LargeChange() const { return largeChange_; }
    void SetLargeChange(float x);
    bool ThreeDecimalDigits() const { return threeDecimals_; }
    void SetThreeDecimalDigits(bool on) { threeDecimals_ = on; }
    int HandleSize() const { return handleSize_; }
    void SetHandleSize(int size);
    float Resolution() const { return threeDecimals_ ? 0.001f : 0.01f; }

    // The look of the arrow bar.
    TKind Kind() const { return kind_; }
    void SetKind(TKind k);
    int ButtonSize() const { return buttonSize_; }   // 0: as long as the bar is thick
    void SetButtonSize(int size);
    bool ShowArrows() const { return showArrows_; }
    void SetShowArrows(bool on);
    bool ShowHandleGrip() const { return showHandleGrip_; }
    void SetShowHandleGrip(bool on);
    TStyle Style() const { return style_; }
    void SetStyle(TStyle s);
    TBackgnd Backgnd() const { return backgnd_; }
    void SetBackgnd(TBackgnd b);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle b);
    WinColor Color() const { return color_; }
    WinColor HandleColor() const { return handleColor_; }
    WinColor ButtonColor() const { return buttonColor_; }
    WinColor HighLightColor() const { return highlightColor_; }
    WinColor ShadowColor() const { return shadowColor_; }
    WinColor BorderColor() const { return borderColor_; }
    WinColor ArrowColor() const { return arrowColor_; }
    WinColor BkColorPushed() const { return bkColorPushed_; }
    void SetColor(WinColor c) { color_ = c; update(); }
    void SetHandleColor(WinColor c) { handleColor_ = c; update(); }
    void SetButtonColor(WinColor c) { buttonColor_ = c; update(); }
    void SetHighLightColor(WinColor c) { highlightColor_ = c; update(); }
    void SetShadowColor(WinColor c) { shadowColor_ = c; update(); }
    void SetBorderColor(WinColor c) { borderColor_ = c; update(); }
    void SetArrowColor(WinColor c) { arrowColor_ = c; update(); }
    void SetBkColorPushed(WinColor c) { bkColorPushed_ = c; update(); }

    // Geometry: the track between the arrow buttons and the handle on it.
    QRect TrackRect() const;
    QRect HandleRect() const;
    Zone ZoneAt(const QPoint &pt) const;
    // One step of the auto-repeat for the zone the button went down on (a user change).
    void RepeatTick();
    bool Repeating() const { return repeat_.isActive(); }

    // A label such as "Beam Width [%2.2f]" or "Volume [%ddB]" with the value put in; only one
    // "%[width][.precision]f" or "%[width]d" conversion is read, "%%" is a per cent sign.
    static QString FormatLabel(const QString &format, double value);

Q_SIGNALS:
    void changed(float position);       // every change of Position
    void userChanged(float position);   // changes the user made through the bar

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void SetPositionBy(float x, bool user);
    int Thickness() const;
    int ArrowLength() const;
    int TrackLength() const;
    int HandleLength() const;
    void Step(Zone zone);

    float min_ = 0, max_ = 100, position_ = 0, smallChange_ = 0.01f, largeChange_ = 0.1f;
    bool threeDecimals_ = false;
    int handleSize_ = 0;
    TKind kind_ = sbHorizontal;
    int buttonSize_ = 0;
    bool showArrows_ = true;
    bool showHandleGrip_ = false;
    TStyle style_ = rbsDefault;
    TBackgnd backgnd_ = bgPattern;
    TBorderStyle borderStyle_ = bsSingle;
    WinColor color_ = ControlPaint::clBtnFace;
    WinColor handleColor_ = ControlPaint::clBtnFace;
    WinColor buttonColor_ = ControlPaint::clBtnFace;
    WinColor highlightColor_ = ControlPaint::clBtnHighlight;
    WinColor shadowColor_ = ControlPaint::clBtnShadow;
    WinColor borderColor_ = 0xFF000006;   // window frame
    WinColor arrowColor_ = ControlPaint::clBtnText;
    WinColor bkColorPushed_ = 0xFF000016;
    Zone pressZone_ = zNone;
    QPoint lastPos_;
    int dragStart_ = 0;
    float dragPosition_ = 0;
    QTimer repeat_;
    bool user_ = false;
};
