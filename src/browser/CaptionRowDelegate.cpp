/*
 * Makes room in list rows for captions that wrap.
 */
#include "browser/CaptionRowDelegate.h"

#include <algorithm>

QSize CaptionRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Three caption lines of a 16 px font need 3 * 16 + 4 = 52, which beats a RowHeight of 28.
    size.setHeight(std::max(RowHeight, CaptionLines * option.fontMetrics.height() + 4));
    return size;
}

void CaptionRowDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (CaptionLines > 1 && index.column() == 0)
        option->features |= QStyleOptionViewItem::WrapText;
}
