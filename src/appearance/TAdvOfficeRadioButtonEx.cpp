/*
 * Checks a radio button, unchecks the others of its group and moves the tab stop along with the
 * check. SetChecked does the state change; UserCheck adds the click for keyboard actions. The
 * mouse path checks the button when the press gives it the focus and reports its click from
 * mouseReleaseEvent.
 */
#include "appearance/TAdvOfficeRadioButtonEx.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

TAdvOfficeRadioButtonEx::TAdvOfficeRadioButtonEx(QWidget *parent)
    : TAdvOfficeButtonBase(OfficeIndicator::RadioButton, parent)
{
    resize(135, 20);
    setFocusPolicy(Qt::ClickFocus);   // not a tab stop until checked
}

TAdvOfficeRadioButtonEx::TAdvOfficeRadioButtonEx(const QString &caption, QWidget *parent)
    : TAdvOfficeRadioButtonEx(parent)
{
    SetCaption(caption);
}

void TAdvOfficeRadioButtonEx::SetChecked(bool on)
{
    if (on == checked_)
        return;
    setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
    // Set before the siblings are visited, so a slot on their toggled() already sees this button
    // as checked. With A checked, SetChecked(true) on B emits toggled(false) from A first, then
    // toggled(true) from B.
    checked_ = on;
    if (on && parentWidget()) {
        const auto siblings = parentWidget()->findChildren<TAdvOfficeRadioButtonEx *>(Qt::FindDirectChildrenOnly);
        // The recursion ends after one level, because a call with false skips this loop.
        for (TAdvOfficeRadioButtonEx *other : siblings)
            if (other != this && other->groupIndex_ == groupIndex_)
                other->SetChecked(false);
    }
    update();
    Q_EMIT toggled(on);
}

void TAdvOfficeRadioButtonEx::UserCheck()
{
    if (checked_)
        return;
    SetChecked(true);
    Click();
}

void TAdvOfficeRadioButtonEx::AcceleratorPressed()
{
    // This focus reason matches no branch of focusInEvent, so the check and the click come from
    // UserCheck alone.
    setFocus(Qt::ShortcutFocusReason);
    UserCheck();
}

void TAdvOfficeRadioButtonEx::focusInEvent(QFocusEvent *e)
{
    TAdvOfficeButtonBase::focusInEvent(e);
    // A mouse press checks the button here too, but its click is reported at release.
    if (e->reason() == Qt::MouseFocusReason)
        SetChecked(true);
    else if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason)
        UserCheck();
}

void TAdvOfficeRadioButtonEx::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    // The focus change makes focusInEvent check the button during the press. An unchecked button
    // that already has the focus is left alone here and gets checked in mouseReleaseEvent.
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    BeginPress();
}

void TAdvOfficeRadioButtonEx::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    const bool wentDown = EndPress();
    if (rect().contains(e->position().toPoint()) && !checked_)
        SetChecked(true);
    if (wentDown)
        Click();
}

TAdvOfficeRadioButtonEx *TAdvOfficeRadioButtonEx::GroupNeighbour(bool forward) const
{
    if (!parentWidget())
        return nullptr;
    QList<TAdvOfficeRadioButtonEx *> group;
    // This button stays in the list even when disabled or hidden, since its place is where the
    // step starts.
    for (TAdvOfficeRadioButtonEx *b : parentWidget()->findChildren<TAdvOfficeRadioButtonEx *>(Qt::FindDirectChildrenOnly))
        if (b->groupIndex_ == groupIndex_ && (b == this || (b->isEnabled() && !b->isHidden())))
            group << b;
    const qsizetype n = group.size();
    const qsizetype at = group.indexOf(const_cast<TAdvOfficeRadioButtonEx *>(this));
    if (n < 2 || at < 0)
        return nullptr;
    // Going back adds n - 1 instead of subtracting 1, which keeps the remainder from turning
    // negative. With n = 3 and at = 0, forward gives 1 and backward gives (0 + 2) % 3 = 2, the
    // last button.
    return group[(at + (forward ? 1 : n - 1)) % n];
}

void TAdvOfficeRadioButtonEx::keyPressEvent(QKeyEvent *e)
{
    // As in a dialog: an arrow key moves to the neighbouring button of the group and checks it.
    const int key = e->key();
    if (key == Qt::Key_Up || key == Qt::Key_Left || key == Qt::Key_Down || key == Qt::Key_Right) {
        if (TAdvOfficeRadioButtonEx *next = GroupNeighbour(key == Qt::Key_Down || key == Qt::Key_Right)) {
            next->setFocus(Qt::OtherFocusReason);
            next->UserCheck();
        }
        // An arrow key stops here even when there is no neighbour to go to.
        return;
    }
    TAdvOfficeButtonBase::keyPressEvent(e);
}

#include "moc_TAdvOfficeRadioButtonEx.cpp"
