// The 27 layouts: their arrangement, what "screenshot_layouts.ini" keeps of them, and the
// centring numbers.
#include "core/IniFile.h"
#include "media/preview/ScreenshotLayouts.h"
#include "ui/imagepanels/uImagePanels.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// These tests check the layout trees and what is derived from them: the keys of the saved sizes,
// the panel rectangles and the centring numbers. BuildLayoutTree gives the tree of a layout, whose
// splits carry the size keys and splitter numbers and whose leaves are the panels. KeysOf reads
// the keys off that tree, and the first test sends sizes under them through an in-memory IniFile
// and back. The rectangle test feeds centred sizes into the tree, so both calculations have to
// agree on the keys. The hint box test at the end is plain geometry and uses no tree.
QStringList KeysOf(int layout, bool two = true, bool three = true)
{
    QStringList keys;
    const auto tree = BuildLayoutTree(layout, two, three);
    for (const LayoutNode *split : LayoutSplits(*tree))
        keys << split->Key;
    // Sorted, so that the order in which the splits are visited does not matter; the expected
    // lists are alphabetical for the same reason.
    keys.sort();
    return keys;
}

TEST(ScreenshotLayouts, EveryLayoutSavesItsOwnSizeKeysAndReadsThemBack)
{
    // The keys each layout keeps, as the layouts file documents them.
    const std::map<int, QStringList> expected = {
        {0, {}}, {1, {"height1"}}, {2, {"width1"}}, {3, {"height1", "height3"}}, {4, {"width1", "width3"}},
        {5, {"height3", "width1"}}, {6, {"height3", "width1"}}, {7, {"height1", "width3"}}, {8, {"height1", "width3"}},
        {9, {"height3", "width1", "width3"}}, {10, {"height1", "height2", "width1"}},
        {11, {"height4", "width1", "width3"}}, {12, {"height4", "width1", "width3"}},
        {23, {"height1", "width3", "width4"}}, {24, {"height3", "height4", "width1"}},
        {25, {"height3", "width1", "width3"}}, {26, {"height3", "width1", "width3"}}};
    // These six layouts and the four of the next loop share their key sets, so they are left out
    // of the map. With the map's 17 entries that makes all 27.
    for (int l : {13, 14, 19, 20, 21, 22})
        EXPECT_EQ(KeysOf(l), QStringList({"height2", "height4", "width1"})) << l;
    for (int l : {15, 16, 17, 18})
        EXPECT_EQ(KeysOf(l), QStringList({"height4", "width1", "width2"})) << l;
    for (const auto &[layout, keys] : expected)
        EXPECT_EQ(KeysOf(layout), keys) << layout;

    for (int layout = 0; layout < ScreenshotLayoutCount; ++layout) {
        const auto tree = BuildLayoutTree(layout);
        const std::vector<int> panels = LayoutPanels(*tree);
        // Layout 0 has one panel, 1 and 2 have two, 3 to 8 have three and the rest have four.
        const int count = layout == 0 ? 1 : layout <= 2 ? 2 : layout <= 8 ? 3 : 4;
        EXPECT_EQ(int(panels.size()), count) << layout;
        std::set<int> splitters;
        for (const LayoutNode *split : LayoutSplits(*tree))
            splitters.insert(split->Splitter);
        // A tree of n panels joined two at a time has n - 1 splits. The set drops repeated
        // numbers, so a splitter number used twice in one layout fails here.
        EXPECT_EQ(int(splitters.size()), count - 1) << "splitters " << layout;

        IniFile ini;
        std::map<QString, int> sizes;
        int value = 100;
        for (const QString &key : KeysOf(layout))
            sizes[key] = value += 11;
        SaveScreenshotLayout(ini, layout, sizes);
        const ScreenshotLayoutSettings back = LoadScreenshotLayout(ini, layout, 800, 600);
        EXPECT_EQ(back.Sizes, sizes) << layout;
        // Only sizes were passed and no category, so the section must hold just the size keys; for
        // layout 0 that is none.
        EXPECT_EQ(ini.ReadSection(GetLayoutName(layout)).size(), qsizetype(sizes.size())) << "no other key written " << layout;
    }
}

TEST(ScreenshotLayouts, DefaultsCategoriesAndSwitchedOffPanels)
{
    IniFile none;
    // Half of 301 is 150.5: rounded to the even neighbour.
    ScreenshotLayoutSettings dual = LoadScreenshotLayout(none, 1, 400, 301);
    EXPECT_EQ(dual.Sizes.at("height1"), 150);
    EXPECT_EQ(dual.Category[1], 1) << "Game Snapshot on top";
    EXPECT_EQ(dual.Category[2], 0) << "Title Snapshot below";
    // Half of 303 is 151.5, whose even neighbour lies above. With 150.5 going down to 150, the
    // pair rules out both plain truncation and always rounding a half up.
    EXPECT_EQ(LoadScreenshotLayout(none, 1, 400, 303).Sizes.at("height1"), 152);
    const ScreenshotLayoutSettings quad16 = LoadScreenshotLayout(none, 25, 450, 651);
    EXPECT_EQ(quad16.Sizes.at("width1"), 180);   // 450 / 2.5
    EXPECT_EQ(quad16.Sizes.at("width3"), 100);   // 450 / 4.5

    IniFile damaged;
    // These sections belong to layouts 9 and 5, loaded below. The two bad categories lie on either
    // side of the range, 42 above it and -3 below, and one is a panel's category while the other
    // is its console category.
    damaged.WriteInteger("Quad [Layout 1 Hor]", "image2_category", 42);
    damaged.WriteInteger("Quad [Layout 1 Hor]", "image3conscomp_category", -3);
    damaged.WriteInteger("Triple [Layout 3]", "image3_enabled", 0);
    const ScreenshotLayoutSettings quad = LoadScreenshotLayout(damaged, 9, 400, 300);
    EXPECT_EQ(quad.Category[2], 2) << "a category outside 0..16 takes the panel's default";
    EXPECT_EQ(quad.ConsoleCategory[3], 1);
    const ScreenshotLayoutSettings triple = LoadScreenshotLayout(damaged, 5, 400, 300);
    EXPECT_FALSE(triple.Image3Enabled);
    // The loaded settings do not alter the tree by themselves: a switched-off panel has to be
    // passed to BuildLayoutTree as a false flag.
    EXPECT_EQ(LayoutPanels(*BuildLayoutTree(5, true, false)), std::vector<int>({1, 2}));
    // With one panel left there is nothing to split, so the root itself is the panel. Layout 1 has
    // no panel 3, which is why its third flag may stay true.
    EXPECT_TRUE(BuildLayoutTree(5, false, false)->IsPanel());
    EXPECT_TRUE(BuildLayoutTree(1, false, true)->IsPanel());
    // With only panel 3 on, layout 5 puts it on top of panel 1.
    const auto only3 = BuildLayoutTree(5, false, true);
    EXPECT_TRUE(only3->Vertical);
    // Sized is the part that takes the kept size and Rest gets what remains, so the order of the
    // two matters here.
    EXPECT_EQ(only3->Sized->Panel, 3);
    EXPECT_EQ(only3->Rest->Panel, 1);
    // Single keeps its category only.
    IniFile single;
    // Single has no split, so the height passed in must not reach the file; the last argument is
    // the category.
    SaveScreenshotLayout(single, 0, {{"height1", 5}}, 7);
    EXPECT_EQ(single.ReadSection("Single"), QStringList({"image1_category"}));
    // The fallback of -1 tells a missing key from a stored 7.
    EXPECT_EQ(single.ReadInteger("Single", "image1_category", -1), 7);
}

// Where the panels lie for given sizes: the sized part first or last as the layout puts it,
// missing keys at their default share, and a size larger than the split clamped.
TEST(ScreenshotLayouts, PanelRectanglesFollowTheArrangement)
{
    using Rects = std::map<int, QRect>;
    const struct {
        int layout;
        QSize area;
        std::map<QString, int> sizes;
        // The bar's thickness lies between the two parts of a split. In layout 1 a height of 50
        // and a bar of 4 put panel 2 at 54, with 100 - 54 = 46 left for it. In layout 2 a width of
        // 500 is cut to 200 - 4 = 196, which leaves panel 2 at x 200 with no width.
        int bar;
        // Keyed by panel number. Layout 26 mirrors 25 with the same sizes: panel 1 moves from x 0
        // to 450 - 180 = 270, and panels 3 and 4 from x 350 to 0.
        Rects rects;
    } cases[] = {
        {0, {200, 100}, {}, 4, {{1, QRect(0, 0, 200, 100)}}},
        {1, {200, 100}, {{"height1", 50}}, 4, {{1, QRect(0, 0, 200, 50)}, {2, QRect(0, 54, 200, 46)}}},
        {1, {200, 100}, {}, 0, {{1, QRect(0, 0, 200, 50)}, {2, QRect(0, 50, 200, 50)}}},
        {2, {200, 100}, {{"width1", 500}}, 4, {{1, QRect(0, 0, 196, 100)}, {2, QRect(200, 0, 0, 100)}}},
        {25, {450, 300}, {{"width1", 180}, {"width3", 100}, {"height3", 150}}, 0,
         {{1, QRect(0, 0, 180, 300)}, {2, QRect(180, 0, 170, 300)}, {3, QRect(350, 0, 100, 150)}, {4, QRect(350, 150, 100, 150)}}},
        {26, {450, 300}, {{"width1", 180}, {"width3", 100}, {"height3", 150}}, 0,
         {{1, QRect(270, 0, 180, 300)}, {2, QRect(100, 0, 170, 300)}, {3, QRect(0, 0, 100, 150)}, {4, QRect(0, 150, 100, 150)}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LayoutPanelRects(*BuildLayoutTree(c.layout), QRect(QPoint(0, 0), c.area), c.sizes, c.bar), c.rects)
            << "layout " << c.layout;
    // Every layout's panels cover its area but for the bars, without overlapping.
    for (int layout = 0; layout < ScreenshotLayoutCount; ++layout) {
        const auto tree = BuildLayoutTree(layout);
        const Rects rects = LayoutPanelRects(*tree, QRect(0, 0, 640, 480), CenterAllSizes(layout, true, true, 640, 480), 7);
        EXPECT_EQ(rects.size(), LayoutPanels(*tree).size()) << layout;
        int covered = 0;
        for (const auto &[panel, r] : rects) {
            covered += r.width() * r.height();
            for (const auto &[other, o] : rects)
                EXPECT_TRUE(panel == other || !r.intersects(o)) << "layout " << layout << " panels " << panel << ", " << other;
        }
        // The allowance is a tenth of the area, 30720 pixels. At most three bars 7 thick and no
        // longer than 640 take 13440, so a panel left out or much too small fails while the bars
        // do not.
        EXPECT_GT(covered, 640 * 480 * 9 / 10) << layout;
    }
}

TEST(ScreenshotLayouts, CentringNumbers)
{
    // An images panel of 450 x 651: inner 436 x 637.
    const std::map<QString, int> quad16 = CenterAllSizes(25, true, true, 436, 637);
    // The figures match a bar of 7 taken off first: 429 / 2.5 is 171.6, 429 / 4.5 is 95.3, and
    // (637 - 7) / 2 is 315.
    EXPECT_EQ(quad16.at("width1"), 172);
    EXPECT_EQ(quad16.at("width3"), 95);
    EXPECT_EQ(quad16.at("height3"), 315);
    EXPECT_EQ(CenterAllSizes(26, true, true, 436, 637), quad16);
    // Triple 1 with both panels: thirds; with one panel off: a half.
    EXPECT_EQ(CenterAllSizes(3, true, true, 436, 637), (std::map<QString, int>{{"height1", 207}, {"height3", 207}}));
    // Without panel 3 its split and key are gone, and the remaining height goes from a third, (637
    // - 14) / 3 cut to 207, to a half, 315.
    EXPECT_EQ(CenterAllSizes(3, true, false, 436, 637), (std::map<QString, int>{{"height1", 315}}));
    EXPECT_EQ(CenterAllSizes(9, true, true, 436, 637),
              (std::map<QString, int>{{"height3", 315}, {"width1", 214}, {"width3", 214}}));
    EXPECT_EQ(CenterAllSizes(15, true, true, 436, 637),
              (std::map<QString, int>{{"height4", 207}, {"width1", 140}, {"width2", 140}}));

    // The splitter is named by its number in the layout, and the other fields are the rule
    // expected for it. Average marks a size shared with the neighbouring splitter; without it the
    // neighbour is 0. Layout 1 has no splitter 2, so its rule has an empty key.
    struct Case { int layout; int splitter; const char *key; bool average; int neighbour; };
    for (const Case &c : {Case{3, 1, "height1", true, 2}, Case{5, 2, "height3", false, 0}, Case{11, 1, "width1", true, 2},
                          Case{11, 3, "height4", false, 0}, Case{13, 2, "height2", true, 3}, Case{23, 3, "width4", true, 1},
                          Case{25, 2, "width3", true, 2}, Case{25, 3, "height3", false, 0}, Case{1, 2, "", false, 0}}) {
        const CenterOneRule rule = CenterSplitterRule(c.layout, true, true, c.splitter);
        EXPECT_EQ(rule.Key, c.key) << c.layout << "/" << c.splitter;
        EXPECT_EQ(rule.Average, c.average) << c.layout << "/" << c.splitter;
        EXPECT_EQ(rule.Neighbour, c.neighbour) << c.layout << "/" << c.splitter;
    }
    // Averages round towards zero; a half is of the inner size less the bar.
    EXPECT_EQ(CenterOneSize(CenterSplitterRule(11, true, true, 1), 436, 637, 100, 151), 125);
    EXPECT_EQ(CenterOneSize(CenterSplitterRule(11, true, true, 3), 436, 637, 100, 151), 315);
}

TEST(ImagePanels, HintBoxPlaces)
{
    struct Case { int position; QPoint expected; };
    const QSize box(171, 48), image(356, 98);
    // Positions 1 to 3 are the top row, 4 and 5 the sides, 6 to 8 the bottom row, with a margin of
    // 20. The right column is 356 - 171 - 20 = 165, the centre 92.5 rounded to 93, the bottom row
    // 98 - 48 - 20 = 30. Other numbers give the origin.
    for (const Case &c : {Case{1, {20, 20}}, Case{2, {93, 20}}, Case{3, {165, 20}}, Case{4, {20, 25}}, Case{5, {165, 25}},
                          Case{6, {20, 30}}, Case{7, {93, 30}}, Case{8, {165, 30}}, Case{0, {0, 0}}, Case{9, {0, 0}}})
        EXPECT_EQ(PlaceHintBox(box, image, c.position), c.expected) << c.position;
    // A narrow or low panel: the box stays inside it, its left edge in view when it is wider.
    const QSize narrow(120, 300), low(356, 60);
    for (const Case &c : {Case{3, {0, 20}}, Case{5, {0, 126}}, Case{2, {0, 20}}, Case{8, {0, 232}}, Case{4, {0, 126}}})
        EXPECT_EQ(PlaceHintBox(box, narrow, c.position), c.expected) << "narrow " << c.position;
    // At a height of 60 the bottom row would start at -8 and is held at 0, while the top margin of
    // 20 shrinks to 60 - 48 = 12 so that the box still ends inside.
    for (const Case &c : {Case{6, {20, 0}}, Case{8, {165, 0}}, Case{4, {20, 6}}, Case{1, {20, 12}}})
        EXPECT_EQ(PlaceHintBox(box, low, c.position), c.expected) << "low " << c.position;
    EXPECT_EQ(PlaceHintBox(box, QSize(180, 98), 3), QPoint(0, 20)) << "no room for the right margin";

    // Over a panel of a larger host: where the box fits in the panel, as above; a box wider than
    // its panel lines up with the side or middle its position names, kept inside the host.
    struct Over { QRect panel; QSize host; int position; QPoint expected; };
    // The 171 wide box over a 111 wide panel at x 100 is centred at 70 for position 2 and ends
    // with the panel at 211 for position 8, so starts at 40. At x 289 its left alignment would run
    // past the host, so it moves back to 400 - 171 = 229. The last host is smaller than the box,
    // which then starts at the origin.
    for (const Over &c : {Over{{100, 50, 356, 98}, {600, 300}, 7, {193, 80}},
                          Over{{100, 0, 111, 300}, {400, 300}, 4, {100, 126}},
                          Over{{100, 0, 111, 300}, {400, 300}, 2, {70, 20}},
                          Over{{100, 0, 111, 300}, {400, 300}, 8, {40, 232}},
                          Over{{289, 0, 111, 300}, {400, 300}, 1, {229, 20}},
                          Over{{0, 0, 111, 300}, {400, 300}, 5, {0, 126}},
                          Over{{0, 280, 400, 20}, {400, 300}, 6, {20, 252}},
                          Over{{0, 0, 111, 30}, {120, 40}, 4, {0, 0}}})
        EXPECT_EQ(PlaceHintBoxOver(box, c.panel, c.host, c.position), c.expected)
            << c.panel.x() << "," << c.panel.y() << " " << c.panel.width() << "x" << c.panel.height() << " position "
            << c.position;
}

}   // namespace
