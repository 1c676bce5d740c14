#pragma once

#include "appearance/TAdvOfficeButtonBase.h"

// The check box of every window: unchecked, checked or (with AllowGrayed) grayed. A click, Space
// or the caption's accelerator toggles it and emits clicked(); stateChanged() follows every change
// of the state, also one made from code. A new check box is 120 by 20 pixels.
class TAdvOfficeCheckBoxEx : public TAdvOfficeButtonBase {
    Q_OBJECT
public:
    explicit TAdvOfficeCheckBoxEx(QWidget *parent = nullptr);
    TAdvOfficeCheckBoxEx(const QString &caption, QWidget *parent = nullptr);

    TCheckBoxState State() const { return state_; }
    void SetState(TCheckBoxState s);
    bool Checked() const { return state_ == cbChecked; }
    void SetChecked(bool on) { SetState(on ? cbChecked : cbUnchecked); }
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool on) { allowGrayed_ = on; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on) { readOnly_ = on; }

    // What a user's click does: the next state (unchecked -> grayed -> checked with AllowGrayed,
    // else the inverse), nothing when read-only; then clicked(). Code that must act as the user
    // calls this.
    void Toggle();
    void UserClick();

Q_SIGNALS:
    void stateChanged(int state);

protected:
    TCheckBoxState IndicatorState() const override { return state_; }
    void AcceleratorPressed() override;
    void SpaceReleased() override { UserClick(); }
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    TCheckBoxState state_ = cbUnchecked;
    bool allowGrayed_ = false;
    bool readOnly_ = false;
};
