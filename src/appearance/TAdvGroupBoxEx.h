#pragma once

#include "appearance/OfficeIndicator.h"

#include <QPointer>
#include <QWidget>

class TAdvGroupBoxEx;
class TAdvOfficeRadioButtonEx;

// The check box in a group box's caption. Changing its state applies its action to the box's
// children and fires the box's checkBoxClicked().
class TGroupBoxCheck {
public:
    enum TCheckBoxPos { cpLeft, cpRight };
    enum TCheckBoxAction { caNone, caDisable, caCheckAll };

    explicit TGroupBoxCheck(TAdvGroupBoxEx *box) : box_(box) {}

    bool Visible() const { return visible_; }
    void SetVisible(bool on);   // does not apply the action by itself
    TCheckBoxState State() const { return state_; }
    void SetState(TCheckBoxState s);
    bool Checked() const { return state_ == cbChecked; }
    void SetChecked(bool on) { SetState(on ? cbChecked : cbUnchecked); }
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool on) { allowGrayed_ = on; }
    TCheckBoxPos Position() const { return position_; }
    void SetPosition(TCheckBoxPos p);
    TCheckBoxAction Action() const { return action_; }
    void SetAction(TCheckBoxAction a);
    QString Hint() const { return hint_; }
    void SetHint(const QString &hint) { hint_ = hint; }
    bool Themed() const { return themed_; }
    void SetThemed(bool on);
    int CaptionVertIndent() const { return captionVertIndent_; }
    void SetCaptionVertIndent(int v);
    bool CustomIconsEnabled() const { return icons_.Enabled(); }
    void SetCustomIconsEnabled(bool on);
    QString CustomIconsDirectory() const { return icons_.Directory(); }
    void SetCustomIconsDirectory(const QString &dir);
    bool CustomEnableIconHD() const { return icons_.HD(); }
    void SetCustomEnableIconHD(bool on);
    void SetCustomIconsImages(TImageList *list);
    void SetCustomIconsImagesHD(TImageList *list);
    const OfficeIndicator::IconSet &IconSet() const { return icons_; }
    // Copies every setting (not the owner).
    void Assign(const TGroupBoxCheck &other);

private:
    void Changed();

    TAdvGroupBoxEx *box_;
    bool visible_ = false;
    TCheckBoxState state_ = cbUnchecked;
    bool allowGrayed_ = false;
    TCheckBoxPos position_ = cpLeft;
    TCheckBoxAction action_ = caDisable;
    QString hint_;
    bool themed_ = true;
    int captionVertIndent_ = 0;
    OfficeIndicator::IconSet icons_;
};

// The framed group box: a single, double or two-colour frame with optional rounded corners, a
// caption (with an image and a check box) set into the frame line at one of six places. The
// children go inside the client area (the contents rectangle).
class TAdvGroupBoxEx : public QWidget {
    Q_OBJECT
public:
    enum TAdvBorderStyle { bsAdvNone, bsAdvSingle, bsAdvDouble, bsAdvDualColors };
    enum TCaptionPosition { cpTopLeft, cpTopRight, cpTopCenter, cpBottomLeft, cpBottomRight, cpBottomCenter };

    explicit TAdvGroupBoxEx(QWidget *parent = nullptr);
    TAdvGroupBoxEx(const QString &caption, QWidget *parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString &text);
    TAdvBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TAdvBorderStyle s);
    WinColor BorderColor() const { return borderColor_; }
    void SetBorderColor(WinColor c);
    WinColor BorderInnerColor() const { return borderInnerColor_; }
    void SetBorderInnerColor(WinColor c);
    bool RoundEdges() const { return roundEdges_; }
    void SetRoundEdges(bool on);
    TCaptionPosition CaptionPosition() const { return captionPosition_; }
    void SetCaptionPosition(TCaptionPosition p);
    TGroupBoxCheck &CheckBox() { return check_; }
    const TGroupBoxCheck &CheckBox() const { return check_; }
    TImageList *Images() const { return images_; }
    void SetImages(TImageList *list);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);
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
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool on);
    WinColor Color() const { return color_; }
    void SetColor(WinColor c);   // the background when not transparent

    // Geometry.
    int FrameWidth() const;
    QRect CaptionArea() const;   // empty size when there is no caption
    QRect CheckSquare() const;   // empty when the check box is hidden
    QRect FrameRect() const;
    bool HasCaption() const;

    // Applies the check box's action to the children: enables them (caDisable) or checks them
    // (caCheckAll, each child notified once); a grayed state, a hidden check box, caNone or a
    // disabled box change nothing.
    void ApplyCheckBoxAction();
    // The checked radio button among the box's own children of that GroupIndex (null: none).
    TAdvOfficeRadioButtonEx *CheckedRadioButton(int groupIndex = 0) const;

Q_SIGNALS:
    void checkBoxClicked();   // after every change of the check box's state
    void mouseEntered();
    void mouseLeft();

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    bool event(QEvent *e) override;

private:
    friend class TGroupBoxCheck;
    void Relayout();
    QSize TextSize() const;
    QSize ImageSize() const;

    QString caption_;
    TAdvBorderStyle borderStyle_ = bsAdvSingle;
    WinColor borderColor_ = 0xC0C0C0;
    WinColor borderInnerColor_ = 0xC0C0C0;
    bool roundEdges_ = false;
    TCaptionPosition captionPosition_ = cpTopLeft;
    TGroupBoxCheck check_{this};
    QPointer<TImageList> images_;   // a freed list reads as none
    int imageIndex_ = -1;
    bool transparent_ = true;
    bool shadowEnabled_ = false;
    WinColor shadowColor_ = 0x808080;
    WinColor disabledFontColor_ = 0x808080;
    WinColor disabledFontShadowColor_ = 0xFFFFFF;
    WinColor fontColor_ = ControlPaint::clWindowText;
    bool ctl3D_ = false;
    WinColor color_ = ControlPaint::clBtnFace;
    bool checkHot_ = false;
    bool checkPressed_ = false;
    bool checkCaptured_ = false;
    bool actionApplied_ = false;
};
