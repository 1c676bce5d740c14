/*
 * Works the colour arithmetic of ControlPaint through small hand-computed cases: 0x00BBGGRR values
 * to QColor and back, rounding, gradient bands, blends and the drawn arrow images. The tests call
 * free functions with plain values and share no state, so they can run in any order. Exact
 * integers are expected, because one rounding step done differently moves a band or a channel by
 * one.
 */
#include "appearance/ControlPaint.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace ControlPaint;

namespace {
QString Hex(const QColor &c) { return c.name(); }
}

TEST(ColourMaths, WindowsColourValuesResolve)
{
    QPalette pal;
    pal.setColor(QPalette::Button, QColor(1, 2, 3));
    pal.setColor(QPalette::Dark, QColor(4, 5, 6));
    EXPECT_EQ(ResolveColor(0x0080FF, pal), QColor(255, 128, 0)) << "0x00BBGGRR";
    EXPECT_EQ(ResolveColor(clBtnFace, pal), QColor(1, 2, 3));
    EXPECT_EQ(ResolveColor(clBtnShadow, pal), QColor(4, 5, 6));
    EXPECT_FALSE(ResolveColor(clNone, pal).isValid());
    EXPECT_EQ(ToWinColor(QColor(255, 128, 0)), 0x0080FFu);
}

TEST(ColourMaths, RoundingIsHalfToEven)
{
    // Halves go to the even neighbour, so 0.5 gives 0 while 1.5 and 2.5 both give 2; rounding
    // halves away from zero would give 1, 2 and 3.
    EXPECT_EQ(RoundEven(0.5), 0);
    EXPECT_EQ(RoundEven(1.5), 2);
    EXPECT_EQ(RoundEven(2.5), 2);
    EXPECT_EQ(RoundEven(-0.5), 0);
}

TEST(ColourMaths, ButtonGradientFirstAndLastBand)
{
    const auto bands = ButtonGradientBands(20, 64, QColor(0x4E, 0x4E, 0x4E), QColor(0x32, 0x32, 0x32));
    ASSERT_FALSE(bands.empty());
    EXPECT_EQ(bands.front().top, 0);
    EXPECT_EQ(Hex(bands.front().color), "#4e4e4e");
    EXPECT_EQ(Hex(bands.back().color), "#323232") << "the last step reaches the end colour";
    EXPECT_EQ(bands.back().bottom, 20) << "clipped at the bottom";
    // Step 32 of 64 from 0 to 63: round(32*63/63)=32; top round(32*20/64)=round(10)=10, 1 row.
    const auto ramp = ButtonGradientBands(20, 64, QColor(0, 0, 0), QColor(63, 63, 63));
    // Without this flag the loop would pass unnoticed if no band had red 32.
    bool seen = false;
    for (const Band &b : ramp)
        if (b.color.red() == 32) {
            EXPECT_EQ(b.top, 10);
            EXPECT_EQ(b.bottom, 11);
            seen = true;
        }
    EXPECT_TRUE(seen);
}

TEST(ColourMaths, GradientsSurviveDegenerateStepsAndSizes)
{
    // Spreading the colours over steps - 1 intervals leaves none at a count of 1, so a single band
    // in the start colour is expected.
    for (int steps : {0, 1}) {
        SCOPED_TRACE(steps);
        const auto a = ButtonGradientBands(10, steps, Qt::red, Qt::blue);
        ASSERT_EQ(a.size(), 1u);
        EXPECT_EQ(a[0].color, QColor(Qt::red));
        const auto b = PanelGradientBands(10, steps, Qt::red, Qt::blue);
        ASSERT_EQ(b.size(), 1u);
        EXPECT_EQ(b[0].color, QColor(Qt::red));
        EXPECT_EQ(SplitterGradientBands(10, steps, Qt::red, Qt::blue).size(), 1u);
    }
    // With no rows to fill, a zero or negative height means an empty list rather than an inverted
    // band.
    EXPECT_TRUE(ButtonGradientBands(0, 64, Qt::red, Qt::blue).empty());
    EXPECT_TRUE(PanelGradientBands(-3, 64, Qt::red, Qt::blue).empty());
    EXPECT_TRUE(SplitterGradientBands(0, 64, Qt::red, Qt::blue).empty());
}

TEST(ColourMaths, PanelBandsRoundHalfToEvenAndOverlap)
{
    // 0 -> 3 over 3 steps: delta 1.5; band 1 = round(1.5) = 2, band 2 = 3.
    const auto bands = PanelGradientBands(9, 3, QColor(0, 0, 0), QColor(3, 3, 3));
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_EQ(bands[1].color.red(), 2);
    EXPECT_EQ(bands[2].color.red(), 3);
    EXPECT_EQ(bands[1].top, 3);
    EXPECT_EQ(bands[1].bottom, 7) << "top + trunc(BH) + 1: bands overlap by one row";
    // 0 -> 1 over 3 steps: delta 0.5; round(0.5) = 0 (half to even), round(1.0) = 1.
    const auto half = PanelGradientBands(9, 3, QColor(0, 0, 0), QColor(1, 1, 1));
    EXPECT_EQ(half[1].color.red(), 0);
}

TEST(ColourMaths, SplitterLastBandStopsShortOfTarget)
{
    const auto bands = SplitterGradientBands(64, 64, QColor(0, 0, 0), QColor(64, 128, 255));
    ASSERT_EQ(bands.size(), 64u);
    EXPECT_EQ(bands.front().color, QColor(0, 0, 0));
    // The splitter divides by the step count, not by one less, so the last band is 63/64 of the
    // way: 64 gives 63, 128 gives 126, and 255 gives 251.02, rounded to 251.
    EXPECT_EQ(bands.back().color, QColor(63, 126, RoundEven(63 * 255 / 64.0)));
    EXPECT_EQ(bands[10].top, 10);
    EXPECT_EQ(bands[10].bottom, 12) << "round(BL) + 1 long";
}

TEST(ColourMaths, BlendLightenDarken)
{
    struct Case { QColor a, b; int p; QColor want; };
    // The percentage is the share of a laid over b. In the second case red is 255 + floor(-63.75)
    // = 191 and blue is 1 + floor(-0.25) = 0, where truncation would give 192 and 1.
    const Case cases[] = {
        // b + floor((a-b) * 64 / 256) at 25 %, floor towards minus infinity for negative deltas.
        {QColor(255, 255, 255), QColor(0, 0, 0), 25, QColor(63, 63, 63)},
        {QColor(0, 0, 0), QColor(255, 100, 1), 25, QColor(191, 75, 0)},
        // 50 %: 50 * 2.55 is just below 127.5 in binary, so the weight is 127, not 128.
        {QColor(200, 0, 10), QColor(100, 50, 11), 50, QColor(149, 25, 10)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BlendPercent(c.a, c.b, c.p), c.want) << c.p;
    EXPECT_EQ(Lighten2(QColor(0, 155, 255)), QColor(5, 157, 255));
    EXPECT_EQ(DarkenPercent(QColor(100, 50, 255), 8), QColor(92, 46, 235));
    EXPECT_EQ(OpacityChannel(0, 255, 200), 199);
    // 255 * 200 / 256 is 199.2, so the way down is floor(-199.2) = -200 and leaves 55; truncating
    // would leave 56.
    EXPECT_EQ(OpacityChannel(255, 0, 200), 55) << "floor of a negative delta";
}

TEST(ColourMaths, ComboArrowShapes)
{
    const QColor c(1, 2, 3);
    const QImage chevron = ComboArrowImage(true, false, c);
    ASSERT_EQ(chevron.size(), QSize(7, 4));
    EXPECT_EQ(chevron.pixelColor(0, 0), c);
    EXPECT_EQ(chevron.pixelColor(3, 0).alpha(), 0) << "a chevron is hollow";
    EXPECT_EQ(chevron.pixelColor(3, 3), c) << "the arms meet at the bottom centre";
    const QImage tri = ComboArrowImage(false, true, c);
    ASSERT_EQ(tri.size(), QSize(11, 6));
    EXPECT_EQ(tri.pixelColor(5, 0), c);
    // The triangle loses a pixel at both ends with each row, so row 1 is already clear at x 0 and
    // the 11-pixel top row narrows to the tip at (5, 5).
    EXPECT_EQ(tri.pixelColor(0, 1).alpha(), 0);
    EXPECT_EQ(tri.pixelColor(5, 5), c);
}
