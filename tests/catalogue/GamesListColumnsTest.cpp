/*
 * Checks how games list rows are ordered and how the column layout is stored. The sorting tests
 * keep the items in one vector and a list of indices in another: SortGameItems and
 * SortGroupMembers rearrange the indices, and the result is read back through them. The larger
 * sorting tests use a std::stable_sort over the plain comparison functions as the reference that
 * SortGameItems must match index for index. The profile tests feed small INI texts or files in a
 * temporary folder to the readers and check both the accepted values and the fallbacks. Each test
 * builds its own data, so they can run in any order.
 */
#include "core/IniFile.h"
#include "catalogue/GamesListColumns.h"
#include "common/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <numeric>
#include <random>

namespace {
// The default driver status of 255 stands for no known status: DriverStatusWord gives an empty
// word for it, which sorts ahead of "Good" in the status test.
TEasyGameInfo Game(const QString &title, const QString &cloneOf = QString(), quint8 driverStatus = 255)
{
    TEasyGameInfo item;
    item.Title = title;
    item.CloneOf = cloneOf;
    item.DriverStatus = driverStatus;
    return item;
}

// Reads the titles in the order the indices give, so every index has to lie within the items.
QStringList Titles(const std::vector<int> &order, const std::vector<TEasyGameInfo> &items)
{
    QStringList titles;
    for (int i : order)
        titles << items[size_t(i)].Title;
    return titles;
}

}  // namespace

TEST(CompareTitles, NaturalOrderTable)
{
    struct Case { const char16_t *a, *b; bool disableNatural; int expected; };
    // The sign is compared exactly, so CompareTitles has to return -1, 0 or 1 and not just any
    // negative or positive number. With natural order, digit runs count as numbers: "Game 8" comes
    // after "Game 007" because 8 is greater than 7, while "Game 007" and "Game 7" are equal in
    // value and need a further rule to separate them. With it disabled, texts that differ only in
    // case do compare as 0.
    const Case cases[] = {
        {u"X 2", u"X 10", false, -1},
        {u"X 10", u"X 2", false, 1},
        {u"X 2", u"X 10", true, 1},   // plain text order puts "1" before "2"
        {u"", u"A", false, -1},
        {u"", u"", false, 0},
        {u"pac-man", u"Pac-Man", false, 1},   // equal but for case: fixed order, never 0 by accident
        {u"abc", u"ABD", false, -1},
        {u"Game 007", u"Game 7", false, 1},
        {u"Game 8", u"Game 007", false, 1},
        {u"abc", u"ABC", true, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CompareTitles(QStringView(c.a), QStringView(c.b), c.disableNatural), c.expected)
            << QString::fromUtf16(c.a).toStdString() << " vs " << QString::fromUtf16(c.b).toStdString();
}

TEST(GamesListSorting, StableTitleSortAndDriverStatusOrder)
{
    std::vector<TEasyGameInfo> items = {Game("Zed 10", {}, 2), Game("Zed 2", {}, 0), Game("alpha", {}, 1),
                                        Game("Zed 2", {}, 255), Game("Beta", {}, 0)};
    // Two items share the title "Zed 2", so only the set name can show which of them came first
    // after the sort.
    items[1].SetName = "first";
    items[3].SetName = "second";
    std::vector<int> order = {0, 1, 2, 3, 4};
    const GamesListDisplayOptions options;
    // Column 0 is the title. The null pointer means that there is no secondary key.
    SortGameItems(order, items, {0, SortDirection::Ascending}, nullptr, options);
    EXPECT_EQ(Titles(order, items), (QStringList{"alpha", "Beta", "Zed 2", "Zed 2", "Zed 10"}));
    EXPECT_EQ(items[size_t(order[2])].SetName, "first") << "equal titles keep their earlier order";

    // Column 12 is the driver status. The sort starts from the title order left by the call above,
    // not from 0 to 4.
    SortGameItems(order, items, {12, SortDirection::Ascending}, nullptr, options);
    QStringList words;
    for (int i : order)
        words << DriverStatusWord(items[size_t(i)].DriverStatus);
    // The statuses 255, 0, 0, 1 and 2 give these words in turn.
    EXPECT_EQ(words, (QStringList{"", "Good", "Good", "Imperfect", "Preliminary"}));
    // Skips the one item without a status and takes the two "Good" ones, whose order the status
    // alone does not decide.
    EXPECT_EQ(Titles(order, items).mid(1, 2), (QStringList{"Beta", "Zed 2"})) << "title order is the tie-break";

    SortGameItems(order, items, {12, SortDirection::Descending}, nullptr, options);
    EXPECT_EQ(DriverStatusWord(items[size_t(order[0])].DriverStatus), "Preliminary");
}

TEST(GamesListSorting, SecondaryKeyIsARealSecondKey)
{
    std::vector<TEasyGameInfo> items = {Game("b"), Game("a"), Game("c"), Game("d")};
    items[0].Year = "1981";
    items[1].Year = "1980";
    items[2].Year = "1980";
    items[3].Year = "1981";
    std::vector<int> order = {0, 1, 2, 3};
    // The secondary key has its own direction, opposite to the primary one here, so a sort that
    // applied one direction to both would fail.
    const SortKey byTitleDescending{0, SortDirection::Descending};
    SortGameItems(order, items, {1, SortDirection::Ascending}, &byTitleDescending, {});
    // 1980 comes first with "c" before "a", then 1981 with "d" before "b": years ascend while
    // titles descend within each year.
    EXPECT_EQ(Titles(order, items), (QStringList{"c", "a", "d", "b"}));
}

TEST(GamesListSorting, GroupParentFirstThenClonesByTitle)
{
    std::vector<TEasyGameInfo> items = {Game("Pac 2", "pac"), Game("Zzz parent"), Game("Pac 10", "pac"), Game("Abc", "pac")};
    // The parent, index 1, is put last and has the last title in the alphabet, so neither the
    // input order nor a plain title sort would bring it to the front.
    std::vector<int> members = {0, 2, 3, 1};
    SortGroupMembers(members, items);
    EXPECT_EQ(Titles(members, items), (QStringList{"Zzz parent", "Abc", "Pac 2", "Pac 10"}));
}

TEST(ColumnsProfile, RoundTripWritesOnlyWhatDiffers)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("columns_profile.ini");
    ColumnsProfile profile = ColumnsProfile::Defaults();
    // Saving a profile that equals the defaults succeeds without creating a file, so a missing
    // file and a default profile mean the same.
    ASSERT_TRUE(SaveGamesListColumnsProfile(path, profile));
    EXPECT_FALSE(QFile::exists(path)) << "defaults need no file";

    // Move Manufacturer (2) to position 1 and Year (1) to position 2.
    std::swap(profile.Positions[1], profile.Positions[2]);
    ASSERT_TRUE(SaveGamesListColumnsProfile(path, profile));
    // Positions is indexed by place and holds column numbers, while the file is keyed by column
    // and holds places. After the swap, place 1 holds column 2, which is written as
    // Manufacturer=1.
    EXPECT_EQ(ReadFile(path), QByteArray("[Position]\r\nYear=2\r\nManufacturer=1\r\n\r\n"));

    // Widths and Visible are indexed by column number, unlike Positions, so moving a column does
    // not move its width.
    profile.Widths[8] = 150;
    profile.Visible[5] = false;
    profile.SortColumn = 19;
    profile.Direction = SortDirection::Descending;
    ASSERT_TRUE(SaveGamesListColumnsProfile(path, profile));
    const ColumnsProfile loaded = LoadColumnsProfile(path);
    EXPECT_EQ(loaded.Positions, profile.Positions);
    EXPECT_EQ(loaded.Widths, profile.Widths);
    EXPECT_EQ(loaded.Visible, profile.Visible);
    EXPECT_EQ(loaded.SortColumn, 19);
    EXPECT_EQ(loaded.Direction, SortDirection::Descending);
}

TEST(ColumnsProfile, BadPositionsFallBackToDefaults)
{
    const char *files[] = {
        "[Position]\nYear=24\n",                  // beyond the last column
        "[Position]\nYear=2\n",                   // Year and Manufacturer both at 2
        "[Position]\nYear=0\n",                   // over the title
        "[Position]\nYear=-5\n",
    };
    for (const char *text : files) {
        IniFile ini;
        ini.LoadFromText(text);
        // The second argument picks the section: 0 reads [Position], 1 reads
        // [Position_SoftwareList].
        const auto positions = ReadColumnPositions(ini, 0);
        // Every place is checked, not just the one for Year: a single bad entry discards the whole
        // stored order, because a partly applied one could show a column twice or lose one.
        for (int p = 0; p < GamesListColumnCount; ++p)
            EXPECT_EQ(positions[size_t(p)], p) << text;
    }
    IniFile ini;
    ini.LoadFromText("[Width]\nTitle=3\n[Sort]\nColumnIndex=99\n");
    QTemporaryDir dir;
    // LoadColumnsProfile takes a path, so the text has to go through a real file here.
    ASSERT_TRUE(ini.WriteTo(dir.filePath("p.ini")));
    const ColumnsProfile loaded = LoadColumnsProfile(dir.filePath("p.ini"));
    EXPECT_EQ(loaded.Widths[0], 10) << "no column is narrower than 10 pixels";
    EXPECT_EQ(loaded.SortColumn, 0);
}

TEST(ColumnsProfile, SoftwareListPositions)
{
    IniFile ini;
    // The two columns trade places, so the order still holds each column once and is accepted.
    // Column 19 is GameSize.
    ini.LoadFromText("[Position_SoftwareList]\nGameSize=1\nYear=11\n");
    const auto positions = ReadColumnPositions(ini, 1);
    EXPECT_EQ(positions[1], 19);
    EXPECT_EQ(positions[11], 1);
    IniFile bad;
    bad.LoadFromText("[Position_SoftwareList]\nGameSize=1\n");   // Year would vanish
    // GameSize alone claims the place that Year has by default, so the whole software list order
    // is rejected for SoftwareListColumnOrder.
    const auto fallback = ReadColumnPositions(bad, 1);
    for (size_t p = 0; p < SoftwareListColumnOrder.size(); ++p)
        EXPECT_EQ(fallback[p], SoftwareListColumnOrder[p]);
}

TEST(GamesListSorting, SortKeysAgreeWithTheTitleCompare)
{
    // Random titles over letters of both cases, blanks, punctuation, digit runs with leading
    // zeros and letters beyond Latin-1 on both sides of U+0800: the key-based sort must give
    // exactly the order of CompareTitles.
    const char16_t alphabet[] = u"aAbB 0019-.zZ\u00e9\u00c9\u07ff\u0800\u0416\u0436\u4e00";
    // The fixed seed gives the same titles on every run, so a failure can be repeated.
    std::mt19937 random(11);
    std::vector<TEasyGameInfo> items;
    for (int i = 0; i < 3000; ++i) {
        QString title;
        // Lengths run from 0 to 8, so empty titles are covered too.
        const int length = int(random() % 9);
        // The array size less one leaves out the terminating null of the literal.
        for (int k = 0; k < length; ++k)
            title += QChar(alphabet[random() % (std::size(alphabet) - 1)]);
        items.push_back(Game(title, {}, 0));
    }
    for (bool disableNatural : {false, true}) {
        std::vector<int> expected(items.size());
        std::iota(expected.begin(), expected.end(), 0);
        // Both sorts start from the same index order. Titles that compare as equal must therefore
        // end in the same sequence, and the two vectors can be compared whole.
        std::vector<int> sorted = expected;
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
            return CompareTitles(items[size_t(a)].Title, items[size_t(b)].Title, disableNatural) < 0;
        });
        SortGameItems(sorted, items, SortKey{0, SortDirection::Ascending}, nullptr, {}, disableNatural);
        ASSERT_EQ(sorted, expected) << "natural sorting disabled: " << disableNatural;
    }
}

// The key-based sort of any text column gives exactly the order of the items' own comparison,
// also for texts whose keys are equal (case, leading zeros).
TEST(GamesListSorting, SortKeysAgreeWithTheColumnCompare)
{
    const char16_t alphabet[] = u"aAbB 0019-.zZ\u00e9\u00c9\u0416\u0436\u4e00";
    std::mt19937 random(5);
    // Texts of 0 to 5 characters from a small alphabet repeat often, also with only case or zeros
    // differing, which gives many ties.
    auto text = [&] {
        QString t;
        const int length = int(random() % 6);
        for (int k = 0; k < length; ++k)
            t += QChar(alphabet[random() % (std::size(alphabet) - 1)]);
        return t;
    };
    std::vector<TEasyGameInfo> items;
    for (int i = 0; i < 2000; ++i) {
        TEasyGameInfo item = Game(text(), {}, 0);
        item.Manufacturer = text();
        item.Language = text();
        items.push_back(item);
    }
    const GamesListDisplayOptions options;
    for (const int column : {0, 2, 18})
        for (const bool disableNatural : {false, true}) {
            std::vector<int> expected(items.size());
            std::iota(expected.begin(), expected.end(), 0);
            std::vector<int> sorted = expected;
            std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
                return CompareColumnValues(column, items[size_t(a)], items[size_t(b)], options, disableNatural) < 0;
            });
            SortGameItems(sorted, items, SortKey{column, SortDirection::Ascending}, nullptr, options, disableNatural);
            EXPECT_EQ(sorted, expected) << "column " << column << ", natural sorting disabled: " << disableNatural;
        }
}

// columns_profile.ini: a value outside what the header gives its key reads as the key's default
// and is noted as "[section] key=value"; a column dragged narrow keeps its 10 pixels unnoted.
TEST(ColumnsProfile, ValuesOutOfRangeTakeTheirDefaults)
{
    using Get = int (*)(const QString &file, QStringList *notes);
    // These readers capture nothing, which lets them convert to the plain function pointer Get and
    // sit in the table below.
    const Get yearWidth = [](const QString &f, QStringList *n) { return LoadColumnsProfile(f, n).Widths[1]; };
    const Get yearVisible = [](const QString &f, QStringList *n) { return int(LoadColumnsProfile(f, n).Visible[1]); };
    // PositionOf goes from a column to its place, the reverse of indexing Positions.
    const Get yearPlace = [](const QString &f, QStringList *n) { return LoadColumnsProfile(f, n).PositionOf(1); };
    const Get sortColumn = [](const QString &f, QStringList *n) { return LoadColumnsProfile(f, n).SortColumn; };
    const Get descending = [](const QString &f, QStringList *n) {
        return int(LoadColumnsProfile(f, n).Direction == SortDirection::Descending);
    };
    const Get softwareYearPlace = [](const QString &f, QStringList *n) {
        return LoadSoftwareListColumns(f, n).PositionOf(1);
    };
    const Get softwareYearVisible = [](const QString &f, QStringList *n) {
        return int(LoadSoftwareListColumns(f, n).Visible[1]);
    };
    // A noted row expects the default: a width of -40 gives 65. A width of 3 is raised to 10
    // instead and leaves no note.
    const struct {
        const char *section, *key, *value;
        Get get;
        int expected;
        bool noted;
    } rows[] = {
        {"Width", "Year", "-40", yearWidth, 65, true},
        {"Width", "Year", "wide", yearWidth, 65, true},
        {"Width", "Year", "3", yearWidth, 10, false},
        {"Width", "Year", "240", yearWidth, 240, false},
        {"Visible", "Year", "2", yearVisible, 1, true},
        {"Visible", "Year", "0", yearVisible, 0, false},
        {"Position", "Year", "24", yearPlace, 1, true},
        {"Sort", "ColumnIndex", "99", sortColumn, 0, true},
        {"Sort", "ColumnIndex", "19", sortColumn, 19, false},
        {"Sort", "Direction", "2", descending, 0, true},
        {"Sort", "Direction", "1", descending, 1, false},
        {"Position_SoftwareList", "Year", "12", softwareYearPlace, 1, true},
        {"Visible_SoftwareList", "Year", "-1", softwareYearVisible, 1, true},
    };
    QTemporaryDir dir;
    const QString file = dir.filePath("columns_profile.ini");
    for (const auto &r : rows) {
        SCOPED_TRACE(std::string(r.section) + " " + r.key + "=" + r.value);
        QFile f(file);
        // Truncating leaves one section and one key in the file for each row, so no earlier row
        // can affect the result.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("[") + r.section + "]\r\n" + r.key + "=" + r.value + "\r\n");
        // Closing flushes the buffered text before the profile is read from the same path.
        f.close();
        QStringList notes;
        EXPECT_EQ(r.get(file, &notes), r.expected);
        // The whole list is compared, so an extra note fails as well as a missing one.
        EXPECT_EQ(notes, r.noted ? QStringList{QStringLiteral("[%1] %2=%3").arg(r.section, r.key, r.value)} : QStringList());
    }
}

// A full list is sorted in pieces side by side and merged: the result is still the one stable
// sort, ties in the order they were shown, for any shown subset and either direction.
TEST(GamesListSorting, AFullSizeListSortsAsOneStableSort)
{
    std::mt19937 random(7);
    std::vector<TEasyGameInfo> items;
    for (int i = 0; i < 60000; ++i)   // few distinct titles: long runs of ties
        items.push_back(Game(QStringLiteral("Game %1").arg(random() % 300), {}, quint8(random() % 3)));
    std::vector<int> shown;
    for (int i = 0; i < int(items.size()); ++i)
        if (random() % 4 != 0)
            shown.push_back(i);
    // Shuffling separates the shown order from the index order. Ties must follow the shown order,
    // so a sort that settled them by index would fail.
    std::shuffle(shown.begin(), shown.end(), random);
    const GamesListDisplayOptions options;
    for (const SortDirection direction : {SortDirection::Ascending, SortDirection::Descending})
        for (const int column : {0, 12}) {
            std::vector<int> expected = shown;
            std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
                const int r = CompareColumnValues(column, items[size_t(a)], items[size_t(b)], options);
                // Descending turns the comparison round instead of reversing an ascending result,
                // which would also reverse the ties. A title tie-break inside CompareColumnValues,
                // as for the status column, turns round with it.
                return direction == SortDirection::Descending ? r > 0 : r < 0;
            });
            std::vector<int> sorted = shown;
            SortGameItems(sorted, items, SortKey{column, direction}, nullptr, options);
            EXPECT_EQ(sorted, expected) << "column " << column;
            // Sorted again, the order stays as it is.
            SortGameItems(sorted, items, SortKey{column, direction}, nullptr, options);
            EXPECT_EQ(sorted, expected) << "column " << column << ", sorted twice";
        }
}
