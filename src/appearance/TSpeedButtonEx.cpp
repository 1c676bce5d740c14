/*
 * Runs a push button that can stay down, share a group with its siblings and mirror a QAction. The
 * mouse handlers keep pressed_ and showDown_, State() turns these and down_ into one state, and
 * paintEvent draws from it. A release inside the button ends in Click(), which triggers the action
 * or toggles Down. SetDown applies the group rules and then calls DownChanged, which passes down_
 * to the action. The action's toggled signal leads back into SetDown, and syncingAction_ breaks
 * that circle.
 */
#include "appearance/TSpeedButtonEx.h"

#include "appearance/TImageList.h"

#include <QAction>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

using namespace ControlPaint;

TSpeedButtonEx::TSpeedButtonEx(QWidget *parent) : QWidget(parent), TButtonExSettings(this)
{
    resize(22, 23);
    setAttribute(Qt::WA_Hover);
}

void TSpeedButtonEx::SetCaption(const QString &text)
{
    if (text == caption_)
        return;
    caption_ = text;
    accelerator_.SetCaption(text);
    update();
}

void TSpeedButtonEx::SetFlat(bool on) { flat_ = on; update(); }
void TSpeedButtonEx::SetTransparent(bool on) { transparent_ = on; update(); }
void TSpeedButtonEx::SetColor(WinColor c) { color_ = c; update(); }

void TSpeedButtonEx::SetGroupIndex(int index)
{
    groupIndex_ = index;
    // Out of every group a button cannot stay down, whatever AllowAllUp says.
    if (groupIndex_ == 0 && down_) {
        // Written directly, because SetDown(false) would refuse to release the button while
        // allowAllUp_ is false.
        down_ = false;
        update();
    }
}

void TSpeedButtonEx::SetAllowAllUp(bool on)
{
    allowAllUp_ = on;
    // The whole group shares the setting.
    if (groupIndex_ != 0 && parentWidget())
        for (TSpeedButtonEx *b : parentWidget()->findChildren<TSpeedButtonEx *>(Qt::FindDirectChildrenOnly))
            if (b != this && b->groupIndex_ == groupIndex_)
                b->allowAllUp_ = on;
}

void TSpeedButtonEx::SetDown(bool down)
{
    if (groupIndex_ == 0)
        down = false;
    if (down == down_)
        return;
    // This refusal also meets a release that comes from the linked action. Siblings are therefore
    // released below by writing their down_ directly: going through SetDown would stop here and
    // leave two buttons down.
    if (down_ && !allowAllUp_)
        return;   // a group needs one button down
    down_ = down;
    if (down && parentWidget()) {
        for (TSpeedButtonEx *b : parentWidget()->findChildren<TSpeedButtonEx *>(Qt::FindDirectChildrenOnly)) {
            if (b == this || b->groupIndex_ != groupIndex_)
                continue;
            // SetGroupIndex does not copy the setting, so a button that joined the group later
            // gets it here.
            b->allowAllUp_ = allowAllUp_;
            if (b->down_) {
                b->down_ = false;
                b->DownChanged();   // a released button unchecks its action
                b->update();
            }
        }
    }
    DownChanged();
    update();
}

void TSpeedButtonEx::DownChanged()
{
    if (!action_ || !action_->isCheckable() || syncingAction_ || action_->isChecked() == down_)
        return;
    // setChecked emits toggled before it returns; the flag keeps the handler connected in
    // SetAction from calling SetDown again.
    syncingAction_ = true;
    action_->setChecked(down_);
    syncingAction_ = false;
}

void TSpeedButtonEx::SetAction(QAction *action)
{
    if (action == action_)
        return;
    if (action_)
        disconnect(action_, nullptr, this, nullptr);
    action_ = action;
    if (!action)
        return;
    connect(action, &QAction::changed, this, &TSpeedButtonEx::ActionChange);
    connect(action, &QAction::toggled, this, [this](bool on) {
        if (!syncingAction_)
            SetDown(on);
    });
    // Must run before SetDown: it may bring the group index from the action, and without one
    // SetDown turns true into false.
    ActionChange();
    if (action->isCheckable())
        SetDown(action->isChecked());
}

void TSpeedButtonEx::ActionChange()
{
    if (!action_)
        return;
    SetCaption(action_->text());
    setEnabled(action_->isEnabled());
    setToolTip(action_->toolTip());
    // Showing a button without a parent would open it as a window of its own.
    if (parentWidget())
        setVisible(action_->isVisible());
    // An action without the property yields 0, which leaves the button ungrouped.
    if (groupIndex_ == 0)
        SetGroupIndex(action_->property("GroupIndex").toInt());
    const QVariant image = action_->property("ImageIndex");
    if (image.isValid())
        SetImageIndex(image.toInt());
}

TSpeedButtonEx::TButtonState TSpeedButtonEx::State() const
{
    if (!isEnabled())
        return bsDisabled;
    // Dragging out of the button clears showDown_, so a grouped button that is already down falls
    // back to bsExclusive and others to bsUp.
    if (pressed_ && showDown_)
        return bsDown;
    return down_ ? bsExclusive : bsUp;
}

ButtonsEx::DrawState TSpeedButtonEx::DrawState() const
{
    switch (State()) {
    case bsDisabled: return ButtonsEx::Disabled;
    case bsDown: case bsExclusive: return ButtonsEx::Down;
    case bsUp: break;
    }
    return mouseInside_ ? ButtonsEx::Hover : ButtonsEx::Normal;
}

// For example, clicking the down button of a group with AllowAllUp false and a checkable action:
// trigger() unchecks the action, SetDown(false) refuses, down_ stays true, and DownChanged checks
// the action again. Without such an action Down toggles first, so the action's handlers already
// see the new value.
void TSpeedButtonEx::Click()
{
    if (action_ && action_->isCheckable() && groupIndex_ != 0) {
        // The action toggles its checked state and Down follows it; a button that may not go
        // up puts the action back.
        action_->trigger();
        DownChanged();
    } else {
        if (groupIndex_ != 0)
            SetDown(!down_);
        if (action_)
            action_->trigger();
    }
    Q_EMIT clicked();
}

void TSpeedButtonEx::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const ButtonsEx::Face face = MakeFace(caption_, isEnabled(), flat_);
    if (UseCustomDraw() && !flat_) {
        ButtonsEx::DrawCustom(p, this, face, DrawState(), false, CustomDraw1PixelBorder());
        return;
    }
    const TButtonState state = State();
    if (!transparent_)
        p.fillRect(rect(), ResolveColor(color_, palette()));
    const bool sunken = state == bsDown || state == bsExclusive;
    // A flat button gets a panel while it is sunken, or while the pointer is over it and it is
    // enabled.
    if (!flat_ || sunken || (mouseInside_ && isEnabled())) {
        QStyleOptionButton opt;
        opt.initFrom(this);
        opt.rect = rect();
        opt.state |= sunken ? QStyle::State_Sunken : QStyle::State_Raised;
        if (state == bsExclusive)
            opt.state |= QStyle::State_On;
        if (mouseInside_)
            opt.state |= QStyle::State_MouseOver;
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &opt, &p, this);
    }
    ButtonsEx::DrawImageAndCaption(p, this, rect().translated(sunken ? 1 : 0, sunken ? 1 : 0), face);
}

void TSpeedButtonEx::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !isEnabled()) {
        QWidget::mousePressEvent(e);
        return;
    }
    // The press is not passed to QWidget, which would ignore it and let it go on to the parent.
    pressed_ = true;
    showDown_ = true;
    update();
}

void TSpeedButtonEx::mouseMoveEvent(QMouseEvent *e)
{
    if (pressed_) {
        const bool inside = rect().contains(e->position().toPoint());
        if (inside != showDown_) {
            showDown_ = inside;
            update();
        }
    }
    QWidget::mouseMoveEvent(e);
}

void TSpeedButtonEx::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !pressed_) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    // Cleared before Click(), so that its handlers find the button released.
    pressed_ = false;
    showDown_ = false;
    update();
    if (rect().contains(e->position().toPoint()))
        Click();
}

void TSpeedButtonEx::mouseDoubleClickEvent(QMouseEvent *e)
{
    // On a button that is up, the second press of a quick pair counts as an ordinary press, so
    // fast clicking loses no clicks.
    if (down_)
        Q_EMIT doubleClicked();
    else
        mousePressEvent(e);
}

void TSpeedButtonEx::enterEvent(QEnterEvent *e)
{
    mouseInside_ = true;
    update();
    QWidget::enterEvent(e);
}

void TSpeedButtonEx::leaveEvent(QEvent *e)
{
    mouseInside_ = false;
    update();
    QWidget::leaveEvent(e);
}

void TSpeedButtonEx::changeEvent(QEvent *e)
{
    // Drops a press in progress, so the release that follows does not click.
    if (e->type() == QEvent::EnabledChange) {
        pressed_ = false;
        showDown_ = false;
        mouseInside_ = underMouse();
    }
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange || e->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(e);
}

#include "moc_TSpeedButtonEx.cpp"
