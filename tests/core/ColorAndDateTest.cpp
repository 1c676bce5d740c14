/*
 * Checks that Windows colour integers convert to QColor and back, and that packed DOS file dates
 * convert to QDateTime and back. Both tests run a table through the two directions, then pin the
 * special cases: system colours looked up in a palette, and dates the packed format cannot hold.
 */
#include "core/ColorHelpers.h"
#include "core/DosDateTime.h"

#include <gtest/gtest.h>

TEST(ColorHelpers, WindowsColourValues)
{
    struct Case { qint64 value; QColor expected; };
    // The lowest byte is red and the third is blue, so 0x00336699 gives red 0x99, green 0x66 and
    // blue 0x33. An invalid QColor stands for clNone in both directions.
    const Case cases[] = {
        {0x000000FF, QColor(255, 0, 0)},
        {0x00FF0000, QColor(0, 0, 255)},
        {0x00336699, QColor(0x99, 0x66, 0x33)},
        {1, QColor(1, 0, 0)},
        {clNone, QColor()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TColorToQColor(c.value), c.expected) << c.value;
        EXPECT_EQ(QColorToTColor(c.expected), c.value == 1 ? 1 : qint32(c.value)) << c.value;
    }
    EXPECT_EQ(QColorToTColor(QColor(10, 20, 30, 40)), 0x001E140A) << "alpha is dropped";

    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Base, QColor(1, 2, 3));
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(4, 5, 6));
    EXPECT_EQ(TColorToQColor(clWindow, palette), QColor(1, 2, 3));
    EXPECT_EQ(TColorToQColor(qint32(0xFF00000Du), palette), QColor(4, 5, 6));
    // As a signed 32-bit number, 0xFF000005 is -16777211, so it must find the same palette entry
    // as clWindow.
    EXPECT_EQ(TColorToQColor(-16777211, palette), QColor(1, 2, 3)) << "the decimal form read back from a file";
    EXPECT_EQ(ColorToRGB(clWindow, palette), 0x00030201);
    EXPECT_EQ(ColorToRGB(0x123456, palette), 0x123456);
    EXPECT_FALSE(TColorToQColor(qint32(0xFF0000FFu), palette).isValid()) << "unknown system colour";
}

TEST(DosDateTime, RoundTripInTwoSecondSteps)
{
    struct Case { QDateTime in; QDateTime out; };
    // Seconds are stored halved, so 59 comes back as 58. From 2044 on the year sets the top bit,
    // so the 2050 and 2107 rows also cover negative packed values.
    const Case cases[] = {
        {QDateTime(QDate(1980, 1, 1), QTime(0, 0, 0)), QDateTime(QDate(1980, 1, 1), QTime(0, 0, 0))},
        {QDateTime(QDate(2023, 7, 14), QTime(23, 59, 59)), QDateTime(QDate(2023, 7, 14), QTime(23, 59, 58))},
        {QDateTime(QDate(2050, 2, 28), QTime(12, 30, 4)), QDateTime(QDate(2050, 2, 28), QTime(12, 30, 4))},
        {QDateTime(QDate(2107, 12, 31), QTime(23, 59, 58)), QDateTime(QDate(2107, 12, 31), QTime(23, 59, 58))},
    };
    for (const Case &c : cases) {
        const qint32 packed = DateTimeToFileDate(c.in);
        EXPECT_NE(packed, kNoDosDateTime) << c.in.toString().toStdString();
        EXPECT_EQ(FileDateToDateTime(packed), c.out) << c.in.toString().toStdString();
    }
    // The date half is 43 << 9 | 7 << 5 | 14 = 0x56EE, with years counted from 1980; the time half
    // is 10 << 11 = 0x5000.
    EXPECT_EQ(DateTimeToFileDate(QDateTime(QDate(2023, 7, 14), QTime(10, 0, 0))), qint32(0x56EE5000));
    EXPECT_EQ(DateTimeToFileDate(QDateTime(QDate(1979, 12, 31), QTime(0, 0))), kNoDosDateTime);
    EXPECT_EQ(DateTimeToFileDate(QDateTime()), kNoDosDateTime);
    EXPECT_FALSE(FileDateToDateTime(kNoDosDateTime).isValid());
    EXPECT_FALSE(FileDateToDateTime(0).isValid()) << "month 0 is no date";
}
