/*
 * Draws a group box whose frame is broken by a caption made of an optional check box, picture and
 * text, and lets that check box enable or tick the children. Geometry is computed afresh from the
 * current settings: the caption area gives the check square and the frame, and painting, mouse
 * handling and hints use the same rectangles. Relayout() turns that geometry into contents
 * margins, so settings that alter sizes must go through it, while purely visual ones only repaint.
 * A click ends in the check's SetState(), which stores the state, acts on the children and then
 * emits the signal.
 */
#include "appearance/TAdvGroupBoxEx.h"

#include "appearance/TAdvOfficeCheckBoxEx.h"
#include "appearance/TAdvOfficeRadioButtonEx.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

using namespace ControlPaint;
using namespace OfficeIndicator;

// ---- TGroupBoxCheck ----

void TGroupBoxCheck::Changed()
{
    // Used where a setting alters the caption's measurements; the other setters call update()
    // because the layout is unaffected.
    box_->Relayout();
}

void TGroupBoxCheck::SetVisible(bool on)
{
    visible_ = on;
    Changed();
}

// Setting the present state again does nothing, so no signal is repeated. Changes made by code
// take the same path as clicks. The action runs before the signal, so a handler finds the children
// already changed.
void TGroupBoxCheck::SetState(TCheckBoxState s)
{
    if (s == state_)
        return;
    state_ = s;
    box_->update();
    box_->ApplyCheckBoxAction();
    Q_EMIT box_->checkBoxClicked();
}

void TGroupBoxCheck::SetPosition(TCheckBoxPos p)
{
    position_ = p;
    Changed();
}

void TGroupBoxCheck::SetAction(TCheckBoxAction a)
{
    action_ = a;
    box_->update();
}

void TGroupBoxCheck::SetThemed(bool on)
{
    themed_ = on;
    box_->update();
}

void TGroupBoxCheck::SetCaptionVertIndent(int v)
{
    // The indent shifts only the drawn text, not the caption area, so a repaint is enough.
    captionVertIndent_ = v;
    box_->update();
}

void TGroupBoxCheck::SetCustomIconsEnabled(bool on)
{
    if (on == icons_.Enabled())
        return;
    icons_.SetEnabled(on);
    // Pictures are held only while custom icons are on. A directory or HD choice made while they
    // are off is just remembered and takes effect at this load.
    if (on)
        icons_.Load(CheckBox);
    else
        icons_.Unload();
    box_->update();
}

void TGroupBoxCheck::SetCustomIconsDirectory(const QString &dir)
{
    if (dir == icons_.Directory())
        return;
    icons_.SetDirectory(dir);
    if (icons_.Enabled())
        icons_.Load(CheckBox);
    box_->update();
}

void TGroupBoxCheck::SetCustomEnableIconHD(bool on)
{
    if (on == icons_.HD())
        return;
    icons_.SetHD(on);
    if (icons_.Enabled())
        icons_.Load(CheckBox);
    // The HD choice changes the check square from 16 to 26 pixels, which can change the caption's
    // height and so the contents margins.
    Changed();
}

void TGroupBoxCheck::SetCustomIconsImages(TImageList *list)
{
    icons_.SetImages(list);
    box_->update();
}

void TGroupBoxCheck::SetCustomIconsImagesHD(TImageList *list)
{
    icons_.SetImagesHD(list);
    box_->update();
}

void TGroupBoxCheck::Assign(const TGroupBoxCheck &other)
{
    // The owner is saved and put back around the whole-object copy, so this check goes on serving
    // its own group box. The copied state neither acts on the children nor emits the signal,
    // unlike SetState().
    TAdvGroupBoxEx *box = box_;
    *this = other;
    box_ = box;
    if (icons_.Enabled())
        icons_.Load(CheckBox);
    Changed();
}

// ---- TAdvGroupBoxEx ----

TAdvGroupBoxEx::TAdvGroupBoxEx(QWidget *parent) : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is down, and the check square
    // would not light up under the pointer.
    setMouseTracking(true);
    Relayout();
}

TAdvGroupBoxEx::TAdvGroupBoxEx(const QString &caption, QWidget *parent) : TAdvGroupBoxEx(parent)
{
    SetCaption(caption);
}

// The return leaves the setter itself, so an unchanged value causes no repaint. Both macros expand
// to several statements and are fit only as a setter's whole body.
#define ZV_SET_REPAINT(member, value) \
    if ((member) == (value))          \
        return;                       \
    (member) = (value);               \
    update()
// There is no test for equality here: setting the same value lays out again.
#define ZV_SET_RELAYOUT(member, value) \
    (member) = (value);                \
    Relayout()

void TAdvGroupBoxEx::SetCaption(const QString &text) { ZV_SET_RELAYOUT(caption_, text); }
void TAdvGroupBoxEx::SetBorderStyle(TAdvBorderStyle s) { ZV_SET_RELAYOUT(borderStyle_, s); }
void TAdvGroupBoxEx::SetCaptionPosition(TCaptionPosition p) { ZV_SET_RELAYOUT(captionPosition_, p); }
void TAdvGroupBoxEx::SetImages(TImageList *list)
{
    // Drops the old list's connections to this box, so that its later changes no longer cause a
    // layout here.
    if (images_)
        disconnect(images_, nullptr, this, nullptr);
    images_ = list;
    if (list) {
        // The caption's place depends on the picture's size: lay out again when the list
        // changes or goes away.
        connect(list, &TImageList::changed, this, [this] { Relayout(); });
        connect(list, &QObject::destroyed, this, [this] { Relayout(); });
    }
    Relayout();
}
void TAdvGroupBoxEx::SetImageIndex(int index) { ZV_SET_RELAYOUT(imageIndex_, index); }
void TAdvGroupBoxEx::SetCtl3D(bool on) { ZV_SET_RELAYOUT(ctl3D_, on); }
void TAdvGroupBoxEx::SetBorderColor(WinColor c) { ZV_SET_REPAINT(borderColor_, c); }
void TAdvGroupBoxEx::SetBorderInnerColor(WinColor c) { ZV_SET_REPAINT(borderInnerColor_, c); }
void TAdvGroupBoxEx::SetRoundEdges(bool on) { ZV_SET_REPAINT(roundEdges_, on); }
void TAdvGroupBoxEx::SetTransparent(bool on) { ZV_SET_REPAINT(transparent_, on); }
void TAdvGroupBoxEx::SetShadowEnabled(bool on) { ZV_SET_REPAINT(shadowEnabled_, on); }
void TAdvGroupBoxEx::SetShadowColor(WinColor c) { ZV_SET_REPAINT(shadowColor_, c); }
void TAdvGroupBoxEx::SetDisabledFontColor(WinColor c) { ZV_SET_REPAINT(disabledFontColor_, c); }
void TAdvGroupBoxEx::SetDisabledFontShadowColor(WinColor c) { ZV_SET_REPAINT(disabledFontShadowColor_, c); }
void TAdvGroupBoxEx::SetFontColor(WinColor c) { ZV_SET_REPAINT(fontColor_, c); }
void TAdvGroupBoxEx::SetColor(WinColor c) { ZV_SET_REPAINT(color_, c); }

#undef ZV_SET_REPAINT
#undef ZV_SET_RELAYOUT

// The pixels reserved for the border when the contents margins are set. The style without a border
// still reserves 1, and the double style in 3D reserves 4 for its two pairs of lines.
int TAdvGroupBoxEx::FrameWidth() const
{
    switch (borderStyle_) {
    case bsAdvNone: return 1;
    case bsAdvSingle: return ctl3D_ ? 2 : 1;
    default: return ctl3D_ ? 4 : 2;
    }
}

QSize TAdvGroupBoxEx::TextSize() const
{
    if (caption_.isEmpty())
        return QSize(0, 0);
    // Qt::TextShowMnemonic keeps the & of a shortcut out of the width, matching the flags
    // paintEvent() draws with.
    return QFontMetrics(font()).boundingRect(QRect(0, 0, 1000, 100), Qt::TextSingleLine | Qt::TextShowMnemonic,
                                             caption_).size();
}

QSize TAdvGroupBoxEx::ImageSize() const
{
    if (images_ && imageIndex_ >= 0)
        return images_->Size();
    return QSize(0, 0);
}

bool TAdvGroupBoxEx::HasCaption() const
{
    return !caption_.isEmpty() || check_.Visible() || !ImageSize().isEmpty();
}

// A 16 pixel check, a 16 by 16 picture and text of 60 by 14 give a width of 16 + 3 + 16 + 3 + 60 =
// 98 and a height of 16 + 2 = 18. At the top right of a box 300 wide, the area starts at 300 - 7 -
// 98 = 195. An empty caption still gives a height of 2, so FrameRect() and the clipping in
// paintEvent() ask HasCaption() first.
QRect TAdvGroupBoxEx::CaptionArea() const
{
    const QSize text = TextSize(), image = ImageSize();
    const bool hasText = !text.isEmpty(), hasImage = !image.isEmpty();
    const int g1 = hasText && hasImage ? 3 : 0;
    const int c = check_.Visible() ? (check_.CustomEnableIconHD() ? 26 : 16) : 0;
    const int g2 = check_.Visible() && (hasText || hasImage) ? 3 : 0;
    const int cw = c + g2 + image.width() + g1 + text.width();
    const int ch = std::max({c, image.height(), text.height()}) + 2;
    int left = 7;
    switch (captionPosition_) {
    case cpTopLeft: case cpBottomLeft: left = 7; break;
    case cpTopRight: case cpBottomRight: left = width() - 7 - cw; break;
    case cpTopCenter: case cpBottomCenter: left = (width() - cw) / 2; break;
    }
    // Depends on the order of the enumeration: the top positions must come no later than
    // cpTopCenter and the bottom ones after it. FrameRect() and Relayout() make the same
    // comparison.
    const bool top = captionPosition_ <= cpTopCenter;
    return QRect(left, top ? 0 : height() - ch, cw, ch);
}

// Serves as the drawing place, the click target and the hint area at once. A hidden check gives an
// empty rectangle, which contains no point.
QRect TAdvGroupBoxEx::CheckSquare() const
{
    if (!check_.Visible())
        return QRect();
    const QRect area = CaptionArea();
    const int c = check_.CustomEnableIconHD() ? 26 : 16;
    const int top = area.top() + (area.height() - c) / 2;
    const int left = check_.Position() == TGroupBoxCheck::cpLeft ? area.left() : area.left() + area.width() - c;
    return QRect(left, top, c, c);
}

// The border runs through the middle of the caption: a caption 18 high at the top moves the
// frame's top edge down by 9. At the bottom, the two double-line styles move it up by 8 instead of
// 9.
QRect TAdvGroupBoxEx::FrameRect() const
{
    QRect r = rect();
    if (!HasCaption())
        return r;
    const int ch = CaptionArea().height();
    if (captionPosition_ <= cpTopCenter)
        r.setTop(r.top() + ch / 2);
    else
        r.setBottom(r.bottom() - (borderStyle_ == bsAdvDouble || borderStyle_ == bsAdvDualColors ? ch / 2 - 1 : ch / 2));
    return r;
}

void TAdvGroupBoxEx::Relayout()
{
    const int fw = FrameWidth();
    const int ch = CaptionArea().height();
    const int edge = std::max(fw, ch);
    const bool top = captionPosition_ <= cpTopCenter;
    // The caption's side reserves the larger of border and caption, plus 1. A border of 1 with a
    // caption 18 high on top gives margins of 2 at the left, 19 at the top and 2 at the right and
    // bottom.
    setContentsMargins(fw + 1, (top ? edge : fw) + 1, fw + 1, (top ? fw : edge) + 1);
    update();
}

void TAdvGroupBoxEx::ApplyCheckBoxAction()
{
    // The grayed state stands for neither choice, so the children keep whatever they have.
    if (!isEnabled() || !check_.Visible() || check_.State() == cbGrayed ||
        check_.Action() == TGroupBoxCheck::caNone)
        return;
    const bool on = check_.Checked();
    // Only direct children are handled. Check boxes nested deeper are not ticked, though disabling
    // a child also disables what it contains.
    const auto children = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (check_.Action() == TGroupBoxCheck::caDisable) {
            child->setEnabled(on);
        } else if (auto *office = qobject_cast<TAdvOfficeCheckBoxEx *>(child)) {
            // SetChecked() is followed by an explicit click notice for this kind of check box,
            // while a plain QCheckBox below is only set.
            office->SetChecked(on);
            office->NotifyClicked();   // once per child
        } else if (auto *plain = qobject_cast<QCheckBox *>(child)) {
            plain->setChecked(on);
        }
    }
}

TAdvOfficeRadioButtonEx *TAdvGroupBoxEx::CheckedRadioButton(int groupIndex) const
{
    for (TAdvOfficeRadioButtonEx *b : findChildren<TAdvOfficeRadioButtonEx *>(Qt::FindDirectChildrenOnly))
        if (b->GroupIndex() == groupIndex && b->Checked())
            return b;
    return nullptr;
}

// Brings the children into line with the check's state at the first showing, when they have
// normally been added; later showings leave them alone. This emits no checkBoxClicked.
void TAdvGroupBoxEx::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!actionApplied_) {
        actionApplied_ = true;
        ApplyCheckBoxAction();
    }
}

namespace {
// A rectangle as the platform draws one: right and bottom edges exclusive.
void FrameBox(QPainter &p, int l, int t, int r, int b, const QColor &c, bool round)
{
    // An invalid colour means that no line is drawn, and a rectangle under 2 pixels either way has
    // no room for an outline.
    if (r - l < 2 || b - t < 2 || !c.isValid())
        return;
    // A one pixel outline reaches one pixel past the rectangle's width, hence the further less one
    // below: l = 0 and r = 100 give a width of 99 and colour columns 0 to 99.
    p.setPen(c);
    p.setBrush(Qt::NoBrush);
    if (round)
        p.drawRoundedRect(QRect(l, t, r - l - 1, b - t - 1), 3, 3);
    else
        p.drawRect(QRect(l, t, r - l - 1, b - t - 1));
}
}

// The order is background, check, picture, text and then frame. The frame comes last because its
// clip region would otherwise cut off the caption.
void TAdvGroupBoxEx::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette &pal = palette();
    if (!transparent_)
        p.fillRect(rect(), ResolveColor(color_, pal));
    const bool caption = HasCaption();
    const QRect area = CaptionArea();

    // The check box.
    if (check_.Visible()) {
        const QRect sq = CheckSquare();
        const Look look = ChooseLook(isEnabled(), checkPressed_, checkHot_);
        // A custom icon takes precedence, then the themed drawing, then the built-in picture,
        // which is stretched to 23 by 23 for the HD square and otherwise drawn at its own size.
        const QPixmap icon = check_.IconSet().Picture(OfficeIndicator::CheckBox, check_.State(), look);
        if (!icon.isNull())
            p.drawPixmap(sq.left() + 1, sq.top() + 2, icon);
        else if (check_.Themed())
            DrawThemed(p, this, QRect(sq.left() + 1, sq.top() + 1, ThemedSize(this, OfficeIndicator::CheckBox), ThemedSize(this, OfficeIndicator::CheckBox)),
                       OfficeIndicator::CheckBox, check_.State(), look);
        else if (check_.CustomEnableIconHD())
            p.drawImage(QRect(sq.left() + 1, sq.top() + 2, 23, 23), BuiltInPicture(OfficeIndicator::CheckBox, check_.State(), look));
        else
            p.drawImage(sq.left() + 1, sq.top() + 1, BuiltInPicture(OfficeIndicator::CheckBox, check_.State(), look));
    }

    // Image and text.
    int textLeft = area.left();
    // QRect::right() is the last column inside; the + 1 makes this an exclusive edge, so that a
    // width is a plain difference.
    int textRight = area.right() + 1;
    if (check_.Visible()) {
        const int c = CheckSquare().width();
        if (check_.Position() == TGroupBoxCheck::cpLeft)
            textLeft += c + 3;
        else
            textRight -= c + 3;
    }
    if (!ImageSize().isEmpty()) {
        // A size that is not empty already implies a list and an index of at least 0. The gap of 3
        // must match the one counted in CaptionArea(), or the text would run out of its place.
        images_->Draw(p, textLeft, area.top(), imageIndex_, isEnabled());
        textLeft += ImageSize().width() + 3;
    }
    if (!caption_.isEmpty()) {
        const QRect tr(textLeft, area.top() + check_.CaptionVertIndent(), std::max(textRight - textLeft, 0), area.height());
        const int flags = Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::AlignVCenter | Qt::AlignLeft;
        p.setFont(font());
        // The shadow goes first, one pixel right and down, so that the text itself covers it where
        // they overlap.
        if (shadowEnabled_) {
            p.setPen(ResolveColor(isEnabled() ? shadowColor_ : disabledFontShadowColor_, pal));
            p.drawText(tr.translated(1, 1), flags, caption_);
        }
        p.setPen(ResolveColor(isEnabled() ? fontColor_ : disabledFontColor_, pal));
        p.drawText(tr, flags, caption_);
    }

    // The frame, interrupted under the caption.
    if (caption)
        p.setClipRegion(QRegion(rect()).subtracted(QRegion(area.adjusted(-1, -1, 1, 1))));
    const QRect f = FrameRect();
    const int l = f.left(), t = f.top(), r = f.right() + 1, b = f.bottom() + 1;
    const QColor border = ResolveColor(borderColor_, pal);
    switch (borderStyle_) {
    case bsAdvSingle:
        FrameBox(p, l, t, r, b, border, roundEdges_);
        break;
    case bsAdvDouble:
        if (ctl3D_) {
            // From the left edge inwards the columns come out grey, white, grey, white, the 4
            // pixels that FrameWidth() counts. The calls overlap, so their order decides which
            // colour remains.
            const QColor grey(0x80, 0x80, 0x80);
            FrameBox(p, l + 1, t + 1, r, b, Qt::white, roundEdges_);
            FrameBox(p, l, t, r - 1, b - 1, grey, roundEdges_);
            FrameBox(p, l + 3, t + 3, r - 1, b - 1, Qt::white, roundEdges_);
            FrameBox(p, l + 2, t + 2, r - 2, b - 2, grey, roundEdges_);
        } else {
            FrameBox(p, l, t, r, b, border, roundEdges_);
            FrameBox(p, l + 2, t + 2, r - 2, b - 2, border, roundEdges_);
        }
        break;
    case bsAdvDualColors: {
        const QColor inner = ResolveColor(borderInnerColor_, pal);
        FrameBox(p, l + 1, t + 1, r - 1, b - 1, inner, false);
        // The inner line keeps square corners; with a rounded border, a point is added one pixel
        // diagonally inside each of them. The outer border is drawn afterwards, so its colour wins
        // where its curves cross the inner line.
        if (roundEdges_ && inner.isValid()) {
            p.setPen(inner);
            p.drawPoint(l + 2, t + 2);
            p.drawPoint(r - 3, t + 2);
            p.drawPoint(l + 2, b - 3);
            p.drawPoint(r - 3, b - 3);
        }
        FrameBox(p, l, t, r, b, border, roundEdges_);
        break;
    }
    case bsAdvNone:
        break;
    }
}

void TAdvGroupBoxEx::changeEvent(QEvent *e)
{
    // A new font changes the text size and with it the caption area and margins, so a repaint
    // alone would not do.
    if (e->type() == QEvent::FontChange)
        Relayout();
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(e);
}

void TAdvGroupBoxEx::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && isEnabled() && check_.Visible() &&
        CheckSquare().contains(e->position().toPoint())) {
        checkPressed_ = true;
        // Remembers that the press began on the square, which the later move and release depend
        // on. The event stops here and is not passed to the base class.
        checkCaptured_ = true;
        update();
        return;
    }
    QWidget::mousePressEvent(e);
}

void TAdvGroupBoxEx::mouseMoveEvent(QMouseEvent *e)
{
    if (check_.Visible() && isEnabled()) {
        const bool inside = CheckSquare().contains(e->position().toPoint());
        // While the button is held, the pressed look follows the pointer: it goes when the pointer
        // leaves the square and returns when it comes back.
        const bool pressed = checkCaptured_ && inside;
        if (inside != checkHot_ || pressed != checkPressed_) {
            checkHot_ = inside;
            checkPressed_ = pressed;
            update();
        }
    }
    QWidget::mouseMoveEvent(e);
}

void TAdvGroupBoxEx::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && checkCaptured_) {
        // The press is cleared before the state changes, because SetState() can run handlers, and
        // these must not find a press still pending.
        checkCaptured_ = false;
        checkPressed_ = false;
        update();
        // Letting go outside the square cancels the click. With grayed allowed, the cycle is
        // unchecked, grayed, checked and back to unchecked; otherwise the check just toggles.
        if (CheckSquare().contains(e->position().toPoint())) {
            if (check_.AllowGrayed())
                check_.SetState(check_.State() == cbUnchecked ? cbGrayed
                                : check_.State() == cbGrayed  ? cbChecked
                                                              : cbUnchecked);
            else
                check_.SetChecked(!check_.Checked());
        }
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

void TAdvGroupBoxEx::enterEvent(QEnterEvent *e)
{
    Q_EMIT mouseEntered();
    QWidget::enterEvent(e);
}

void TAdvGroupBoxEx::leaveEvent(QEvent *e)
{
    // Only the look is reset. The captured flag stays, so a release that still arrives here is
    // handled as the end of that press.
    checkHot_ = false;
    checkPressed_ = false;
    update();
    Q_EMIT mouseLeft();
    QWidget::leaveEvent(e);
}

bool TAdvGroupBoxEx::event(QEvent *e)
{
    // The check box's hint replaces the box's hint while the pointer is over the square.
    if (e->type() == QEvent::ToolTip && check_.Visible() && !check_.Hint().isEmpty()) {
        auto *help = static_cast<QHelpEvent *>(e);
        if (CheckSquare().contains(help->pos())) {
            QToolTip::showText(help->globalPos(), check_.Hint(), this);
            // Returning true keeps the base class from showing the box's own hint; elsewhere in
            // the box, or with no hint set for the check, the event goes on to it.
            return true;
        }
    }
    return QWidget::event(e);
}

#include "moc_TAdvGroupBoxEx.cpp"
