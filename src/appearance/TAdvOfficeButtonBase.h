#pragma once

#include "appearance/CaptionAccelerator.h"
#include "appearance/OfficeIndicator.h"

#include <QPointer>
#include <QWidget>

// What the office-style check box and radio button share: the caption beside an indicator drawn
// from an icon set, the style or our own pictures, hot and pressed looks, an optional caption
// shadow, disabled colours, and an accelerator taken from the caption's "&".
class TAdvOfficeButtonBase : public QWidget {
    Q_OBJECT
public:
    QString Caption() const { return caption_; }
    void SetCaption(const QString &text);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment a);   // taLeftJustify: indicator left; taRightJustify: right
    TTextLayout ButtonVertAlign() const { return buttonVertAlign_; }
    void SetButtonVertAlign(TTextLayout l);
    TTextLayout CaptionVertAlign() const { return captionVertAlign_; }
    void SetCaptionVertAlign(TTextLayout l);
    int CaptionIndent() const { return captionIndent_; }
    void SetCaptionIndent(int indent);
    bool ShadowEnabled() const { return shadowEnabled_; }
    void SetShadowEnabled(bool on);
    WinColor ShadowColor() const { return shadowColor_; }
    void SetShadowColor(WinColor c);
    WinColor DisabledFontColor() const { return disabledFontColor_; }
    void SetDisabledFontColor(WinColor c);
    WinColor DisabledFontShadowColor() const { return disabledFontShadowColor_; }
    void SetDisabledFontShadowColor(WinColor c);
    WinColor FontColor() const { return fontColor_; }
    void SetFontColor(WinColor c);
    bool Themed() const { return themed_; }
    void SetThemed(bool on);
    bool Down() const { return down_; }
    void SetDown(bool down) { down_ = down; }   // only stores, as the pressed look is transient
    // A caption too long for the width wraps onto further lines, and the control grows in height.
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on);
    bool ReturnIsTab() const { return returnIsTab_; }
    void SetReturnIsTab(bool on) { returnIsTab_ = on; }
    bool Hot() const { return hot_; }

    // The icon set.
    bool CustomIconsEnabled() const { return icons_.Enabled(); }
    void SetCustomIconsEnabled(bool on);
    QString CustomIconsDirectory() const { return icons_.Directory(); }
    void SetCustomIconsDirectory(const QString &dir);
    bool CustomEnableIconHD() const { return icons_.HD(); }
    void SetCustomEnableIconHD(bool on);
    TImageList *CustomIconsImages() const { return icons_.Images(); }
    void SetCustomIconsImages(TImageList *list);
    TImageList *CustomIconsImagesHD() const { return icons_.ImagesHD(); }
    void SetCustomIconsImagesHD(TImageList *list);
    const OfficeIndicator::IconSet &IconSet() const { return icons_; }

    // Where the indicator and the caption go in the current size.
    QRect IndicatorRect() const;
    QRect CaptionRect() const;
    // Which of the three means draws the indicator now: 0 icon set, 1 style, 2 own picture.
    int IndicatorSource() const;

    // Reports a click as the user's (for code that acts for the user, like a group box's
    // "check all").
    void NotifyClicked() { Q_EMIT clicked(); }

Q_SIGNALS:
    void clicked();   // the user clicked, pressed Space or the accelerator

protected:
    TAdvOfficeButtonBase(OfficeIndicator::Kind kind, QWidget *parent);

    virtual TCheckBoxState IndicatorState() const = 0;
    virtual void AcceleratorPressed() = 0;
    // What Space does when it is let go (the pressed look is already off).
    virtual void SpaceReleased() = 0;
    void Click() { Q_EMIT clicked(); }

    // A left press on the control: remembered, with the pressed look.
    void BeginPress();
    // The left button let go: the pressed look ends; true when the press began on this control.
    bool EndPress();

public:
    // Indicator, gap, caption indent and caption.
    QSize sizeHint() const override;
    // With word wrap: room for the longest word; the height follows the width.
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return wordWrap_; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void changeEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;   // the pressed look follows the held pointer

    bool mouseWentDown_ = false;

private:
    int IndicatorSize() const;
    int CaptionShift() const;   // indicator width, gap and caption indent

    OfficeIndicator::Kind kind_;
    QString caption_;
    TAlignment alignment_ = taLeftJustify;
    TTextLayout buttonVertAlign_ = tlTop;
    TTextLayout captionVertAlign_ = tlTop;
    int captionIndent_ = 0;
    bool shadowEnabled_ = false;
    WinColor shadowColor_ = 0x808080;
    WinColor disabledFontColor_ = 0x808080;
    WinColor disabledFontShadowColor_ = 0xFFFFFF;
    WinColor fontColor_ = ControlPaint::clWindowText;
    bool themed_ = false;
    bool down_ = false;
    bool returnIsTab_ = false;
    bool wordWrap_ = false;
    bool hot_ = false;
    OfficeIndicator::IconSet icons_;
    CaptionAccelerator accelerator_{this, [this] { AcceleratorPressed(); }};

    friend class TAdvOfficeCheckBoxEx;
    friend class TAdvOfficeRadioButtonEx;
};
