/*
 * Checks the small text helpers against tables of inputs and expected results: searching, reading
 * fields out of list lines, replacing, comparing, and formatting sizes, times and dates. The
 * search and line-field tables run each row through both the byte form and the QString form of a
 * helper, so the two have to agree. FindTextFrom and FindWideTextFrom count positions from 1 and
 * give 0 for no match. The tests share no state and can run in any order.
 */
#include "core/DosDateTime.h"
#include "core/TextHelpers.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

TEST(TextHelpers, FindTextFromEdges)
{
    // Both offset and expected count from 1. In "xxabxxab" the matches start at 3 and 7, so a
    // search from 4 has passed the first and gives 7.
    struct Case { const char *pattern, *text; qsizetype offset, expected; };
    const Case cases[] = {
        {"ab", "xxabxxab", 0, 0},   // offset below 1
        {"ab", "xxabxxab", 1, 3},
        {"ab", "xxabxxab", 3, 3},   // exactly at a match
        {"ab", "xxabxxab", 4, 7},
        {"ab", "xxabxxab", 7, 7},
        {"ab", "xxabxxab", 8, 0},   // the pattern no longer fits
        {"", "xxabxxab", 1, 0},
        {"ab", "", 1, 0},
        {"AB", "xxabxxab", 1, 0},   // case-sensitive
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FindTextFrom(QByteArrayView(c.pattern), QByteArrayView(c.text), c.offset), c.expected)
            << c.pattern << " in " << c.text << " from " << c.offset;
        EXPECT_EQ(FindTextFrom(QString(c.pattern), QString(c.text), c.offset), c.expected)
            << c.pattern << " in " << c.text << " from " << c.offset << " (text form)";
    }
    // An empty pattern is no match, not a match at the start. "c" is the third character of "abc",
    // hence 3.
    EXPECT_EQ(FindWideTextFrom(u"", u"abc"), 0);
    EXPECT_EQ(FindWideTextFrom(u"c", u"abc"), 3);
}

TEST(TextHelpers, LineFieldReaders)
{
    // The tag is the bare name, without brackets, "=" or quotes. An empty expected text covers
    // both a field that is not found and one that is there but empty: the comparison does not tell
    // a null string from an empty one.
    struct Case { const char *line, *tag, *expected; };
    const Case tags[] = {
        {"1 <name>puckman/><year>1980/>", "name", "puckman"},
        {"1 <name>puckman/><year>1980/>", "year", "1980"},
        {"1 <name>puckman", "name", ""},                 // no "/>"
        {"1 <title>A/>B/>", "title", "A"},               // a value holding "/>" is cut there
        {"1 <Name>x/>", "name", ""},                     // case-sensitive
        {"1 <year>/>", "year", ""},
    };
    for (const Case &c : tags) {
        EXPECT_EQ(GetTagValue(QByteArrayView(c.line), QByteArrayView(c.tag)), QByteArray(c.expected)) << c.line;
        EXPECT_EQ(GetTagValue(QString(c.line), c.tag), QString(c.expected)) << c.line;
    }

    const Case attributes[] = {
        {R"(<rom name="a.bin" size="1024"/>)", "size", "1024"},
        {R"(<rom name="a.bin)", "name", ""},                       // not closed
        {R"(<rom filename="x.chd" name="y"/>)", "name", "x.chd"},   // the first substring match
        {R"(<rom size="1"/>)", "crc", ""},
    };
    for (const Case &c : attributes) {
        EXPECT_EQ(GetAttributeValue(QByteArrayView(c.line), QByteArrayView(c.tag)), QByteArray(c.expected)) << c.line;
        EXPECT_EQ(GetAttributeValue(QString(c.line), c.tag), QString(c.expected)) << c.line;
    }

    struct OptionCase { const char *line, *name, *value; };
    // The name ends at the first space and the value is the rest of the line, with blanks and
    // control characters cut off its ends but inner spaces kept. A line without a space has
    // neither name nor value, and one starting with "#" has a value only.
    const OptionCase options[] = {
        {"rompath   roms;more roms \t", "rompath", "roms;more roms"},
        {"# comment here", "", "comment here"},
        {"novalue", "", ""},
        {"", "", ""},
        {"key \x01value\x02", "key", "value"},
    };
    for (const OptionCase &c : options) {
        EXPECT_EQ(GetLineOptionName(QByteArrayView(c.line)), QByteArray(c.name)) << c.line;
        EXPECT_EQ(GetLineOptionValue(QByteArrayView(c.line)), QByteArray(c.value)) << c.line;
        EXPECT_EQ(GetLineOptionName(QString(c.line)), QString(c.name)) << c.line;
        EXPECT_EQ(GetLineOptionValue(QString(c.line)), QString(c.value)) << c.line;
    }

    struct FieldCase { const char *line, *name, *stop, *expected; };
    // The value begins after the name and its space and stops short of the stop text. It is not
    // trimmed, so stopping at ")" leaves the blank in "Pac Man ".
    const FieldCase fields[] = {
        {"\tname pacman )", "name", " ", "pacman"},
        {"\tname pacman", "name", " ", "pacman"},    // up to the end of the line
        {"\tname ", "name", " ", ""},
        {"\tdesc Pac Man )", "desc", ")", "Pac Man "},
        {"\tdesc Pac Man )", "desc", "))", "Pac Man )"},   // a long stop text never matches
        {"\tyear 1980", "name", " ", ""},
    };
    for (const FieldCase &c : fields) {
        EXPECT_EQ(GetFieldAfterName(QByteArrayView(c.line), QByteArrayView(c.name), QByteArrayView(c.stop)),
                  QByteArray(c.expected)) << c.line << " / " << c.stop;
        EXPECT_EQ(GetFieldAfterName(QString(c.line), c.name, c.stop), QString(c.expected)) << c.line;
    }
}

TEST(TextHelpers, CommaListAndSmallTextChanges)
{
    struct Case { const char *name, *line; qsizetype prefix; bool expected; };
    // The prefix of 4 covers "list" without its "=". The separator is passed over too, or the
    // first item would be "=Neo" and the first row would fail.
    const Case cases[] = {
        {"Neo", "list=Neo,cps2", 4, true},
        {"cps2", "list=Neo, CPS2 ", 4, true},     // trimmed, without case
        {"cps", "list=Neo,cps2", 4, false},
        {"", "list=Neo,", 4, false},              // no empty item after a trailing comma
        {"list", "list=Neo", 4, false},           // the prefix is skipped
        {"x", "list=x", 4, true},                 // a one-character last item
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsNameInCommaList(QString(c.name), QString(c.line), c.prefix), c.expected) << c.name << " in " << c.line;

    // A quote at either end goes on its own, without needing a partner at the other end. A text of
    // one quote is both ends at once and must still give an empty text.
    EXPECT_EQ(UnquoteText(QStringView(u"\"")), QString());
    EXPECT_EQ(UnquoteText(QStringView(u"\"abc")), QStringLiteral("abc"));
    EXPECT_EQ(UnquoteText(QStringView(u"\"abc\"")), QStringLiteral("abc"));
    EXPECT_EQ(UnquoteText(QByteArrayView("abc\"")), QByteArray("abc"));

    // Only ASCII letters change case. The two UTF-8 bytes of an accented letter stay as they are,
    // since changing them one by one would break the character.
    EXPECT_EQ(FastLowerCase(QByteArrayView("AbC\xc3\x89Z")), QByteArray("abc\xc3\x89z"));
    EXPECT_EQ(FastUpperCase(QString::fromUtf8("abc\xc3\xa9z")), QString::fromUtf8("ABC\xc3\xa9Z"));
    // The last slash is the fourth character, so this counts from 1 as well, but an empty text
    // gives -1 and not 0.
    EXPECT_EQ(LastCharPos(QByteArrayView("a/b/c"), '/'), 4);
    EXPECT_EQ(LastCharPos(QByteArrayView(""), '/'), -1);

    EXPECT_EQ(ShortenPath(u"/short/path.zip", 20), QStringLiteral("/short/path.zip"));
    // Middle folders give way to "..." while the file name stays whole. The result can be longer
    // than the number given: 20 characters here for 16.
    EXPECT_EQ(ShortenPath(u"/a/very/long/folder/game.zip", 16), QStringLiteral("/a/very/.../game.zip"));
}

TEST(TextHelpers, ReplaceWideText)
{
    struct Case { const char16_t *text, *old, *with; bool whole; int flags; const char16_t *expected; };
    // Without rfReplaceAll only the first match that qualifies is changed; with whole set, a match
    // inside a longer word does not qualify, while a comma or the end of the text ends a word.
    // Ignoring case compares character by character, so the sharp s does not equal "SS" and only
    // "strasse" is replaced.
    const Case cases[] = {
        {u"cat concat cat", u"cat", u"dog", false, 0, u"dog concat cat"},
        {u"cat concat cat", u"cat", u"dog", false, rfReplaceAll, u"dog condog dog"},
        {u"concat cat cat", u"cat", u"dog", true, 0, u"concat dog cat"},   // skips the one inside a word
        {u"concat cat, cat", u"cat", u"dog", true, rfReplaceAll, u"concat dog, dog"},
        {u"Cat CAT", u"cat", u"x", false, rfReplaceAll | rfIgnoreCase, u"x x"},
        {u"Stra\u00dfe strasse", u"STRASSE", u"x", false, rfIgnoreCase, u"Stra\u00dfe x"},
        {u"abc", u"", u"x", false, rfReplaceAll, u"abc"},
        {u"catcat", u"cat", u"x", true, rfReplaceAll, u"catcat"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReplaceWideText(c.text, c.old, c.with, c.whole, c.flags), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.text).toStdString();
}

TEST(TextHelpers, CompareNatural)
{
    // Runs of digits compare as numbers: 9 comes before 10 although the character "9" sorts after
    // "1". The next line also mixes "Game" and "game", where a plain comparison would put the
    // capital first and give the opposite sign.
    EXPECT_LT(CompareNatural(u"Game 9", u"Game 10"), 0);
    EXPECT_GT(CompareNatural(u"Game 10", u"game 9"), 0);
    EXPECT_LT(CompareNatural(u"", u"a"), 0);
    EXPECT_EQ(CompareNatural(u"", u""), 0);
    EXPECT_EQ(CompareInt64(-5, 3), -1);
    // Cut to 32 bits, 1 << 40 would be 0 and so less than 1; the comparison has to use the full
    // width.
    EXPECT_EQ(CompareInt64(Q_INT64_C(1) << 40, 1), 1);
}

TEST(TextHelpers, FormattingValues)
{
    struct SizeCase { int unit; bool shortForm; double value; const char *expected; };
    // The value is divided by 1024 until it is below 1024 and keeps at most two decimals: 1500 /
    // 1024 = 1.4648 gives 1.46. The unit only picks the wording, bytes or bits, and does not
    // multiply by eight. Negative values show as 0, and a fraction has no leading zero.
    const SizeCase sizes[] = {
        {0, false, 1024, "1 KBytes"},
        {0, false, 1023, "1023 Bytes"},
        {0, false, 1536, "1.5 KBytes"},
        {0, true, 1536, "1.5 KB"},
        {0, false, 1500, "1.46 KBytes"},
        {0, true, 0, "0 B"},
        {0, false, -3, "0 Bytes"},
        {1, true, 700.0 * 1048576, "700 Mb"},
        {1, false, 3.0 * 1073741824, "3 Gbits"},
        {0, false, 0.5, ".5 Bytes"},
    };
    for (const SizeCase &c : sizes)
        EXPECT_EQ(FormatByteSize(c.unit, c.shortForm, c.value), QString(c.expected)) << c.value;

    struct DurationCase { int mode; bool hoursMinutes; qint64 ms; const char *expected; };
    // 90061000 ms is 86400000 + 3661000, one day plus 1 hour, 1 minute and 1 second. The day part
    // appears only from one full day on, and an unknown mode gives an empty text.
    const DurationCase durations[] = {
        {1, false, 90061000, "1 day, 01:01:01"},
        {1, false, 2 * 86400000LL + 5000, "2 days, 00:00:05"},
        {1, true, 3661000, "01:01"},
        {1, false, 3661000, "01:01:01"},
        {0, false, 3661000, "01:01"},
        {0, false, 999, "00:00"},
        {2, false, 1000, ""},
    };
    for (const DurationCase &c : durations)
        EXPECT_EQ(FormatDuration(c.mode, c.hoursMinutes, c.ms), QString(c.expected)) << c.ms;

    const QLocale c = QLocale::c();
    // The packed file date stores seconds in steps of two, so 15:04:09 comes back as 15:04:08
    // below.
    const qint32 afternoon = DateTimeToFileDate(QDateTime(QDate(2023, 3, 7), QTime(15, 4, 9)));
    const qint32 midnight = DateTimeToFileDate(QDateTime(QDate(2023, 12, 25), QTime(0, 30, 0)));
    // The second argument picks the 12-hour (0) or 24-hour (1) clock, and the third leaves out the
    // seconds when it is 1. Half past midnight is 12:30 AM, not 00:30. Another clock number, or a
    // date of -1, gives an empty text.
    EXPECT_EQ(FormatFileDate(afternoon, 0, 0, c), QStringLiteral("Mar/07/2023 03:04:08 PM"));
    EXPECT_EQ(FormatFileDate(afternoon, 0, 1, c), QStringLiteral("Mar/07/2023 03:04 PM"));
    EXPECT_EQ(FormatFileDate(afternoon, 1, 0, c), QStringLiteral("Mar/07/2023 15:04:08"));
    EXPECT_EQ(FormatFileDate(midnight, 0, 1, c), QStringLiteral("Dec/25/2023 12:30 AM"));
    EXPECT_EQ(FormatFileDate(afternoon, 2, 0, c), QString());
    EXPECT_EQ(FormatFileDate(-1, 1, 1, c), QString());
    EXPECT_EQ(FormatFileDateOnly(afternoon, true, c), QStringLiteral("(Mar 07 2023)"));
    EXPECT_EQ(FormatFileDateOnly(afternoon, false, c), QStringLiteral("Mar/07/2023"));
    EXPECT_EQ(FormatFileDateOnly(-1, false, c), QString());

    // An accepted key comes back unchanged and a refused one as 0. Key 8 is backspace, which has
    // to pass for the field to stay editable; the flag lets the decimal point through but not the
    // minus sign.
    EXPECT_EQ(FilterNumericKey(u'7', false), u'7');
    EXPECT_EQ(FilterNumericKey(8, false), 8);
    EXPECT_EQ(FilterNumericKey(u'.', false), 0);
    EXPECT_EQ(FilterNumericKey(u'.', true), u'.');
    EXPECT_EQ(FilterNumericKey(u'-', true), 0);
}
