#include "appearance/TSpeedButtonEx.h"

#include "appearance/TImageList.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyle>
#include <QStyleOption>

using namespace ControlPaint;

TSpeedButtonEx::TSpeedButtonEx(QWidget *parent) : QWidget(parent)
{
    resize(22, 23);
    setAttribute(Qt::WA_Hover);
}

void TSpeedButtonEx::SetCaption(const QString &text)
{
    if (text == caption_)
        return;
    caption_ = text;
    UpdateShortcut();
    update();
}

void TSpeedButtonEx::UpdateShortcut()
{
    const QKeySequence key = QKeySequence::mnemonic(caption_);
    if (key.isEmpty()) {
        delete shortcut_;
        shortcut_ = nullptr;
        return;
    }
    if (!shortcut_) {
        shortcut_ = new QShortcut(this);
        connect(shortcut_, &QShortcut::activated, this, [this] {
            if (isEnabled() && isVisible())
                Click();
        });
    }
    shortcut_->setKey(key);
}

void TSpeedButtonEx::SetColors(const TButtonExColors &c)
{
    if (c == colors_)
        return;
    colors_ = c;
    if (useCustomDraw_)
        update();
}

void TSpeedButtonEx::SetUseCustomDraw(bool on) { if (on != useCustomDraw_) { useCustomDraw_ = on; update(); } }
void TSpeedButtonEx::SetCustomDraw1PixelBorder(bool on) { if (on != onePixelBorder_) { onePixelBorder_ = on; update(); } }
void TSpeedButtonEx::SetFontShadowShow_Disabled(bool on) { if (on != fontShadowShowDisabled_) { fontShadowShowDisabled_ = on; update(); } }
void TSpeedButtonEx::SetFontColor(WinColor c) { fontColor_ = c; update(); }
void TSpeedButtonEx::SetLayout(TButtonLayout l) { if (l != layout_) { layout_ = l; update(); } }
void TSpeedButtonEx::SetSpacing(int s) { if (s != spacing_) { spacing_ = s; update(); } }
void TSpeedButtonEx::SetCaptionVertIndent(int v) { if (v != captionVertIndent_) { captionVertIndent_ = v; update(); } }
void TSpeedButtonEx::SetFlat(bool on) { flat_ = on; update(); }
void TSpeedButtonEx::SetTransparent(bool on) { transparent_ = on; update(); }
void TSpeedButtonEx::SetColor(WinColor c) { color_ = c; update(); }

bool TSpeedButtonEx::SetMargin(int margin)
{
    if (margin < -1)
        return false;
    if (margin != margin_) {
        margin_ = margin;
        update();
    }
    return true;
}

void TSpeedButtonEx::SetImages(TImageList *list)
{
    if (images_)
        disconnect(images_, nullptr, this, nullptr);
    images_ = list;
    if (list)
        connect(list, &TImageList::changed, this, qOverload<>(&QWidget::update));
    update();
}

void TSpeedButtonEx::SetImageIndex(int index)
{
    if (index == imageIndex_)
        return;
    imageIndex_ = index;
    if (images_)
        update();
}

void TSpeedButtonEx::SetGroupIndex(int index)
{
    groupIndex_ = index;
    if (groupIndex_ == 0)
        SetDown(false);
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
    if (down_ && !allowAllUp_)
        return;   // a group needs one button down
    down_ = down;
    if (down && parentWidget()) {
        for (TSpeedButtonEx *b : parentWidget()->findChildren<TSpeedButtonEx *>(Qt::FindDirectChildrenOnly)) {
            if (b == this || b->groupIndex_ != groupIndex_)
                continue;
            b->allowAllUp_ = allowAllUp_;
            if (b->down_) {
                b->down_ = false;
                b->update();
            }
        }
    }
    update();
}

TSpeedButtonEx::TButtonState TSpeedButtonEx::State() const
{
    if (!isEnabled())
        return bsDisabled;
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

void TSpeedButtonEx::Click()
{
    if (groupIndex_ != 0)
        SetDown(!down_);
    Q_EMIT clicked();
}

ButtonsEx::Face TSpeedButtonEx::MakeFace() const
{
    ButtonsEx::Face f;
    f.caption = caption_;
    f.images = images_;
    f.imageIndex = imageIndex_;
    f.layout = layout_;
    f.margin = margin_;
    f.spacing = spacing_;
    f.captionVertIndent = captionVertIndent_;
    f.enabled = isEnabled();
    f.customDraw = useCustomDraw_;
    f.flat = flat_;
    f.fontShadowShowDisabled = fontShadowShowDisabled_;
    f.fontColor = fontColor_;
    f.colors = colors_;
    return f;
}

void TSpeedButtonEx::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const ButtonsEx::Face face = MakeFace();
    if (useCustomDraw_ && !flat_) {
        ButtonsEx::DrawCustom(p, this, face, DrawState(), false, onePixelBorder_);
        return;
    }
    const TButtonState state = State();
    if (!transparent_)
        p.fillRect(rect(), ResolveColor(color_, palette()));
    const bool sunken = state == bsDown || state == bsExclusive;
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
    pressed_ = false;
    showDown_ = false;
    update();
    if (rect().contains(e->position().toPoint()))
        Click();
}

void TSpeedButtonEx::mouseDoubleClickEvent(QMouseEvent *e)
{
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
    if (e->type() == QEvent::EnabledChange) {
        pressed_ = false;
        showDown_ = false;
        mouseInside_ = underMouse();
    }
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange || e->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(e);
}
