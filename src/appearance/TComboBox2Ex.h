#pragma once

#include "appearance/ColorBoxEx.h"

// The drop-down list of every dialog. With CustomColorsEnabled it becomes an owner-drawn fixed
// list painting its own selection bar, colours, flat frame and drop-down button; switched off,
// it returns to the style it had.
class TComboBox2Ex : public QComboBox {
    Q_OBJECT
public:
    enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

    explicit TComboBox2Ex(QWidget *parent = nullptr);

    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle s);
    bool CustomColorsEnabled() const { return customColors_; }
    void SetCustomColorsEnabled(bool on);
    const TComboExColors &Colors() const { return colors_; }
    void SetColors(const TComboExColors &c);
    int ButtonWidth() const { return buttonWidth_; }
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index) { setCurrentIndex(index); }

protected:
    void paintEvent(QPaintEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void showPopup() override;
    void hidePopup() override;

private:
    void ApplyStyle(TComboBoxStyle s);
    void PaintItem(QPainter &p, const QRect &r, int index, bool selected, bool focused, bool inList);

    TComboBoxStyle style_ = csDropDown;
    TComboBoxStyle styleBeforeCustom_ = csDropDown;
    bool customColors_ = false;
    TComboExColors colors_;
    int buttonWidth_ = 18;
    bool hover_ = false;
    bool dropped_ = false;
};
