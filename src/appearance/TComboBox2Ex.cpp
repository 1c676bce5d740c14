#include "appearance/TComboBox2Ex.h"

#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>

using namespace ControlPaint;

TComboBox2Ex::TComboBox2Ex(QWidget *parent) : QComboBox(parent)
{
    setAttribute(Qt::WA_Hover);
    buttonWidth_ = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 2;
    setItemDelegate(new ColorBoxEx::ItemDelegate(
        [this](QPainter &p, const QStyleOptionViewItem &opt, const QModelIndex &index) {
            PaintItem(p, opt.rect, index.row(), opt.state & QStyle::State_Selected, opt.state & QStyle::State_HasFocus,
                      true);
        },
        this));
    ApplyStyle(style_);
}

void TComboBox2Ex::ApplyStyle(TComboBoxStyle s)
{
    setEditable(s == csDropDown || s == csSimple);
}

void TComboBox2Ex::SetStyle(TComboBoxStyle s)
{
    // While the custom colours are on the list stays owner-drawn; the style comes back later.
    styleBeforeCustom_ = s;
    if (customColors_)
        return;
    style_ = s;
    ApplyStyle(s);
}

void TComboBox2Ex::SetCustomColorsEnabled(bool on)
{
    if (on == customColors_)
        return;
    customColors_ = on;
    if (on) {
        styleBeforeCustom_ = style_;
        style_ = csOwnerDrawFixed;
    } else {
        style_ = styleBeforeCustom_;
    }
    ApplyStyle(style_);
    update();
}

void TComboBox2Ex::SetColors(const TComboExColors &c)
{
    if (c == colors_)
        return;
    colors_ = c;
    update();
}

void TComboBox2Ex::PaintItem(QPainter &p, const QRect &r, int index, bool selected, bool focused, bool inList)
{
    const QPalette &pal = palette();
    bool framed = false;
    if (selected && index >= 0)
        framed = ColorBoxEx::PaintSelection(p, r, colors_, customColors_, pal, inList ? 0 : 2);
    else
        p.fillRect(r, customColors_ ? ResolveColor(colors_.CustomColorBk, pal) : pal.color(QPalette::Base));
    if (index < 0)
        return;
    QColor text;
    if (!isEnabled())
        text = customColors_ ? ResolveColor(colors_.CustomColorFontDisabled, pal) : pal.color(QPalette::Disabled, QPalette::Text);
    else if (selected)
        text = customColors_ ? ResolveColor(colors_.SelectionFontCustomColor, pal) : pal.color(QPalette::HighlightedText);
    else
        text = customColors_ ? ResolveColor(colors_.CustomColorFont, pal) : pal.color(QPalette::Text);
    p.setPen(text);
    p.setFont(font());
    const QRect tr = r.translated(0, customColors_ ? colors_.CaptionVertIndent : 0).adjusted(2, 0, 0, 0);
    p.drawText(tr, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, itemText(index));
    if (colors_.ShowFocusRect && focused && selected && !framed) {
        QStyleOptionFocusRect fr;
        fr.rect = r;
        fr.palette = pal;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, &p, this);
    }
}

void TComboBox2Ex::paintEvent(QPaintEvent *e)
{
    if (!customColors_) {
        QComboBox::paintEvent(e);
        return;
    }
    QPainter p(this);
    const QPalette &pal = palette();
    p.fillRect(rect(), ResolveColor(colors_.CustomColorBk, pal));
    PaintItem(p, rect().adjusted(3, 3, -buttonWidth_ - 3, -3), currentIndex(), hasFocus(), hasFocus(), false);
    ColorBoxEx::PaintFrameAndButton(p, this, colors_, hover_ || hasFocus() || dropped_, buttonWidth_, 1);
}

void TComboBox2Ex::enterEvent(QEnterEvent *e)
{
    QComboBox::enterEvent(e);
    if (customColors_) {
        hover_ = true;
        update();
    }
}

void TComboBox2Ex::leaveEvent(QEvent *e)
{
    QComboBox::leaveEvent(e);
    if (customColors_) {
        hover_ = false;
        update();
    }
}

void TComboBox2Ex::showPopup()
{
    dropped_ = true;
    QComboBox::showPopup();
}

void TComboBox2Ex::hidePopup()
{
    dropped_ = false;
    QComboBox::hidePopup();
    update();
}
