/*
 * Ties a combo box's editability and item drawing to a Delphi-like style value and to the
 * custom-colour switch of its base class. A style set by the owner goes through ApplyStyle to Qt
 * at once, or waits in styleBeforeCustom_ while custom colours hold the box in csOwnerDrawFixed.
 * Painting then follows style_: an owner-drawn box with a handler leaves its items to OnDrawItem,
 * otherwise PaintItem draws the text itself.
 */
#include "appearance/TComboBox2Ex.h"

#include <QLineEdit>
#include <QPainter>

using namespace ControlPaint;

TComboBox2Ex::TComboBox2Ex(QWidget *parent) : TComboBoxExBase(parent, 2, 1)
{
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
    if (CustomColorsEnabled())
        return;
    style_ = s;
    ApplyStyle(s);
}

// Switching off restores whatever styleBeforeCustom_ holds by then: with csSimple at switch-on and
// SetStyle(csDropDownList) called meanwhile, the box comes back as csDropDownList.
void TComboBox2Ex::CustomColorsSwitched(bool on)
{
    if (on) {
        styleBeforeCustom_ = style_;
        style_ = csOwnerDrawFixed;
    } else {
        style_ = styleBeforeCustom_;
    }
    ApplyStyle(style_);
}

void TComboBox2Ex::PaintStandard(QPaintEvent *e)
{
    // An owner-drawn list shows its current item the owner's way on the closed box too.
    if (OwnerDrawn() && OnDrawItem)
        PaintStandardFrameWithItem();
    else
        TComboBoxExBase::PaintStandard(e);
}

void TComboBox2Ex::PaintItem(QPainter &p, const QRect &r, int index, bool selected, bool focused, bool inList)
{
    const QPalette &pal = palette();
    const bool custom = CustomColorsEnabled();
    const TComboExColors &colors = Colors();
    if (OwnerDrawn() && OnDrawItem) {
        const bool bar = selected && index >= 0;
        const QColor brush = !bar ? ItemBackground()
                             : custom ? ResolveColor(colors.SelectionBarCustomColor_Top, pal)
                                      : pal.color(QPalette::Highlight);
        p.setFont(font());
        p.setPen(ItemTextColor(bar));
        p.setBrush(brush);
        // Without a current item there is just background to fill, so the handler is not called
        // with a negative index.
        if (index < 0) {
            p.fillRect(r, brush);
            return;
        }
        TOwnerDrawState state;
        state.selected = selected;
        state.focused = focused;
        state.comboBoxEdit = !inList;
        state.disabled = !isEnabled();
        // The handler may change pen, brush or clipping; save and restore keep that away from the
        // focus rectangle drawn next.
        p.save();
        OnDrawItem(this, index, r, p, state);
        p.restore();
        if (colors.ShowFocusRect && focused && selected)
            PaintFocusRect(p, r);
        return;
    }
    bool framed = false;
    if (selected && index >= 0)
        framed = ColorBoxEx::PaintSelection(p, r, colors, custom, pal, inList ? 0 : 2);
    else
        p.fillRect(r, ItemBackground());
    if (index < 0)
        return;
    p.setPen(ItemTextColor(selected));
    p.setFont(font());
    const QRect tr = r.translated(0, custom ? colors.CaptionVertIndent : 0).adjusted(2, 0, 0, 0);
    p.drawText(tr, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, itemText(index));
    // When PaintSelection reports that it drew a frame, the focus rectangle is left out.
    if (colors.ShowFocusRect && focused && selected && !framed)
        PaintFocusRect(p, r);
}

#include "moc_TComboBox2Ex.cpp"
