/*
 * Checks how the delegate merges a row's state picture with the cell's own icon, by reading the
 * style option it fills in and not by painting a view. One model row holds the three cases, one
 * per column, and pixels sampled from the resulting icon show what landed where.
 */
#include "ui/gameslist/CaptionRowDelegate.h"

#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

constexpr int StateRole = Qt::UserRole + 7;

class OpenDelegate : public CaptionRowDelegate {
public:
    using CaptionRowDelegate::CaptionRowDelegate;
    // A member of a subclass can call initStyleOption, which is protected in Qt's styled delegate.
    QStyleOptionViewItem OptionFor(QTreeView &view, const QModelIndex &index) const
    {
        QStyleOptionViewItem option;
        option.initFrom(&view);
        option.widget = &view;
        // initFrom copies only general widget state, so the icon size is set before the delegate
        // adjusts it.
        option.decorationSize = view.iconSize();
        initStyleOption(&option, index);
        return option;
    }
};

QPixmap Filled(QColor colour, int side = 16)
{
    QPixmap picture(side, side);
    picture.fill(colour);
    return picture;
}

}   // namespace

// The driver-status columns show their state picture, column 0 keeps its own icon after the
// favourite mark's room, and -1 draws nothing.
TEST(StatePictures, DrawnBeforeTheCellIcon)
{
    QStandardItemModel model(1, 3);
    model.setData(model.index(0, 0), Filled(Qt::blue, 24), Qt::DecorationRole);
    model.setData(model.index(0, 0), 100, StateRole);   // favourite room, no picture
    model.setData(model.index(0, 1), 2, StateRole);     // preliminary
    model.setData(model.index(0, 2), -1, StateRole);
    QTreeView view;
    view.setModel(&model);
    view.setIconSize(QSize(24, 24));
    OpenDelegate delegate(&view);
    delegate.StateRole = StateRole;
    delegate.StateSize = [] { return QSize(16, 16); };
    // Only index 2 yields a picture; 100 gets a null pixmap, so its room must stay transparent.
    delegate.StatePicture = [](int index) { return index == 2 ? Filled(Qt::red) : QPixmap(); };

    const QStyleOptionViewItem first = delegate.OptionFor(view, model.index(0, 0));
    // 16 for the room, 2 for the gap and 24 for the icon make 42 wide; the taller icon sets the
    // height.
    EXPECT_EQ(first.decorationSize, QSize(16 + 2 + 24, 24)) << "room for the mark, then the game's icon";
    const QImage firstImage = first.icon.pixmap(first.decorationSize).toImage();
    EXPECT_EQ(firstImage.pixelColor(4, 12).alpha(), 0) << "no picture for the empty favourite room";
    // x = 30 falls within the icon, which spans 18 to 41; x = 4 above falls within the room, 0 to
    // 15.
    EXPECT_EQ(firstImage.pixelColor(30, 12), QColor(Qt::blue));

    const QStyleOptionViewItem status = delegate.OptionFor(view, model.index(0, 1));
    // With no cell icon, neither the gap nor the view's 24 pixel size remains.
    EXPECT_EQ(status.decorationSize, QSize(16, 16));
    EXPECT_EQ(status.icon.pixmap(status.decorationSize).toImage().pixelColor(8, 8), QColor(Qt::red));

    const QStyleOptionViewItem none = delegate.OptionFor(view, model.index(0, 2));
    EXPECT_FALSE(none.features & QStyleOptionViewItem::HasDecoration);
}
