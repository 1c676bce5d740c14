#pragma once

#include <QStyledItemDelegate>

// Rows of the height of the chosen icon size, the first column's caption wrapping onto as many
// lines as the "Multiline Captions" choice allows (the row grows to hold them).
class CaptionRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    int RowHeight = 28;
    int CaptionLines = 1;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
