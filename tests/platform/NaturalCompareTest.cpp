#include "platform/NaturalCompare.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

TEST(NaturalCompare, Table)
{
    struct Case { const char16_t *a, *b; int expected; };
    const Case cases[] = {
        {u"x9", u"x10", -1},
        {u"x10", u"x9", 1},
        {u"Game", u"game", -1},         // equal but for case: a fixed order, upper case first by code
        {u"abc", u"ABD", -1},           // letters without case
        {u"a2b", u"a10a", -1},
        {u"a007", u"a7", 1},            // equal values: fewer leading zeros first
        {u"a7", u"a007", -1},
        {u"a0", u"a", 1},
        {u"v99999999999999999999999", u"v100000000000000000000000", -1},   // longer than 64 bits
        {u"same", u"same", 0},
        {u"a 1", u"a1", -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StrCmpLogical(c.a, c.b), c.expected)
            << QString::fromUtf16(c.a).toStdString() << " vs " << QString::fromUtf16(c.b).toStdString();
}

TEST(NaturalCompare, SortIsDeterministic)
{
    QStringList names = {"Track 10", "track 2", "Track 1", "Track 02", "TRACK 2", "Track"};
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return StrCmpLogical(a, b) < 0; });
    EXPECT_EQ(names, (QStringList{"Track", "Track 1", "TRACK 2", "track 2", "Track 02", "Track 10"}));
}
