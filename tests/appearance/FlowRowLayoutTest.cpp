#include "appearance/FlowRowLayout.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace {

// A box that would be 120 wide and can give up width down to 40.
class WideBox : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {120, 30}; }
};

// A row of four 50-pixel boxes 20 high and a box of 120 that can give up width down to 40, 30
// high, 4 pixels apart: 340 pixels side by side.
struct Row {
    QWidget host;
    FlowRowLayout *layout = new FlowRowLayout(&host);
    std::vector<QWidget *> boxes;
    Row()
    {
        layout->setContentsMargins(2, 1, 2, 1);
        layout->setSpacing(4);
        for (int i = 0; i < 4; ++i) {
            auto *box = new QWidget(&host);
            box->setFixedSize(50, 20);
            layout->addWidget(box);
            boxes.push_back(box);
        }
        auto *wide = new WideBox(&host);
        wide->setMinimumSize(40, 30);
        wide->setMaximumSize(120, 30);
        wide->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        layout->addWidget(wide);
        boxes.push_back(wide);
    }
};

}   // namespace

// Every box stands whole inside the row at every width, none over another; the row asks for the
// height its lines take at the width it was given.
TEST(FlowRowLayout, WrapsInsteadOfCutting)
{
    struct Case {
        int width;
        int lines;
        int wideWidth;   // what the box of 120 keeps
    };
    const Case cases[] = {
        {344, 1, 120},   // room for all
        {300, 1, 80},    // 40 short: the wide box gives it up
        {260, 1, 40},    // 80 short: all it can give
        {250, 2, 120},   // more: it goes on to a second line, whole again
        {128, 3, 120},   // two boxes a line, the wide one alone
        {100, 5, 96},    // a box wider than the row gives up what it can
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " px");
        Row row;
        row.host.show();
        row.layout->setGeometry(QRect(0, 0, c.width, 200));
        const QRect inside = QRect(0, 0, c.width, 200).adjusted(2, 1, -2, -1);
        QList<int> middles;   // one a line
        for (size_t i = 0; i < row.boxes.size(); ++i) {
            const QRect r = row.boxes[i]->geometry();
            EXPECT_TRUE(inside.contains(r)) << "box " << i << " at " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(r.intersects(row.boxes[j]->geometry())) << "box " << i << " over box " << j;
            if (!middles.contains(r.center().y()))
                middles << r.center().y();
        }
        EXPECT_EQ(middles.size(), c.lines);
        EXPECT_EQ(row.boxes.back()->width(), c.wideWidth);
        // Lines 30 high where the wide box stands, 20 otherwise, 4 apart; the margins.
        int height = 2;
        for (int line = 0; line < c.lines; ++line)
            height += (line == c.lines - 1 ? 30 : 20) + (line ? 4 : 0);
        EXPECT_EQ(row.layout->sizeHint().height(), height);
        EXPECT_EQ(row.layout->minimumSize().height(), height);
    }
}

// A hidden box takes no room; the lines stand in the middle of a row higher than they need, and a
// lower box in the middle of its line.
TEST(FlowRowLayout, HiddenBoxesAndCentring)
{
    Row row;
    row.host.show();
    row.boxes[1]->hide();
    row.layout->setGeometry(QRect(0, 0, 400, 52));
    EXPECT_EQ(row.boxes[2]->x(), row.boxes[0]->geometry().right() + 1 + 4) << "the hidden box leaves no gap";
    EXPECT_EQ(row.boxes.back()->y(), 1 + (50 - 30) / 2);
    EXPECT_EQ(row.boxes[0]->y(), row.boxes.back()->y() + (30 - 20) / 2);
    EXPECT_EQ(row.layout->sizeHint().width(), 2 + 3 * 50 + 120 + 3 * 4 + 2);
}

// A caption and its box in a row of their own (the CPU filter's) stay on one line while the outer
// row can go on to another line instead; wider alone than the row, the box goes under its
// caption, both whole.
TEST(FlowRowLayout, NestedRowKeepsItsLineUntilItAloneIsTooWide)
{
    struct Case {
        int width;
        int outerLines;
        bool boxUnderCaption;
    };
    const Case cases[] = {
        {400, 1, false},   // room for all
        {300, 2, false},   // the pair goes on to a line of its own, still one line itself
        {150, 2, true},    // narrower than the pair: the box under its caption
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " px");
        QWidget host;
        auto *outer = new FlowRowLayout(&host);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(4);
        auto *first = new QWidget(&host);
        first->setFixedSize(100, 20);
        outer->addWidget(first);
        auto *pair = new QWidget(&host);
        auto *inner = new FlowRowLayout(pair);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(4);
        auto *caption = new QWidget(pair);
        caption->setFixedSize(90, 20);
        inner->addWidget(caption);
        auto *box = new QWidget(pair);
        box->setFixedSize(130, 24);
        inner->addWidget(box);
        outer->addWidget(pair);
        host.resize(c.width, 200);
        host.show();
        // The pair's second line reaches the outer row through the layouts' requests.
        for (int round = 0; round < 4; ++round)
            QApplication::processEvents();
        const QRect area(0, 0, c.width, 200);
        const QRect captionRect(caption->mapTo(&host, QPoint()), caption->size());
        const QRect boxRect(box->mapTo(&host, QPoint()), box->size());
        EXPECT_TRUE(area.contains(captionRect) && area.contains(boxRect)) << "whole in the row";
        EXPECT_TRUE(pair->rect().contains(caption->geometry()) && pair->rect().contains(box->geometry()))
            << "whole in the pair's own row";
        EXPECT_FALSE(captionRect.intersects(boxRect));
        EXPECT_FALSE(QRect(first->pos(), first->size()).intersects(pair->geometry()));
        EXPECT_EQ(pair->y() > first->y(), c.outerLines > 1);
        EXPECT_EQ(boxRect.top() >= captionRect.bottom(), c.boxUnderCaption);
        EXPECT_GE(outer->sizeHint().height(), pair->geometry().bottom() + 1 - first->y()) << "the row asks for the pair's lines";
    }
}
