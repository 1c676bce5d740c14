/*
 * Holds a check box's state and turns mouse, Space and accelerator input into changes of it. User
 * input ends in UserClick, which runs Toggle and then Click, while code may set the state
 * directly. Both paths meet in SetState, which alone writes state_ after construction, repaints
 * and signals.
 */
#include "appearance/TAdvOfficeCheckBoxEx.h"

#include <QMouseEvent>

TAdvOfficeCheckBoxEx::TAdvOfficeCheckBoxEx(QWidget *parent) : TAdvOfficeButtonBase(OfficeIndicator::CheckBox, parent)
{
    resize(120, 20);
}

TAdvOfficeCheckBoxEx::TAdvOfficeCheckBoxEx(const QString &caption, QWidget *parent) : TAdvOfficeCheckBoxEx(parent)
{
    SetCaption(caption);
}

void TAdvOfficeCheckBoxEx::SetState(TCheckBoxState s)
{
    if (s == state_)
        return;
    state_ = s;
    update();
    Q_EMIT stateChanged(int(s));
}

void TAdvOfficeCheckBoxEx::Toggle()
{
    if (readOnly_)
        return;
    if (allowGrayed_)
        SetState(state_ == cbUnchecked ? cbGrayed : state_ == cbGrayed ? cbChecked : cbUnchecked);
    else
        SetChecked(!Checked());
}

void TAdvOfficeCheckBoxEx::UserClick()
{
    // stateChanged() therefore comes before the click, and Click still runs when a read-only box
    // made Toggle do nothing.
    Toggle();
    Click();
}

void TAdvOfficeCheckBoxEx::AcceleratorPressed()
{
    UserClick();
    if (focusPolicy() & Qt::TabFocus)
        setFocus(Qt::ShortcutFocusReason);
}

void TAdvOfficeCheckBoxEx::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    if (focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);
    BeginPress();
}

void TAdvOfficeCheckBoxEx::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    // EndPress stands first in the condition, so it runs on every left release, even one outside
    // the box.
    if (EndPress() && rect().contains(e->position().toPoint()) && hasFocus())
        UserClick();
}

#include "moc_TAdvOfficeCheckBoxEx.cpp"
