/*
 * Draws a combo box either in the style's look or with its own colours. TComboBoxExBase keeps the
 * colours and the hover and drop-down flags, and paintEvent chooses between the two looks. The
 * functions in ColorBoxEx decide on the selection bar, frame and arrow and paint them. The closed
 * face and the rows of the list both go through PaintItem, so an item is drawn by one method in
 * both places.
 */
#include "appearance/ColorBoxEx.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWheelEvent>

#include <algorithm>

using namespace ControlPaint;

namespace ColorBoxEx {

bool SelectionIsGradient(const TComboExColors &c, bool customColors)
{
    return customColors && c.SelectionBarCustomColor_Top != c.SelectionBarCustomColor_Bottom;
}

bool DrawsSelectionFrame(const TComboExColors &c, bool customColors)
{
    if (!c.SelectionShowFrame || !customColors)
        return false;
    // A gradient bar gets its frame without a look at the frame colour. On a plain bar the colour
    // must be set and differ from the bar, or the frame would not show.
    if (SelectionIsGradient(c, customColors))
        return true;
    return c.SelectionShowFrameColor != clNone && c.SelectionShowFrameColor != c.SelectionBarCustomColor_Top;
}

void StateColors(const TComboExColors &c, bool enabled, bool active, WinColor &frame, WinColor &arrow)
{
    // Disabled is tested first, so a disabled box shows no focus or hover colours.
    if (!enabled) {
        frame = c.FrameColorDisabled;
        arrow = c.ButtonArrowColorDisabled;
    } else if (active) {
        frame = c.FrameColorFocused;
        arrow = c.ButtonArrowColorHover;
    } else {
        frame = c.FrameColor;
        arrow = c.ButtonArrowColor;
    }
}

QString ItemDisplayText(const QString &text, WinColor color)
{
    // Matches "Custom" anywhere in the text, in this letter case. A colour of red 10, green 20,
    // blue 30 turns the whole text into "Custom RGB(10, 20, 30)".
    if (!text.contains("Custom") || color == clNone)
        return text;
    const QColor rgb = ResolveColor(color);
    return QString("Custom RGB(%1, %2, %3)").arg(rgb.red()).arg(rgb.green()).arg(rgb.blue());
}

void PaintFrameAndButton(QPainter &p, const QComboBox *box, const TComboExColors &c, bool active, int buttonWidth,
                         int arrowShift)
{
    const QPalette &pal = box->palette();
    WinColor frame, arrow;
    StateColors(c, box->isEnabled(), active, frame, arrow);
    const QRect r = box->rect();
    const QColor bk = ResolveColor(c.CustomColorBk, pal);
    p.setBrush(Qt::NoBrush);
    p.setPen(ResolveColor(frame, pal));
    // A one-pixel pen draws the right and bottom lines just outside the rectangle's size, hence
    // the -1: a box 100 wide gets its lines in columns 0 and 99.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // For a box 100 wide and a button of 17, right() is 99 and the button covers columns 82 to 98,
    // leaving 99 to the frame.
    const QRect button(r.right() - buttonWidth - 1 + 1, r.top() + 1, buttonWidth, r.height() - 2);
    const QColor hover = ResolveColor(c.ButtonColorHover, pal);
    p.fillRect(button, active && box->isEnabled() && hover.isValid() ? hover : bk);
    const QImage img = ComboArrowImage(c.ButtonArrowNewStyle, c.ButtonArrowShowHD, ResolveColor(arrow, pal));
    p.drawImage(button.left() + (button.width() - img.width()) / 2 + arrowShift,
                button.top() + (button.height() - img.height()) / 2, img);
    // Two rings in the background colour cover the style's sunken border.
    p.setPen(bk);
    // In the same box the outer ring spans columns 1 to 81, right up to the button at 82, and the
    // second one 2 to 80.
    QRect inner = r.adjusted(1, 1, -1 - buttonWidth, -1);
    p.drawRect(inner.adjusted(0, 0, -1, -1));
    inner.adjust(1, 1, -1, -1);
    p.drawRect(inner.adjusted(0, 0, -1, -1));
}

bool PaintSelection(QPainter &p, const QRect &r, const TComboExColors &c, bool customColors, const QPalette &pal,
                    int frameRightInset)
{
    if (SelectionIsGradient(c, customColors))
        FillBands(p, r, ButtonGradientBands(r.height(), 64, ResolveColor(c.SelectionBarCustomColor_Top, pal),
                                            ResolveColor(c.SelectionBarCustomColor_Bottom, pal)));
    else
        p.fillRect(r, customColors ? ResolveColor(c.SelectionBarCustomColor_Top, pal) : pal.color(QPalette::Highlight));
    if (!DrawsSelectionFrame(c, customColors))
        return false;
    p.setBrush(Qt::NoBrush);
    p.setPen(ResolveColor(c.SelectionShowFrameColor, pal));
    // The inset shortens the frame but not the bar, which was filled over the whole of r.
    p.drawRect(r.adjusted(0, 0, -1 - frameRightInset, -1));
    return true;
}

} // namespace ColorBoxEx

// ---- TComboBoxExBase ----

TComboBoxExBase::TComboBoxExBase(QWidget *parent, int buttonExtra, int arrowShift)
    : QComboBox(parent), arrowShift_(arrowShift)
{
    setAttribute(Qt::WA_Hover);
    // The wheel over a box the user has not focused scrolls the page around it instead of
    // changing the value.
    setFocusPolicy(Qt::StrongFocus);
    // FaceRect and PaintFrameAndButton both use this width, so the item area ends where the button
    // begins.
    buttonWidth_ = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + buttonExtra;
    // The rows of the list are painted by PaintItem with true as its last argument; the closed
    // face passes false.
    setItemDelegate(new ColorBoxEx::ItemDelegate(
        [this](QPainter &p, const QStyleOptionViewItem &opt, const QModelIndex &index) {
            PaintItem(p, opt.rect, index.row(), opt.state & QStyle::State_Selected, opt.state & QStyle::State_HasFocus,
                      true);
        },
        // The list, a window of its own, keeps the application's font while the items are drawn
        // with the box's: a larger box font makes the rows higher.
        this, [this](int styleHeight) {
            // A set item height comes before the style's, but the box's font sets the floor: item
            // height 16 with a font 20 high gives 22.
            return std::max(itemHeight_ > 0 ? itemHeight_ : styleHeight, fontMetrics().height() + 2);
        }));
}

void TComboBoxExBase::SetCustomColorsEnabled(bool on)
{
    if (on == customColors_)
        return;
    customColors_ = on;
    // Runs after the flag has changed, so an override already sees the new mode, and before the
    // repaint is asked for.
    CustomColorsSwitched(on);
    // The face's margins differ between the two drawings.
    updateGeometry();
    update();
}

void TComboBoxExBase::SetColors(const TComboExColors &c)
{
    if (c == colors_)
        return;
    colors_ = c;
    update();
}

QColor TComboBoxExBase::ItemTextColor(bool selected) const
{
    const QPalette &pal = palette();
    // A disabled box ignores the selection, so its selected item has the same text colour as the
    // others.
    if (!isEnabled())
        return customColors_ ? ResolveColor(colors_.CustomColorFontDisabled, pal) : pal.color(QPalette::Disabled, QPalette::Text);
    if (selected)
        return customColors_ ? ResolveColor(colors_.SelectionFontCustomColor, pal) : pal.color(QPalette::HighlightedText);
    return customColors_ ? ResolveColor(colors_.CustomColorFont, pal) : pal.color(QPalette::Text);
}

QColor TComboBoxExBase::ItemBackground() const
{
    return customColors_ ? ResolveColor(colors_.CustomColorBk, palette()) : palette().color(QPalette::Base);
}

void TComboBoxExBase::PaintFocusRect(QPainter &p, const QRect &r) const
{
    QStyleOptionFocusRect fr;
    fr.rect = r;
    fr.palette = palette();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, &p, this);
}

QRect TComboBoxExBase::FaceRect(const QSize &size) const
{
    // The 3 pixels are the frame line and the two background rings that PaintFrameAndButton draws
    // afterwards; an item reaching further out would be painted over.
    if (customColors_)
        return QRect(QPoint(0, 0), size).adjusted(3, 3, -buttonWidth_ - 3, -3);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.rect = QRect(QPoint(0, 0), size);
    return style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
}

void TComboBoxExBase::PaintStandardFrameWithItem()
{
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // The style is handed neither text nor icon, so the item comes from PaintItem alone.
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    QPainter p(this);
    style()->drawComplexControl(QStyle::CC_ComboBox, &opt, &p, this);
    PaintItem(p, FaceRect(size()), currentIndex(), hasFocus(), false, false);
}

void TComboBoxExBase::paintEvent(QPaintEvent *e)
{
    if (!customColors_) {
        PaintStandard(e);
        return;
    }
    // Created after the standard branch has returned, because PaintStandardFrameWithItem opens a
    // painter of its own and a widget takes one at a time.
    QPainter p(this);
    p.fillRect(rect(), ResolveColor(colors_.CustomColorBk, palette()));
    PaintItem(p, FaceRect(size()), currentIndex(), hasFocus(), hasFocus(), false);
    // Comes last so that the frame, button and rings cover whatever the item painted beyond its
    // area. An open list counts as active even when the mouse has left the box.
    ColorBoxEx::PaintFrameAndButton(p, this, colors_, hover_ || hasFocus() || dropped_, buttonWidth_, arrowShift_);
}

void TComboBoxExBase::wheelEvent(QWheelEvent *e)
{
    if (!hasFocus()) {
        // An ignored wheel event goes on to the parent widget, which can then scroll.
        e->ignore();
        return;
    }
    QComboBox::wheelEvent(e);
}

void TComboBoxExBase::enterEvent(QEnterEvent *e)
{
    QComboBox::enterEvent(e);
    if (customColors_) {
        hover_ = true;
        update();
    }
}

void TComboBoxExBase::leaveEvent(QEvent *e)
{
    QComboBox::leaveEvent(e);
    if (customColors_) {
        hover_ = false;
        update();
    }
}

void TComboBoxExBase::showPopup()
{
    // Set before the list opens, so a repaint during the opening already has the active colours.
    dropped_ = true;
    QComboBox::showPopup();
}

void TComboBoxExBase::hidePopup()
{
    dropped_ = false;
    QComboBox::hidePopup();
    // The arrow and frame depend on dropped_, so the face is painted again once the list has
    // closed.
    update();
}

#include "moc_ColorBoxEx.cpp"
