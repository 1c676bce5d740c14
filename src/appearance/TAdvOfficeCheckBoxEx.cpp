#include "appearance/TAdvOfficeCheckBoxEx.h"

#include <QFontMetrics>
#include <QKeyEvent>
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
    mouseWentDown_ = true;
    if (focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);
    down_ = true;
    update();
}

void TAdvOfficeCheckBoxEx::mouseMoveEvent(QMouseEvent *e)
{
    if (mouseWentDown_) {
        // The pressed look follows the pointer in and out while the button is held.
        const bool inside = rect().contains(e->position().toPoint());
        if (inside != down_) {
            down_ = inside;
            update();
        }
    }
    QWidget::mouseMoveEvent(e);
}

void TAdvOfficeCheckBoxEx::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    const bool wentDown = mouseWentDown_;
    mouseWentDown_ = false;
    down_ = false;
    update();
    if (wentDown && rect().contains(e->position().toPoint()) && hasFocus())
        UserClick();
}

void TAdvOfficeCheckBoxEx::keyReleaseEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
        down_ = false;
        UserClick();
        return;
    }
    QWidget::keyReleaseEvent(e);
}

QSize TAdvOfficeCheckBoxEx::sizeHint() const
{
    const QFontMetrics fm(font());
    const int indicator = CustomEnableIconHD() ? 22 : 12;
    return QSize(indicator + 4 + CaptionIndent() + fm.horizontalAdvance(QString(Caption()).remove('&')) + 4,
                 std::max(20, fm.height() + 4));
}
