/*
 * Paints a three-column tree view through the selection bar delegate and judges the result by
 * single pixels of the grabbed viewport. ListFixture turns pairs of status and indent flag into
 * rows, tells the delegate which roles hold them and shows the view. Each test then selects rows
 * or sets the delegate's fields before it takes the picture, which holds the state of that moment.
 * Pure red and blue are used so that one pixel can decide a case.
 */
#include "appearance/SelectionBarDelegate.h"

#include <QImage>
#include <QPixmap>
#include <QStandardItemModel>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

constexpr int StatusRole = Qt::UserRole + 1;
constexpr int IndentRole = Qt::UserRole + 2;

// A flat bar of one colour (stored blue-green-red), active and inactive alike.
SelectionBarColors FlatBar(quint32 color)
{
    // With one colour in every bar field and gradient, blending and rounded corners switched off,
    // a sample gives the same value wherever in the bar it is taken, corners included.
    SelectionBarColors b;
    b.color = b.gradientTop = b.gradientBottom = b.border = color;
    b.inactiveColor = b.inactiveGradientTop = b.inactiveGradientBottom = b.inactiveBorder = color;
    b.text = b.inactiveText = 0xFFFFFF;
    b.gradient = b.alphaBlend = b.roundRect = false;
    return b;
}

struct ListFixture {
    // Declared before the view, so it is destroyed after the view that shows it.
    QStandardItemModel model{0, 3};
    QTreeView view;
    // The view is the delegate's parent and deletes it; setItemDelegate takes no ownership.
    TSelectionBarDelegate *bars = new TSelectionBarDelegate(&view);
    ListFixture(std::initializer_list<std::pair<int, bool>> rows)
    {
        QPixmap red(8, 8);
        red.fill(Qt::red);
        for (const auto &row : rows) {
            QList<QStandardItem *> cells;
            for (int c = 0; c < 3; ++c) {
                auto *cell = new QStandardItem(QStringLiteral("x"));
                cell->setData(row.first, StatusRole);
                cell->setData(row.second, IndentRole);
                cells << cell;
            }
            cells[0]->setIcon(QIcon(red));
            model.appendRow(cells);
        }
        bars->StatusRole = StatusRole;
        bars->IndentRole = IndentRole;
        view.setItemDelegate(bars);
        // Without the root decoration the first column's cells begin at the row's left edge, where
        // the tests look for the bar.
        view.setRootIsDecorated(false);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.setSelectionMode(QAbstractItemView::MultiSelection);
        view.setModel(&model);
        for (int c = 0; c < 3; ++c)
            view.setColumnWidth(c, 90);
        view.resize(320, 200);
        view.show();
    }
    QImage Shot() { return view.viewport()->grab().toImage(); }
};

}   // namespace

// Selected rows take the bar of their status across every column (2 counts as available);
// unselected rows and lists without bars keep the platform's look.
TEST(SelectionBarDelegate, SelectedRowsTakeTheBarOfTheirStatus)
{
    ListFixture list({{0, false}, {1, false}, {2, false}, {1, false}});
    list.bars->SetBars(FlatBar(0x0000FF), FlatBar(0xFF0000));   // red, blue
    for (int r = 0; r < 3; ++r)
        list.view.selectionModel()->select(list.model.index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QImage shot = list.Shot();
    const struct {
        int row;
        QColor expected;
        const char *what;
    } cases[] = {{0, Qt::red, "available"}, {1, Qt::blue, "missing ROMs/CHDs"}, {2, Qt::red, "not available counts as available"}};
    for (const auto &c : cases) {
        const QRect first = list.view.visualRect(list.model.index(c.row, 0));
        const QRect last = list.view.visualRect(list.model.index(c.row, 2));
        EXPECT_EQ(shot.pixelColor(first.left() + 1, first.top() + 1), c.expected) << c.what << ": the bar starts at the row";
        EXPECT_EQ(shot.pixelColor(last.right() - 2, last.top() + 1), c.expected) << c.what << ": and reaches its end";
    }
    // Row 3 has status 1, so a bar painted here by mistake would be blue; hence blue is the colour
    // excluded.
    const QRect unselected = list.view.visualRect(list.model.index(3, 1));
    EXPECT_NE(shot.pixelColor(unselected.right() - 2, unselected.top() + 1), QColor(Qt::blue)) << "an unselected row has no bar";
    list.bars->ClearBars();
    list.view.viewport()->repaint();
    const QRect plain = list.view.visualRect(list.model.index(1, 1));
    EXPECT_NE(list.Shot().pixelColor(plain.right() - 2, plain.top() + 1), QColor(Qt::blue)) << "without bars the platform draws";
}

// A row that asks to be indented shows its content further right by the indent width; the
// others stay where they are.
TEST(SelectionBarDelegate, IndentedRowsStandIn)
{
    ListFixture list({{0, false}, {0, true}});
    list.bars->IndentWidth = 16;
    const QImage shot = list.Shot();
    // Walks the middle line of the row's first cell and returns the x of the icon's left edge, or
    // -1 when it meets no red. No bars are set in this test, so they cannot be mistaken for the
    // icon.
    auto firstRed = [&shot, &list](int row) {
        const QRect r = list.view.visualRect(list.model.index(row, 0));
        for (int x = r.left(); x <= r.right(); ++x)
            if (shot.pixelColor(x, r.center().y()) == QColor(Qt::red))
                return x;
        return -1;
    };
    ASSERT_GE(firstRed(0), 0);
    EXPECT_EQ(firstRed(1) - firstRed(0), 16);
}
