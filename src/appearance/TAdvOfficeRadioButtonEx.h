#pragma once

#include "appearance/TAdvOfficeButtonBase.h"

// The radio button of every window. Checking one unchecks the other radio buttons of the same
// parent with the same GroupIndex. Only a checked button is a tab stop; arriving by keyboard
// checks the button. toggled() follows every change; clicked() follows the user's actions (a
// mouse click fires it once, at release). A new radio button is 135 by 20 pixels.
class TAdvOfficeRadioButtonEx : public TAdvOfficeButtonBase {
    Q_OBJECT
public:
    explicit TAdvOfficeRadioButtonEx(QWidget *parent = nullptr);
    TAdvOfficeRadioButtonEx(const QString &caption, QWidget *parent = nullptr);

    bool Checked() const { return checked_; }
    void SetChecked(bool on);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int index) { groupIndex_ = index & 0xFF; }
    // The next (or previous) enabled, visible radio button of the same parent and GroupIndex, in
    // the parent's order and round the end; null when there is no other.
    TAdvOfficeRadioButtonEx *GroupNeighbour(bool forward) const;

Q_SIGNALS:
    void toggled(bool checked);

protected:
    TCheckBoxState IndicatorState() const override { return checked_ ? cbChecked : cbUnchecked; }
    void AcceleratorPressed() override;
    void SpaceReleased() override { UserCheck(); }
    void focusInEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;   // the arrow keys move through the group
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    // Checks the button as the user's action: clicked() when that changed it.
    void UserCheck();

    bool checked_ = false;
    int groupIndex_ = 0;
};
