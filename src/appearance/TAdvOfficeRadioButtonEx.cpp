#include "appearance/TAdvOfficeRadioButtonEx.h"

#include <QFocusEvent>
#include <QFontMetrics>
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
    checked_ = on;
    if (on && parentWidget()) {
        const auto siblings = parentWidget()->findChildren<TAdvOfficeRadioButtonEx *>(Qt::FindDirectChildrenOnly);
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
    mouseWentDown_ = true;
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    down_ = true;
    update();
}

void TAdvOfficeRadioButtonEx::mouseMoveEvent(QMouseEvent *e)
{
    if (mouseWentDown_) {
        const bool inside = rect().contains(e->position().toPoint());
        if (inside != down_) {
            down_ = inside;
            update();
        }
    }
    QWidget::mouseMoveEvent(e);
}

void TAdvOfficeRadioButtonEx::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    const bool wentDown = mouseWentDown_;
    mouseWentDown_ = false;
    down_ = false;
    update();
    if (rect().contains(e->position().toPoint()) && !checked_)
        SetChecked(true);
    if (wentDown)
        Click();
}

void TAdvOfficeRadioButtonEx::keyReleaseEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
        down_ = false;
        update();
        UserCheck();
        return;
    }
    QWidget::keyReleaseEvent(e);
}

QSize TAdvOfficeRadioButtonEx::sizeHint() const
{
    const QFontMetrics fm(font());
    const int indicator = CustomEnableIconHD() ? 23 : 13;
    return QSize(indicator + 3 + CaptionIndent() + fm.horizontalAdvance(QString(Caption()).remove('&')) + 4,
                 std::max(20, fm.height() + 6));
}
