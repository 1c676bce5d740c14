#pragma once

// The row of the eight arcade systems that the arcade emulators setup and the ROM folders window
// show: every system in view and every caption whole, for a shown window.

#include <QFontMetrics>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <gtest/gtest.h>

// `largeScreen`: the large-screen mode's cells, higher than those of "Large Icons".
inline void ExpectWholeArcadeSystemsRow(const QListWidget &list, int icon, bool largeScreen = false)
{
    ASSERT_EQ(list.count(), 8);
    EXPECT_EQ(list.iconSize(), QSize(icon, icon));
    // The designed cells at least; a font wider than the designed one widens them.
    EXPECT_GE(list.gridSize().width(), icon == 128 ? 156 : 78);
    EXPECT_EQ(list.gridSize().height(), largeScreen ? 179 : icon == 128 ? 166 : 92);
    EXPECT_FALSE(list.horizontalScrollBar()->isVisible()) << "the eight systems fit their row";
    EXPECT_FALSE(list.verticalScrollBar()->isVisible());
    // The item view draws a caption between margins of the focus frame's width plus one.
    const int margins = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
    for (int row = 0; row < list.count(); ++row) {
        const QListWidgetItem *item = list.item(row);
        const QRect cell = list.visualItemRect(item);
        EXPECT_GE(cell.left(), 0) << item->text().toStdString();
        EXPECT_LE(cell.right(), list.viewport()->width() - 1) << item->text().toStdString() << " is not whole in view";
        EXPECT_LE(cell.bottom(), list.viewport()->height() - 1) << item->text().toStdString();
        // The view elides a text whose exact width is over its room by any fraction.
        EXPECT_LE(QFontMetricsF(list.font()).horizontalAdvance(item->text()) + margins, cell.width())
            << "\"" << item->text().toStdString() << "\" is cut in its " << cell.width() << "-pixel cell";
    }
}
