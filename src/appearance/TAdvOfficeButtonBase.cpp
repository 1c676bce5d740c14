/*
 * Lays out, paints and tracks input for a control made of a check or radio indicator and a
 * caption. IndicatorSource() picks the means of drawing, IndicatorSize() follows from it, and
 * paintEvent() places both parts through IndicatorRect() and CaptionRect(). The hover, key and
 * mouse handlers change down_ and hot_, which ChooseLook() turns into the look at the next paint.
 * Derived classes supply the check state and the response to Space and the accelerator; a mouse
 * press runs from BeginPress() to EndPress().
 */
#include "appearance/TAdvOfficeButtonBase.h"

#include "appearance/TImageList.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

using namespace ControlPaint;
using namespace OfficeIndicator;

TAdvOfficeButtonBase::TAdvOfficeButtonBase(Kind kind, QWidget *parent) : QWidget(parent), kind_(kind)
{
    // Tab and a click both give focus, which the Space handling below depends on.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

void TAdvOfficeButtonBase::SetCaption(const QString &text)
{
    if (text == caption_)
        return;
    caption_ = text;
    // The text goes on with its "&" still in it; the size hints strip that mark before measuring,
    // and painting turns it into an underline.
    accelerator_.SetCaption(text);
    updateGeometry();   // a layout holding the button makes room for the new text
    update();
}

// Returns from the calling setter when the value is unchanged, so code after the macro runs only
// on a real change. It expands to several statements, so it can't be the body of an unbraced if.
#define ZV_SET(member, value) \
    if ((member) == (value))  \
        return;               \
    (member) = (value);       \
    update()

void TAdvOfficeButtonBase::SetAlignment(TAlignment a) { ZV_SET(alignment_, a); }
void TAdvOfficeButtonBase::SetButtonVertAlign(TTextLayout l) { ZV_SET(buttonVertAlign_, l); }
void TAdvOfficeButtonBase::SetCaptionVertAlign(TTextLayout l) { ZV_SET(captionVertAlign_, l); }
void TAdvOfficeButtonBase::SetCaptionIndent(int indent)
{
    ZV_SET(captionIndent_, indent);
    updateGeometry();
}
void TAdvOfficeButtonBase::SetShadowEnabled(bool on) { ZV_SET(shadowEnabled_, on); }
void TAdvOfficeButtonBase::SetShadowColor(WinColor c) { ZV_SET(shadowColor_, c); }
void TAdvOfficeButtonBase::SetDisabledFontColor(WinColor c) { ZV_SET(disabledFontColor_, c); }
void TAdvOfficeButtonBase::SetDisabledFontShadowColor(WinColor c) { ZV_SET(disabledFontShadowColor_, c); }
void TAdvOfficeButtonBase::SetFontColor(WinColor c) { ZV_SET(fontColor_, c); }
void TAdvOfficeButtonBase::SetThemed(bool on) { ZV_SET(themed_, on); }

#undef ZV_SET

void TAdvOfficeButtonBase::SetCustomIconsEnabled(bool on)
{
    if (on == icons_.Enabled())
        return;
    icons_.SetEnabled(on);
    // The directory and HD setters load only while the set is enabled, so settings made earlier
    // take effect here.
    if (on)
        icons_.Load(kind_);
    else
        icons_.Unload();
    update();
}

void TAdvOfficeButtonBase::SetCustomIconsDirectory(const QString &dir)
{
    if (dir == icons_.Directory())
        return;
    icons_.SetDirectory(dir);
    if (icons_.Enabled()) {
        icons_.Load(kind_);
        update();
    }
}

void TAdvOfficeButtonBase::SetCustomEnableIconHD(bool on)
{
    if (on == icons_.HD())
        return;
    icons_.SetHD(on);
    if (icons_.Enabled())
        icons_.Load(kind_);   // again at the new size
    update();
}

void TAdvOfficeButtonBase::SetCustomIconsImages(TImageList *list)
{
    icons_.SetImages(list);
    // The unique connection keeps a list that is set twice, or used for both sizes, from causing
    // two repaints per change.
    if (list)
        connect(list, &TImageList::changed, this, qOverload<>(&QWidget::update), Qt::UniqueConnection);
    update();
}

void TAdvOfficeButtonBase::SetCustomIconsImagesHD(TImageList *list)
{
    icons_.SetImagesHD(list);
    if (list)
        connect(list, &TImageList::changed, this, qOverload<>(&QWidget::update), Qt::UniqueConnection);
    update();
}

int TAdvOfficeButtonBase::IndicatorSource() const
{
    const Look look = ChooseLook(isEnabled(), down_, hot_);
    // The icon set wins only if it has a picture for this very state and look; otherwise drawing
    // falls back to the style or the built-in picture. The source, and with it the indicator's
    // size, can therefore change with hover or press.
    if (!icons_.Picture(kind_, IndicatorState(), look).isNull())
        return 0;
    return themed_ ? 1 : 2;
}

int TAdvOfficeButtonBase::IndicatorSize() const
{
    switch (IndicatorSource()) {
    case 0: return icons_.IndicatorSize();
    case 1: return ThemedSize(this, kind_);
    default: return icons_.HD() ? 23 : 13;
    }
}

QRect TAdvOfficeButtonBase::IndicatorRect() const
{
    const int s = IndicatorSize();
    const int th = QFontMetrics(font()).height();
    int top = 0;
    switch (buttonVertAlign_) {
    // Centres the indicator on the first caption line, then lowers it by 2: a line height of 16
    // and a size of 13 give 1 + 2 = 3.
    case tlTop: top = (th - s) / 2 + 2; break;
    case tlCenter: top = height() / 2 - s / 2; break;
    case tlBottom: top = height() - s - (kind_ == RadioButton ? 2 : 0); break;
    }
    const bool right = alignment_ == taRightJustify || layoutDirection() == Qt::RightToLeft;
    // A check box leaves one pixel column free at the right edge, a radio button none: at width
    // 100 and size 13 they start at 86 and 87.
    const int left = right ? width() - s - (kind_ == RadioButton ? 0 : 1) : 0;
    return QRect(left, top, s, s);
}

int TAdvOfficeButtonBase::CaptionShift() const
{
    // Uses fixed widths, not IndicatorSize(), so the caption stays put when the drawing source
    // changes. Both kinds come to the same sum before the indent: 12 + 4 or 13 + 3 is 16, and 26
    // in HD.
    const bool hd = icons_.HD();
    const int indicator = kind_ == CheckBox ? (hd ? 22 : 12) : (hd ? 23 : 13);
    const int gap = kind_ == CheckBox ? 4 : 3;
    return indicator + gap + captionIndent_;
}

QSize TAdvOfficeButtonBase::sizeHint() const
{
    const QFontMetrics fm(font());
    return QSize(CaptionShift() + fm.horizontalAdvance(QString(caption_).remove('&')) + 4,
                 std::max(20, fm.height() + (kind_ == RadioButton ? 6 : 4)));
}

QSize TAdvOfficeButtonBase::minimumSizeHint() const
{
    // A layout short of room may narrow the box, but never below one line: a box squeezed to no
    // height vanishes from its window.
    if (!wordWrap_)
        return QSize(QWidget::minimumSizeHint().width(), sizeHint().height());
    const QFontMetrics fm(font());
    int widest = 0;
    for (const QString &word : QString(caption_).remove('&').split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, fm.horizontalAdvance(word));
    return QSize(CaptionShift() + widest + 4, sizeHint().height());
}

int TAdvOfficeButtonBase::heightForWidth(int width) const
{
    if (!wordWrap_)
        return QWidget::heightForWidth(width);
    // The caption's lines as the paint lays them out: over the whole width after the indicator.
    const QFontMetrics fm(font());
    // At least 1, so a control narrower than its indicator still gives a valid rectangle to
    // measure in. The huge height below leaves the line count unlimited.
    const int textWidth = std::max(1, width - CaptionShift());
    const int textHeight =
        fm.boundingRect(QRect(0, 0, textWidth, 1 << 20), Qt::TextWordWrap | Qt::TextShowMnemonic, caption_).height();
    return std::max(sizeHint().height(), textHeight + (kind_ == RadioButton ? 6 : 4));
}

void TAdvOfficeButtonBase::SetWordWrap(bool on)
{
    if (on == wordWrap_)
        return;
    wordWrap_ = on;
    QSizePolicy policy = sizePolicy();
    // Keeps the policy's flag in step with hasHeightForWidth(). sizePolicy() returns a copy, so it
    // must be set back.
    policy.setHeightForWidth(on);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

QRect TAdvOfficeButtonBase::CaptionRect() const
{
    const int shift = CaptionShift();
    QRect r = rect();
    const bool right = alignment_ == taRightJustify || layoutDirection() == Qt::RightToLeft;
    if (right)
        r.setRight(r.right() - shift);
    else
        r.setLeft(r.left() + shift);
    const int th = QFontMetrics(font()).height();
    int top = 0;
    switch (captionVertAlign_) {
    case tlTop: top = kind_ == RadioButton ? 4 : 2; break;
    case tlCenter: top = height() / 2 - th / 2; break;
    case tlBottom: top = height() - th; break;
    }
    // For a left-to-right radio button the indicator's alignment also moves the caption. With
    // height 30, line height 16 and a top-aligned caption (4), a centred indicator gives 4 + 5 - 3
    // = 6. A bottom-aligned one gives 30 - 16 - 3 = 11 whatever the caption's own alignment.
    if (kind_ == RadioButton && layoutDirection() != Qt::RightToLeft) {
        switch (buttonVertAlign_) {
        case tlTop: top -= 2; break;
        case tlCenter: top = top + (r.bottom() + 1 - top - th) / 2 - 3; break;
        case tlBottom: top = r.bottom() + 1 - th - 3; break;
        }
    }
    // Moves only the top edge; the bottom stays at the control's, leaving the rest of the height
    // for wrapped lines.
    r.setTop(top);
    return r;
}

void TAdvOfficeButtonBase::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const Look look = ChooseLook(isEnabled(), down_, hot_);
    const TCheckBoxState state = IndicatorState();
    const QRect ind = IndicatorRect();
    switch (IndicatorSource()) {
    case 0: p.drawPixmap(ind.topLeft(), icons_.Picture(kind_, state, look)); break;
    case 1: DrawThemed(p, this, ind, kind_, state, look); break;
    default: {
        const QImage pic = BuiltInPicture(kind_, state, look);
        if (icons_.HD())
            p.drawImage(QRect(ind.topLeft(), QSize(23, 23)), pic);
        else
            p.drawImage(ind.topLeft(), pic);
        break;
    }
    }

    const QRect cap = CaptionRect();
    const int flags = (wordWrap_ ? Qt::TextWordWrap : Qt::TextSingleLine) | Qt::TextShowMnemonic | Qt::AlignTop |
                      (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    p.setFont(font());
    // The shadow goes first, one pixel right and down, so that the caption covers it.
    if (shadowEnabled_) {
        p.setPen(ResolveColor(isEnabled() ? shadowColor_ : disabledFontShadowColor_, palette()));
        p.drawText(cap.translated(1, 1), flags, caption_);
    }
    p.setPen(ResolveColor(isEnabled() ? fontColor_ : disabledFontColor_, palette()));
    p.drawText(cap, flags, caption_);
}

void TAdvOfficeButtonBase::enterEvent(QEnterEvent *e)
{
    hot_ = true;
    update();
    QWidget::enterEvent(e);
}

void TAdvOfficeButtonBase::leaveEvent(QEvent *e)
{
    hot_ = false;
    update();
    QWidget::leaveEvent(e);
}

void TAdvOfficeButtonBase::changeEvent(QEvent *e)
{
    // Sizes and colours are worked out anew at each paint, so a repaint is enough to pick these
    // up.
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange ||
        e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
        update();
    QWidget::changeEvent(e);
}

void TAdvOfficeButtonBase::keyPressEvent(QKeyEvent *e)
{
    // Returning without the base call leaves the key event accepted, so Return doesn't travel on
    // to the parent.
    if (returnIsTab_ && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        focusNextChild();
        return;
    }
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
        down_ = true;
        update();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TAdvOfficeButtonBase::keyReleaseEvent(QKeyEvent *e)
{
    // Holding a key also sends repeated releases; skipping them makes one long press call
    // SpaceReleased() once.
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
        down_ = false;
        update();
        SpaceReleased();
        return;
    }
    QWidget::keyReleaseEvent(e);
}

void TAdvOfficeButtonBase::BeginPress()
{
    mouseWentDown_ = true;
    down_ = true;
    update();
}

bool TAdvOfficeButtonBase::EndPress()
{
    // Read before it is cleared. It stays true when the pointer was dragged off, so a caller that
    // cares where the button was let go must test the position itself.
    const bool wentDown = mouseWentDown_;
    mouseWentDown_ = false;
    down_ = false;
    update();
    return wentDown;
}

void TAdvOfficeButtonBase::mouseMoveEvent(QMouseEvent *e)
{
    if (mouseWentDown_) {
        const bool inside = rect().contains(e->position().toPoint());
        // Repaints only when the pointer crosses the edge, not on every move. mouseWentDown_ is
        // left alone, so dragging back in restores the pressed look.
        if (inside != down_) {
            down_ = inside;
            update();
        }
    }
    QWidget::mouseMoveEvent(e);
}

#include "moc_TAdvOfficeButtonBase.cpp"
