#pragma once

#include "appearance/ButtonsEx.h"
#include "appearance/CaptionAccelerator.h"

#include <QPointer>
#include <QWidget>

class QAction;

// The speed button of tool bars and panels. Buttons of the same parent with the same non-zero
// GroupIndex behave as one group: pushing one down releases the others; with AllowAllUp false the
// down button stays down. With UseCustomDraw it draws a rounded gradient button by state.
// Linked to an action, it takes the action's text, enabled state, hint, group index (when it has
// none) and image index, its Down follows the action's checked state and the other way round,
// and a click triggers the action.
class TSpeedButtonEx : public QWidget, public TButtonExSettings {
    Q_OBJECT
public:
    enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };

    explicit TSpeedButtonEx(QWidget *parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString &text);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int index);
    bool Down() const { return down_; }
    void SetDown(bool down);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool on);
    bool Flat() const { return flat_; }
    void SetFlat(bool on);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);
    WinColor Color() const { return color_; }
    void SetColor(WinColor c);

    TButtonState State() const;
    bool MouseInside() const { return mouseInside_; }
    // The state whose colours the custom look uses.
    ButtonsEx::DrawState DrawState() const;

    // What a user's click does: toggles Down of a grouped button, triggers the linked action,
    // then clicked().
    void Click();

    // The linked action (null: none). Its "GroupIndex" and "ImageIndex" properties, when set,
    // stand for the group index and image index an action carries.
    QAction *Action() const { return action_; }
    void SetAction(QAction *action);

Q_SIGNALS:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    // Takes the action's text, enabled state, visibility, hint, image index and, when the
    // button has none, its group index.
    void ActionChange();
    // Down is now down_: the linked action's checked state follows.
    void DownChanged();

    QString caption_;
    int groupIndex_ = 0;
    bool down_ = false;
    bool allowAllUp_ = false;
    bool flat_ = false;
    bool transparent_ = true;
    WinColor color_ = ControlPaint::clBtnFace;
    bool pressed_ = false;    // a press is being dragged
    bool showDown_ = false;   // the pointer is inside while dragging
    bool mouseInside_ = false;
    CaptionAccelerator accelerator_{this, [this] { Click(); }};
    QPointer<QAction> action_;
    bool syncingAction_ = false;   // Down and the action's checked state are being matched
};
