#pragma once

#include "appearance/ColorBoxEx.h"

#include <functional>

// How an item is to be drawn, for a window that draws the items itself.
struct TOwnerDrawState {
    bool selected = false;
    bool focused = false;
    bool comboBoxEdit = false;   // the closed box's face rather than a line of the list
    bool disabled = false;
};

// The drop-down list of every dialog. With CustomColorsEnabled it becomes an owner-drawn fixed
// list painting its own selection bar, colours, flat frame and drop-down button; switched off,
// it returns to the style it had.
class TComboBox2Ex : public TComboBoxExBase {
    Q_OBJECT
public:
    enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

    explicit TComboBox2Ex(QWidget *parent = nullptr);

    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle s);
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index) { setCurrentIndex(index); }
    // The owner-drawn styles (also the one the custom colours switch to).
    bool OwnerDrawn() const { return style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable; }

    // The window's own drawing of the items of an owner-drawn list: when set, it draws every
    // item on a canvas that already has the box's font, the text colour as pen and the
    // background (or selection) colour as brush; the box adds only the focus rectangle.
    std::function<void(TComboBox2Ex *box, int index, const QRect &rect, QPainter &canvas,
                       const TOwnerDrawState &state)>
        OnDrawItem;

protected:
    void PaintItem(QPainter &p, const QRect &r, int index, bool selected, bool focused, bool inList) override;
    void CustomColorsSwitched(bool on) override;
    void PaintStandard(QPaintEvent *e) override;

private:
    void ApplyStyle(TComboBoxStyle s);

    TComboBoxStyle style_ = csDropDown;
    TComboBoxStyle styleBeforeCustom_ = csDropDown;
};
