#pragma once

#include "appearance/ControlPaint.h"

#include <QComboBox>
#include <QStyledItemDelegate>

#include <functional>

// What the colour box and the combo box share when their custom colours are on: the selection
// bar (gradient or plain, optional frame), background and text colours, and a flat frame with a
// flat drop-down button whose small arrow shows the state.
struct TComboExColors {
    WinColor SelectionBarCustomColor_Top = ControlPaint::clHighlight;
    WinColor SelectionBarCustomColor_Bottom = ControlPaint::clHighlight;
    WinColor SelectionFontCustomColor = ControlPaint::clHighlightText;
    bool SelectionShowFrame = false;
    WinColor SelectionShowFrameColor = ControlPaint::clNone;
    bool ShowFocusRect = true;
    WinColor CustomColorBk = ControlPaint::clWindow;
    WinColor CustomColorFont = ControlPaint::clBlack;
    WinColor CustomColorFontDisabled = 0x808080;
    WinColor FrameColor = 0x808080;
    WinColor FrameColorFocused = 0xC0C0C0;
    WinColor FrameColorDisabled = 0x505050;
    WinColor ButtonColorHover = ControlPaint::clNone;
    WinColor ButtonArrowColor = 0xBFDFE0;
    WinColor ButtonArrowColorHover = 0xF0FBFF;
    WinColor ButtonArrowColorDisabled = 0x808080;
    bool ButtonArrowNewStyle = true;
    bool ButtonArrowShowHD = false;
    int CaptionVertIndent = 0;
    bool operator==(const TComboExColors &) const = default;
};

namespace ColorBoxEx {

// The bar is a gradient when the custom colours are on and top and bottom differ.
bool SelectionIsGradient(const TComboExColors &c, bool customColors);
// A selected item gets a frame when asked for and the custom colours are on, and, on a plain
// bar, the frame colour is neither clNone nor the bar's colour.
bool DrawsSelectionFrame(const TComboExColors &c, bool customColors);
// The frame and arrow colours of a state; disabled wins over hover and focus.
void StateColors(const TComboExColors &c, bool enabled, bool active, WinColor &frame, WinColor &arrow);
// "Custom RGB(255, 128, 0)" for an item whose text holds "Custom"; the text itself otherwise
// (also for clNone).
QString ItemDisplayText(const QString &text, WinColor color);

// The drawing of the box itself (after the standard painting) when the custom colours are on.
void PaintFrameAndButton(QPainter &p, const QComboBox *box, const TComboExColors &c, bool active, int buttonWidth,
                         int arrowShift);
// The selection look of an item rectangle: bar, then frame; returns whether a frame was drawn.
bool PaintSelection(QPainter &p, const QRect &r, const TComboExColors &c, bool customColors, const QPalette &pal,
                    int frameRightInset);

} // namespace ColorBoxEx

// What the colour box and the combo box do alike as controls: the custom colours switch, the
// hover, focus and dropped-down tracking, and the drawing of the closed box (frame, flat button,
// current item) when the custom colours are on.
class TComboBoxExBase : public QComboBox {
    Q_OBJECT
public:
    bool CustomColorsEnabled() const { return customColors_; }
    void SetCustomColorsEnabled(bool on);
    const TComboExColors &Colors() const { return colors_; }
    void SetColors(const TComboExColors &c);
    int ButtonWidth() const { return buttonWidth_; }
    // The height of the drop-down list's rows; 0 leaves it to the style. The rows never get lower
    // than the box's font needs.
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height) { itemHeight_ = height; }
    // Where the closed box of a size draws its current item.
    QRect FaceRect(const QSize &size) const;

protected:
    // buttonExtra widens the drop-down button beyond the scroll bar's width; arrowShift moves
    // the arrow right within it.
    TComboBoxExBase(QWidget *parent, int buttonExtra, int arrowShift);

    // Draws one item: in the drop-down list (inList) or as the closed box's face.
    virtual void PaintItem(QPainter &p, const QRect &r, int index, bool selected, bool focused, bool inList) = 0;
    // Called after the custom colours were switched, before the repaint.
    virtual void CustomColorsSwitched(bool /*on*/) {}
    // The closed box without the custom colours.
    virtual void PaintStandard(QPaintEvent *e) { QComboBox::paintEvent(e); }
    // The style's box with the current item drawn by PaintItem into its edit field.
    void PaintStandardFrameWithItem();

    // The text colour of an item by state and colour set.
    QColor ItemTextColor(bool selected) const;
    // Background of an item that is not selected (or of no item).
    QColor ItemBackground() const;
    // The dotted focus rectangle of the style.
    void PaintFocusRect(QPainter &p, const QRect &r) const;

    void paintEvent(QPaintEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void showPopup() override;
    void hidePopup() override;

private:
    bool customColors_ = false;
    TComboExColors colors_;
    int buttonWidth_ = 16;
    int arrowShift_ = 0;
    bool hover_ = false;
    bool dropped_ = false;
    int itemHeight_ = 0;
};

namespace ColorBoxEx {
// Hands the drawing of the drop-down list's items to the box.
class ItemDelegate : public QStyledItemDelegate {
public:
    using Painter = std::function<void(QPainter &, const QStyleOptionViewItem &, const QModelIndex &)>;
    // rowHeight turns the style's row height into the list's.
    ItemDelegate(Painter painter, QObject *parent, std::function<int(int)> rowHeight = {})
        : QStyledItemDelegate(parent), painter_(std::move(painter)), rowHeight_(std::move(rowHeight))
    {
    }
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter_(*p, option, index);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (rowHeight_)
            size.setHeight(rowHeight_(size.height()));
        return size;
    }

private:
    Painter painter_;
    std::function<int(int)> rowHeight_;
};
}
