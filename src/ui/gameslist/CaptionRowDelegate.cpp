#include "ui/gameslist/CaptionRowDelegate.h"

#include "ui/gameslist/GamesListModel.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>

int GamesListMissingRomsStatus(const QModelIndex &index)
{
    // Font kinds 3 and 4 are the games with missing ROMs/CHDs (4: also preliminary).
    const int kind = index.data(GamesListModel::FontKindRole).toInt();
    return kind == 3 || kind == 4 ? 1 : 0;
}

QSize CaptionRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = TSelectionBarDelegate::sizeHint(option, index);
    size.setHeight(std::max(RowHeight, CaptionLines * option.fontMetrics.height() + 4));
    return size;
}

void CaptionRowDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    TSelectionBarDelegate::initStyleOption(option, index);
    if (CaptionLines > 1 && index.column() == 0)
        option->features |= QStyleOptionViewItem::WrapText;
    if (StateRole < 0 || !StatePicture || !StateSize)
        return;
    const QVariant stateData = index.data(StateRole);
    const int state = stateData.isValid() ? stateData.toInt() : -1;
    if (state < 0)
        return;
    // The state picture and the cell's icon side by side as one decoration, so the style lays
    // out, selects and paints them like any icon.
    const QPixmap picture = StatePicture(state);
    const QSize room = StateSize();
    const bool hasIcon = (option->features & QStyleOptionViewItem::HasDecoration) && !option->icon.isNull();
    if (!hasIcon && !picture.isNull()) {
        // The status columns: the picture itself is the decoration, nothing to put together.
        option->icon = QIcon(picture);
        option->decorationSize = room;
        option->features |= QStyleOptionViewItem::HasDecoration;
        return;
    }
    const QSize iconSize = hasIcon ? option->decorationSize : QSize(0, 0);
    const int gap = hasIcon ? 2 : 0;
    const QSize size(room.width() + gap + iconSize.width(), std::max(room.height(), iconSize.height()));
    const qreal ratio = option->widget ? option->widget->devicePixelRatioF() : 1.0;
    QPixmap combined(size * ratio);
    combined.setDevicePixelRatio(ratio);
    combined.fill(Qt::transparent);
    QPainter painter(&combined);
    if (!picture.isNull())
        painter.drawPixmap(QRect(QPoint(0, (size.height() - room.height()) / 2), room), picture);
    if (hasIcon)
        painter.drawPixmap(QPoint(room.width() + gap, (size.height() - iconSize.height()) / 2),
                           option->icon.pixmap(iconSize, ratio));
    painter.end();
    option->icon = QIcon(combined);
    option->decorationSize = size;
    option->features |= QStyleOptionViewItem::HasDecoration;
}
