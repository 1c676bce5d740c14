#pragma once

#include "appearance/ControlPaint.h"

#include <QWidget>

// A line or frame in the system's 3-D colours or in two colours of the program's choosing, so
// that separators and frames can follow Night Mode. A new bevel is 50 by 50 pixels.
class TBevelEx : public QWidget {
    Q_OBJECT
public:
    enum TBevelShapeEx { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer,
                         bsDualFrame };
    enum TBevelStyleEx { bsLowered, bsRaised, bsCustomColors };

    explicit TBevelEx(QWidget *parent = nullptr);

    TBevelShapeEx Shape() const { return shape_; }
    void SetShape(TBevelShapeEx s);
    TBevelStyleEx Style() const { return style_; }
    void SetStyle(TBevelStyleEx s);
    WinColor CustomColor1() const { return custom1_; }
    void SetCustomColor1(WinColor c);
    WinColor CustomColor2() const { return custom2_; }
    void SetCustomColor2(WinColor c);

protected:
    void paintEvent(QPaintEvent *) override;
    void changeEvent(QEvent *e) override;

private:
    TBevelShapeEx shape_ = bsBox;
    TBevelStyleEx style_ = bsLowered;
    WinColor custom1_ = 0x78695B;
    WinColor custom2_ = 0x323232;
};
