#include "appearance/TBitBtnEx.h"

#include "appearance/TImageList.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include <array>

using namespace ControlPaint;

namespace {
struct KindRow {
    const char *caption;
    bool isDefault;
    bool cancel;
    int result;
};
constexpr std::array<KindRow, 11> kKinds = {{
    {nullptr, false, false, 0},
    {"OK", true, false, TBitBtnEx::mrOk},
    {"Cancel", false, true, TBitBtnEx::mrCancel},
    {"&Help", false, false, TBitBtnEx::mrNone},
    {"&Yes", true, false, TBitBtnEx::mrYes},
    {"&No", false, true, TBitBtnEx::mrNo},
    {"&Close", false, false, TBitBtnEx::mrNone},
    {"Abort", false, false, TBitBtnEx::mrAbort},
    {"&Retry", false, false, TBitBtnEx::mrRetry},
    {"&Ignore", false, false, TBitBtnEx::mrIgnore},
    {"&All", false, false, TBitBtnEx::mrAll},
}};
}

TBitBtnEx::TBitBtnEx(QWidget *parent) : QPushButton(parent)
{
    setAttribute(Qt::WA_Hover);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &TBitBtnEx::Clicked);
}

TBitBtnEx::TBitBtnEx(TBitBtnKind kind, QWidget *parent) : TBitBtnEx(parent)
{
    SetKind(kind);
}

void TBitBtnEx::SetKind(TBitBtnKind kind, bool keepCaption)
{
    kind_ = kind;
    if (kind == bkCustom)
        return;
    const KindRow &row = kKinds[size_t(kind)];
    if (!(keepCaption && !text().isEmpty()))
        setText(QString::fromLatin1(row.caption));
    setDefault(row.isDefault);
    cancel_ = row.cancel;
    modalResult_ = row.result;
}

TBitBtnEx::TBitBtnKind TBitBtnEx::Kind() const
{
    if (kind_ == bkCustom)
        return bkCustom;
    const KindRow &row = kKinds[size_t(kind_)];
    if (isDefault() != row.isDefault || cancel_ != row.cancel || modalResult_ != row.result)
        return bkCustom;
    return kind_;
}

void TBitBtnEx::Clicked()
{
    QWidget *w = window();
    if (kind_ == bkClose && Kind() == bkClose) {
        w->close();
        return;
    }
    if (modalResult_ != mrNone)
        if (auto *dlg = qobject_cast<QDialog *>(w))
            dlg->done(modalResult_);
}

void TBitBtnEx::SetColors(const TButtonExColors &c)
{
    if (c == colors_)
        return;
    colors_ = c;
    if (useCustomDraw_)
        update();
}

void TBitBtnEx::SetUseCustomDraw(bool on) { if (on != useCustomDraw_) { useCustomDraw_ = on; update(); } }
void TBitBtnEx::SetCustomDraw1PixelBorder(bool on) { if (on != onePixelBorder_) { onePixelBorder_ = on; update(); } }
void TBitBtnEx::SetFontShadowShow_Disabled(bool on) { if (on != fontShadowShowDisabled_) { fontShadowShowDisabled_ = on; update(); } }
void TBitBtnEx::SetFontColor(WinColor c) { fontColor_ = c; update(); }
void TBitBtnEx::SetLayout(TButtonLayout l) { if (l != layout_) { layout_ = l; update(); } }
void TBitBtnEx::SetSpacing(int s) { if (s != spacing_) { spacing_ = s; update(); } }
void TBitBtnEx::SetCaptionVertIndent(int v) { if (v != captionVertIndent_) { captionVertIndent_ = v; update(); } }

bool TBitBtnEx::SetMargin(int margin)
{
    if (margin < -1)
        return false;
    if (margin != margin_) {
        margin_ = margin;
        update();
    }
    return true;
}

void TBitBtnEx::SetImages(TImageList *list)
{
    if (images_)
        disconnect(images_, nullptr, this, nullptr);
    images_ = list;
    if (list)
        connect(list, &TImageList::changed, this, qOverload<>(&QWidget::update));
    update();
}

void TBitBtnEx::SetImageIndex(int index)
{
    if (index == imageIndex_)
        return;
    imageIndex_ = index;
    if (images_)
        update();
}

ButtonsEx::DrawState TBitBtnEx::DrawState() const
{
    if (!isEnabled())
        return ButtonsEx::Disabled;
    if (isDown())
        return ButtonsEx::Down;
    return mouseInside_ ? ButtonsEx::Hover : ButtonsEx::Normal;
}

bool TBitBtnEx::ShowsFocusRing() const
{
    return (hasFocus() || isDefault()) && !isDown() && !mouseInside_ && isEnabled();
}

void TBitBtnEx::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    ButtonsEx::Face f;
    f.caption = text();
    f.images = images_;
    f.imageIndex = imageIndex_;
    f.layout = layout_;
    f.margin = margin_;
    f.spacing = spacing_;
    f.captionVertIndent = captionVertIndent_;
    f.enabled = isEnabled();
    f.customDraw = useCustomDraw_;
    f.fontShadowShowDisabled = fontShadowShowDisabled_;
    f.fontColor = fontColor_;
    f.colors = colors_;
    if (useCustomDraw_) {
        ButtonsEx::DrawCustom(p, this, f, DrawState(), ShowsFocusRing(), onePixelBorder_);
        return;
    }
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.text.clear();
    opt.icon = QIcon();
    style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, this);
    const bool sunken = isDown();
    ButtonsEx::DrawImageAndCaption(p, this, rect().translated(sunken ? 1 : 0, sunken ? 1 : 0), f);
    if (hasFocus() && isDefault()) {
        QStyleOptionFocusRect fr;
        fr.initFrom(this);
        fr.rect = rect().adjusted(4, 4, -4, -4);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, &p, this);
    }
}

void TBitBtnEx::enterEvent(QEnterEvent *e)
{
    mouseInside_ = true;
    update();
    QPushButton::enterEvent(e);
}

void TBitBtnEx::leaveEvent(QEvent *e)
{
    mouseInside_ = false;
    update();
    QPushButton::leaveEvent(e);
}

void TBitBtnEx::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange)
        update();
    QPushButton::changeEvent(e);
}
