/*
 * Drives the splitter bar and the gauge bar through setters and mouse events, then reads back
 * sizes, positions, signals and pixels. The splitter tests put two labels into a TSplitterExArea
 * and work on bar 1, the one between them. The bar's alignment decides which neighbour it sizes,
 * and OnCanResize may alter or refuse a size before it is applied. The gauge tests follow a value
 * held between Min and Max, counting changed while setters run and userChanged while the mouse
 * works.
 */
#include "appearance/TGaugeBar2.h"
#include "appearance/TSplitterEx.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(SplitterEx, StylesAndSolidColour)
{
    TSplitterExArea area(Qt::Vertical);
    area.addWidget(new QLabel("top"));
    area.addWidget(new QLabel("bottom"));
    area.resize(100, 300);
    TSplitterEx *bar = area.Bar(1);
    ASSERT_NE(bar, nullptr);
    bar->SetStyle(TSplitterEx::tsOffice2007Luna);
    EXPECT_EQ(bar->Appearance().Color(), 0xFAF1E9u);
    EXPECT_EQ(bar->Appearance().ColorHotTo(), 0x76C1FFu);
    // The colour is edited while the style is already Luna, so the next SetStyle names the current
    // style and must not load its palette again.
    bar->Appearance().SetColor(0x123456);
    bar->SetStyle(TSplitterEx::tsOffice2007Luna);
    EXPECT_EQ(bar->Appearance().Color(), 0x123456u) << "re-assigning the same style keeps edited colours";
    bar->SetStyle(TSplitterEx::tsCustom);
    EXPECT_EQ(bar->Appearance().Color(), 0x123456u) << "tsCustom changes no colour";

    bar->SetStyle(TSplitterEx::tsSolidColor);
    // The pixel is sampled in the middle of the bar, where a grip could cover the plain colour.
    bar->SetGripStyle(TSplitterEx::sgNone);
    bar->resize(100, 6);
    // The lowest byte is red, so 0x0000FF is read back as QColor(255, 0, 0).
    bar->Appearance().SetSingleColor(0x0000FF);
    EXPECT_EQ(bar->grab().toImage().pixelColor(50, 3), QColor(255, 0, 0)) << "a new single colour shows at once";
    bar->SetHot(true);
    EXPECT_EQ(bar->grab().toImage().pixelColor(50, 3), QColor(0x80, 0x80, 0x80));
}

TEST(SplitterEx, GradientDirectionAndBands)
{
    TSplitterExArea area(Qt::Horizontal);
    area.setHandleWidth(65);   // 64 bands over 64 columns (the last column is left out)
    area.addWidget(new QLabel("left"));
    area.addWidget(new QLabel("right"));
    TSplitterEx *bar = area.Bar(1);
    bar->SetGripStyle(TSplitterEx::sgNone);
    EXPECT_FALSE(bar->GradientAlongY()) << "a left bar changes colour across its thickness (x)";
    bar->Appearance().SetDirectionType(TSplitterAppearance::dtAutoInvers);
    EXPECT_TRUE(bar->GradientAlongY());
    // Back to the automatic direction, so that the gradient grabbed below runs from left to right
    // with one band per column.
    bar->Appearance().SetDirectionType(TSplitterAppearance::dtAuto);
    area.resize(300, 20);
    area.show();
    bar->Appearance().SetColor(0x000000);
    bar->Appearance().SetColorTo(0xFFFFFF);
    const QImage img = bar->grab().toImage();
    EXPECT_EQ(img.pixelColor(0, 5), QColor(0, 0, 0));
    // Bands count from 0, so column 63 shows 255 * 63 / 64 = 251 after cutting the fraction; 255
    // itself is not reached.
    EXPECT_EQ(img.pixelColor(63, 5), QColor(251, 251, 251)) << "the last band stays short of the end colour";
}

TEST(SplitterEx, DoubleClickGivesBottomNeighbourDefaultSize)
{
    TSplitterExArea area(Qt::Vertical);
    area.addWidget(new QLabel("top"));
    area.addWidget(new QLabel("bottom"));
    area.resize(100, 506);
    area.setSizes({400, 100});
    area.show();
    TSplitterEx *bar = area.Bar(1);
    bar->SetAlign(TSplitterEx::alBottom);
    bar->SetDefaultSize(200);
    // Taken before the double click: the panel has to grow from 100 to 200 by moving its top edge
    // while its bottom edge stays put.
    const int bottomEdge = area.widget(1)->geometry().bottom();
    QTest::mouseDClick(bar, Qt::LeftButton);
    EXPECT_EQ(area.widget(1)->height(), 200);
    EXPECT_EQ(area.widget(1)->geometry().bottom(), bottomEdge);
}

namespace {
// Drags a bar by `delta` pixels across itself with the left button, as the user would.
void DragBar(TSplitterEx *bar, int delta)
{
    const QPoint start(bar->width() / 2, bar->height() / 2);
    // The press point is kept in global coordinates because the bar moves under the pointer during
    // the drag; each event maps its global point back to wherever the bar is by then.
    const QPoint startGlobal = bar->mapToGlobal(start);
    auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
        const QPointF local = bar->mapFromGlobal(QPointF(global));
        QMouseEvent e(type, local, QPointF(global), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(bar, &e);
    };
    send(QEvent::MouseButtonPress, startGlobal, Qt::LeftButton);
    const QPoint step = bar->orientation() == Qt::Horizontal ? QPoint(1, 0) : QPoint(0, 1);
    // Two moves: the bar follows the first, the second is measured from the press all the same.
    send(QEvent::MouseMove, startGlobal + step * (delta / 2), Qt::LeftButton);
    send(QEvent::MouseMove, startGlobal + step * delta, Qt::LeftButton);
    // The left button is the one that changed, so the set of buttons still held is empty.
    send(QEvent::MouseButtonRelease, startGlobal + step * delta, Qt::NoButton);
}
}

TEST(SplitterEx, DragKeepsMinSizeSnapsAndAsksFirst)
{
    // A bottom bar sizes the panel below it: dragging down makes it smaller.
    struct Case {
        const char *what;
        bool autoSnap;
        int drag;
        bool veto;
        int roundTo;   // OnCanResize rounds the size down to a multiple of this (0: leaves it)
        int wantBottom;
    };
    // The bottom panel starts at 200 and a positive drag shrinks it. A drag of 40 leaves 160; 180
    // would leave 20, under the MinSize of 30, so the panel shuts with AutoSnap and stops at 30
    // without it; 170 leaves exactly 30 and shuts as well. Dragging by -400 asks for more than the
    // 400 pixels both panels share, so the top keeps 30 and the bottom gets 370. With rounding to
    // 10, a drag of 43 gives 157 and then 150.
    const Case cases[] = {
        {"plain drag", true, 40, false, 0, 160},
        {"below MinSize snaps shut", true, 180, false, 0, 0},
        {"exactly MinSize snaps too", true, 170, false, 0, 0},
        {"without AutoSnap stops at MinSize", false, 180, false, 0, 30},
        {"the other side keeps MinSize", true, -400, false, 0, 370},
        {"a refused resize changes nothing", true, 40, true, 0, 200},
        {"the handler may change the size", true, 43, false, 10, 150},
    };
    for (const Case &c : cases) {
        TSplitterExArea area(Qt::Vertical);
        area.setHandleWidth(6);
        area.addWidget(new QLabel("top"));
        area.addWidget(new QLabel("bottom"));
        // 406 is two panels of 200 and the bar's 6, so the sizes set below fit without being
        // scaled.
        area.resize(100, 406);
        area.show();
        area.setSizes({200, 200});
        TSplitterEx *bar = area.Bar(1);
        bar->SetAlign(TSplitterEx::alBottom);
        bar->SetAutoSnap(c.autoSnap);
        int asked = 0;
        bar->OnCanResize = [&](TSplitterEx *, int &size, bool &accept) {
            ++asked;
            accept = !c.veto;
            if (c.roundTo)
                size -= size % c.roundTo;
        };
        // Created after setSizes, so that it records the drag alone.
        QSignalSpy moved(bar, &TSplitterEx::moved);
        DragBar(bar, c.drag);
        EXPECT_EQ(area.sizes().value(1), c.wantBottom) << c.what;
        // What one panel loses the other gains, also when a panel is shut.
        EXPECT_EQ(area.sizes().value(0) + area.sizes().value(1), 400) << c.what;
        EXPECT_GT(asked, 0) << c.what;
        // The signal is tied to a real change of size: a refused drag still asks the handler but
        // must not report a move.
        EXPECT_EQ(moved.count() > 0, c.wantBottom != 200) << c.what;
    }
}

TEST(SplitterEx, CollapsedNeighbourComesBackAndDoubleClickAsks)
{
    TSplitterExArea area(Qt::Horizontal);
    area.addWidget(new QLabel("left"));
    area.addWidget(new QLabel("right"));
    area.resize(406, 100);
    area.show();
    area.setSizes({200, 200});
    TSplitterEx *bar = area.Bar(1);   // a left bar sizes the panel left of it
    // Each drag starts from where the bar stands by then. Here 200 - 190 = 10 lies within MinSize
    // and the panel shuts; from 0, a drag of 20 is still too short, and one of 80 opens it to 80.
    DragBar(bar, -190);
    EXPECT_EQ(area.sizes().value(0), 0) << "dragged shut";
    DragBar(bar, 20);
    EXPECT_EQ(area.sizes().value(0), 0) << "still within MinSize: stays shut";
    DragBar(bar, 80);
    EXPECT_EQ(area.sizes().value(0), 80) << "dragged out again";

    bar->SetDefaultSize(150);
    bar->OnCanResize = [](TSplitterEx *, int &, bool &accept) { accept = false; };
    QTest::mouseDClick(bar, Qt::LeftButton);
    EXPECT_EQ(area.sizes().value(0), 80) << "a refused default size changes nothing";
    // With no handler set there is nobody to refuse, and the default size is applied.
    bar->OnCanResize = nullptr;
    QTest::mouseDClick(bar, Qt::LeftButton);
    EXPECT_EQ(area.sizes().value(0), 150);
}

TEST(GaugeBar2, SettersClampAndNotify)
{
    TGaugeBar2 g;
    QSignalSpy changes(&g, &TGaugeBar2::changed);
    g.SetMin(1);
    g.SetMax(0.5f);
    EXPECT_FLOAT_EQ(g.Max(), 1.01f) << "Max below Min becomes Min + 0.01";
    g.SetThreeDecimalDigits(true);
    // A Max equal to Min is pushed up as well; with three decimal digits the gap is 0.001 instead
    // of 0.01.
    g.SetMax(1);
    EXPECT_FLOAT_EQ(g.Max(), 1.001f);
    g.SetMin(5);
    EXPECT_FLOAT_EQ(g.Min(), 1.0f) << "Min above Max becomes Max - 0.001";
    g.SetThreeDecimalDigits(false);
    g.SetSmallChange(0);
    EXPECT_FLOAT_EQ(g.SmallChange(), 0.01f);
    // Drops the signals of the setters above. Of the next four calls just the first move to 1.5
    // may count, so widening the range must stay silent too.
    changes.clear();
    g.SetMin(0);
    g.SetMax(2);
    g.SetPosition(1.5f);
    g.SetPosition(1.5f);
    EXPECT_EQ(changes.count(), 1) << "the same position fires nothing";
    g.SetPosition(7);
    EXPECT_FLOAT_EQ(g.Position(), 2.0f);
    g.SetHandleSize(-4);
    EXPECT_EQ(g.HandleSize(), 0);
}

TEST(GaugeBar2, DragKeepsFractionsAndTinyBarsSurvive)
{
    TGaugeBar2 g;
    g.resize(202, 16);
    g.SetMin(0.1f);
    g.SetMax(2);
    g.SetPosition(0.1f);
    g.show();
    QSignalSpy user(&g, &TGaugeBar2::userChanged);
    const QRect h = g.HandleRect();
    const int free = g.TrackRect().width() - h.width();
    // A quarter of the free track is then a whole number of pixels, and the expected position
    // carries no rounding from the mouse.
    ASSERT_EQ(free % 4, 0) << "pick a size whose free track divides by 4";
    const QPoint start = h.center();
    QTest::mousePress(&g, Qt::LeftButton, Qt::NoModifier, start);
    const QPoint to = start + QPoint(free / 4, 0);
    // A move changes no button, so the button is NoButton while the left one is listed as held.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), g.mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&g, &move);
    QTest::mouseRelease(&g, Qt::LeftButton, Qt::NoModifier, to);
    // A quarter of the range 0.1 to 2 is 1.9 / 4 = 0.475, giving 0.575; rounding to two decimals
    // would miss the tolerance.
    EXPECT_NEAR(g.Position(), 0.1 + 0.475, 1e-5);
    EXPECT_EQ(user.count(), 1);

    TGaugeBar2 tiny;
    tiny.resize(3, 3);
    tiny.SetPosition(50);
    // A bar smaller than its arrows: the handle has no negative size and never lies outside it,
    // and it still paints and takes a click.
    const QRect handle = tiny.HandleRect();
    EXPECT_GE(handle.width(), 0);
    EXPECT_GE(handle.height(), 0);
    EXPECT_TRUE(handle.isEmpty() || tiny.rect().contains(handle)) << handle.x() << "," << handle.y() << " "
                                                                  << handle.width() << "x" << handle.height();
    EXPECT_EQ(tiny.grab().size(), QSize(3, 3));
    QTest::mouseClick(&tiny, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_GE(tiny.Position(), tiny.Min());
    EXPECT_LE(tiny.Position(), tiny.Max());
}

TEST(GaugeBar2, RepeatStopsAtTheEnd)
{
    TGaugeBar2 g;
    g.resize(200, 16);
    g.SetMax(1);
    g.SetSmallChange(0.25f);
    g.SetPosition(0.5f);
    g.show();
    QSignalSpy user(&g, &TGaugeBar2::userChanged);
    // The press itself makes the first step, 0.5 to 0.75, and starts the repeat. The ticks are
    // called by hand instead of waiting for a timer: one reaches 1.0, the other finds nothing left
    // to add, which makes two reports in all.
    QTest::mousePress(&g, Qt::LeftButton, Qt::NoModifier, QPoint(195, 8));   // forward arrow
    EXPECT_FLOAT_EQ(g.Position(), 0.75f);
    EXPECT_TRUE(g.Repeating());
    g.RepeatTick();
    g.RepeatTick();
    EXPECT_FLOAT_EQ(g.Position(), 1.0f);
    EXPECT_FALSE(g.Repeating()) << "the repeat stops at Max";
    EXPECT_EQ(user.count(), 2) << "only steps that changed the value are reported";
    QTest::mouseRelease(&g, Qt::LeftButton, Qt::NoModifier, QPoint(195, 8));
}

TEST(GaugeBar2, LabelFormat)
{
    struct Case { const char *format; double value; const char *want; };
    // The value is a double even for %d, which has to print it as a whole number. In the Gamma
    // case 1.26 rounds to 1.3 and is padded to five characters, so three spaces follow the word,
    // and %% becomes one percent sign. A text without a placeholder comes back unchanged.
    const Case cases[] = {
        {"Beam Width [%2.2f]", 1.0, "Beam Width [1.00]"},
        {"Flicker Effect [%3.2f]", 0.5, "Flicker Effect [0.50]"},
        {"Volume [%ddB]", -12.0, "Volume [-12dB]"},
        {"Gamma %5.1f%%", 1.26, "Gamma   1.3%"},
        {"No value", 3.0, "No value"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TGaugeBar2::FormatLabel(c.format, c.value).toStdString(), c.want);
}
