#pragma once

#include "appearance/ThemeHelpers.h"

#include <QStyledItemDelegate>

#include <functional>

class QPainter;

// A list's selection bar: the bar's gradient (or its top colour alone), its frame, rounded
// corners when asked; alpha blending lets the list's background show through. Active is the
// focused list's bar, otherwise the inactive colours.
void PaintSelectionBar(QPainter &p, const QRect &rect, const SelectionBarColors &bar, bool active);

// The whole row a cell belongs to: in a view with columns, from the first shown column's left
// edge to the last one's right edge; a single-column or icon view's cell is its own row.
QRect SelectionRowRect(const QStyleOptionViewItem &option, const QModelIndex &index);

// Draws the selected rows of a list with the program's selection bar: the normal bar, or the
// missing-ROMs/CHDs bar for a row whose status (StatusRole) is 1, over the whole row, with the
// bar's text colour. Without bars set, the platform's highlight stays. Rows whose IndentRole
// answers true have their content moved right by IndentWidth (the bar still spans the row).
class TSelectionBarDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void SetBars(const SelectionBarColors &normal, const SelectionBarColors &missing);
    void ClearBars() { hasBars_ = false; }
    bool HasBars() const { return hasBars_; }
    const SelectionBarColors &Bar(int status) const;
    int StatusRole = -1;
    // The status of a row when the model does not answer it in a role of its own.
    std::function<int(const QModelIndex &)> StatusOf;
    int IndentRole = -1;
    int IndentWidth = 16;
    // The text colour of a selected row by its status and whether the list has the focus; the
    // bar's own text colour while unset (or when it answers an invalid colour).
    std::function<QColor(int status, bool active)> SelectedTextColor;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    // For delegates that paint cells themselves: when the cell is selected and bars are set,
    // paints its piece of the bar and gives the text colour; false leaves the cell to the caller.
    bool PaintBarPiece(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                       QColor *text) const;
    bool IsIndented(const QModelIndex &index) const;

private:
    bool hasBars_ = false;
    SelectionBarColors normal_;
    SelectionBarColors missing_;
};
