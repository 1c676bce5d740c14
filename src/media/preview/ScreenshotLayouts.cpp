/*
 * Turns a layout number into a tree of splits and answers every other question by walking that
 * tree. Building a tree comes first. From it come the panel rectangles, the size keys to read from
 * the ini file with their defaults, and the sizes used when splitters are centered. A node's key
 * carries much of the meaning: its prefix gives the direction, and the same text names the ini
 * entry and the entry in the size maps. Nothing is kept between calls, so each function builds the
 * tree it needs or takes one from its caller.
 */
#include "media/preview/ScreenshotLayouts.h"

#include "core/IniFile.h"

#include <algorithm>
#include <cmath>

namespace {

using Node = std::unique_ptr<LayoutNode>;

// A leaf leaves Sized and Rest null, so each walker must test IsPanel() before it follows them.
Node P(int panel)
{
    auto node = std::make_unique<LayoutNode>();
    node->Panel = panel;
    return node;
}

// A split whose sized part is before (first) or after the bar; the key says the direction.
Node S(int splitter, const char *key, double divisor, bool sizedFirst, Node sized, Node rest)
{
    auto node = std::make_unique<LayoutNode>();
    node->Splitter = splitter;
    node->Key = QString::fromLatin1(key);
    // The direction is not passed separately: "height3" makes the parts lie above each other, and
    // any other prefix puts them side by side. A new key must therefore start with "height" or
    // "width" to match its split.
    node->Vertical = node->Key.startsWith(QLatin1String("height"));
    node->DefaultDivisor = divisor;
    node->SizedFirst = sizedFirst;
    node->Sized = std::move(sized);
    node->Rest = std::move(rest);
    return node;
}

// Readable values for the sizedFirst argument of S in the tables below.
constexpr bool First = true;
constexpr bool Last = false;

// Mirrored layouts share one case, and the comparison passed as sizedFirst tells them apart: 11
// puts panel 4 at the top, 12 at the bottom. A number without a case, 0 included, gives panel 1
// alone.
Node QuadTree(int layout)
{
    switch (layout) {
    case 9:
        return S(2, "height3", 2, Last, S(3, "width3", 2, First, P(3), P(4)), S(1, "width1", 2, First, P(1), P(2)));
    case 10:
        return S(2, "width1", 2, First, S(1, "height1", 2, First, P(1), P(3)), S(3, "height2", 2, First, P(2), P(4)));
    case 11:
    case 12:
        return S(3, "height4", 3, layout == 11, P(4), S(1, "width1", 3, First, P(1), S(2, "width3", 3, Last, P(3), P(2))));
    case 13:
    case 14:
        return S(1, "width1", 2, layout == 13, P(1), S(2, "height2", 3, First, P(2), S(3, "height4", 3, Last, P(4), P(3))));
    case 15:
    case 16:
    case 17:
    case 18:
        // Two comparisons give four corners: 15 has panel 1 left and panel 4 above the others, 16
        // left and below, 17 right and above, 18 right and below.
        return S(1, "width1", 3, layout == 15 || layout == 16, P(1),
                 S(3, "height4", 3, layout == 15 || layout == 17, P(4), S(2, "width2", 3, First, P(2), P(3))));
    case 19:
    case 20:
    case 21:
    case 22:
        return S(3, "height4", 3, layout == 19 || layout == 20, P(4),
                 S(1, "width1", 2, layout == 19 || layout == 21, P(1), S(2, "height2", 3, First, P(2), P(3))));
    case 23:
        return S(2, "width3", 3, First, P(3), S(3, "width4", 3, Last, P(4), S(1, "height1", 2, First, P(1), P(2))));
    case 24:
        return S(2, "height3", 3, First, P(3), S(3, "height4", 3, Last, P(4), S(1, "width1", 2, First, P(1), P(2))));
    case 25:
    case 26:
        // Panel 2 stays in the middle in both layouts and takes what is left. For a width of 1000,
        // panel 1 gets 400 by default and the column of panels 3 and 4 gets 222.
        return S(1, "width1", 2.5, layout == 25, P(1),
                 S(2, "width3", 4.5, layout == 26, S(3, "height3", 2, First, P(3), P(4)), P(2)));
    default:
        return P(1);
    }
}

// With a panel switched off, the remaining two share one split that reuses a key of the full
// arrangement, so a stored size still applies. Layouts 3 and 4 keep their divisor of 3 even with
// two panels left.
Node TripleTree(int layout, bool two, bool three)
{
    if (!two && !three)
        return P(1);
    if (two && three) {
        switch (layout) {
        case 3: return S(1, "height1", 3, First, P(1), S(2, "height3", 3, Last, P(3), P(2)));
        case 4: return S(1, "width1", 3, First, P(1), S(2, "width3", 3, Last, P(3), P(2)));
        case 5: return S(2, "height3", 2, First, P(3), S(1, "width1", 2, First, P(1), P(2)));
        case 6: return S(2, "height3", 2, Last, P(3), S(1, "width1", 2, First, P(1), P(2)));
        case 7: return S(2, "width3", 2, First, P(3), S(1, "height1", 2, First, P(1), P(2)));
        case 8: return S(2, "width3", 2, Last, P(3), S(1, "height1", 2, First, P(1), P(2)));
        default: return P(1);
        }
    }
    const bool rows = layout == 3 || layout == 7 || layout == 8;   // panel 1 above panel 2
    // This is the split between panels 1 and 2 as it stands in the full tree: layouts 5 and 6 have
    // them side by side, 3, 7 and 8 above each other.
    if (two)
        return rows ? S(1, "height1", layout == 3 ? 3 : 2, First, P(1), P(2)) : S(1, "width1", layout == 4 ? 3 : 2, First, P(1), P(2));
    switch (layout) {
    case 3: return S(1, "height1", 3, First, P(1), P(3));
    case 4: return S(1, "width1", 3, First, P(1), P(3));
    case 5: return S(1, "height3", 2, First, P(3), P(1));
    case 6: return S(1, "height3", 2, Last, P(3), P(1));
    case 7: return S(2, "width3", 2, First, P(3), P(1));
    case 8: return S(2, "width3", 2, Last, P(3), P(1));
    default: return P(1);
    }
}

// Visits the sized part before the rest, which is neither screen order nor panel order.
void CollectPanels(const LayoutNode &node, std::vector<int> &panels)
{
    if (node.IsPanel()) {
        panels.push_back(node.Panel);
        return;
    }
    CollectPanels(*node.Sized, panels);
    CollectPanels(*node.Rest, panels);
}

void CollectSplits(const LayoutNode &node, std::vector<const LayoutNode *> &splits)
{
    if (node.IsPanel())
        return;
    splits.push_back(&node);
    CollectSplits(*node.Sized, splits);
    CollectSplits(*node.Rest, splits);
}

// Two halves and one gap of 7 pixels fill the inner size, as do three thirds and two gaps:
// Half(1007) is 500 and Third(914) is 300. Integer division drops any remainder.
int Half(int inner) { return (inner - 7) / 2; }
int Third(int inner) { return (inner - 14) / 3; }

// Only here do three panels lie in a single row or column, so that both bars divide the same
// direction.
bool BothTriplePanels(int layout, bool two, bool three) { return (layout == 3 || layout == 4) && two && three; }

int PanelCount(int layout) { return layout == 0 ? 1 : layout <= 2 ? 2 : layout <= 8 ? 3 : 4; }

// The whole size is handed down unchanged, so a default is a share of the full area and not of the
// nested part. In layout 4 at 900 pixels with a bar of 7, panels 1 and 3 both get 300 and panel 2
// the remaining 286.
void PlacePanels(const LayoutNode &node, const QRect &r, const QSize &whole, const std::map<QString, int> &sizes, int bar,
                 std::map<int, QRect> &rects)
{
    if (node.IsPanel()) {
        rects[node.Panel] = r;
        return;
    }
    const int total = node.Vertical ? r.height() : r.width();
    const auto key = sizes.find(node.Key);
    const int wanted = key != sizes.end() ? key->second
                                          : int(std::nearbyint((node.Vertical ? whole.height() : whole.width()) / node.DefaultDivisor));
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow. A
    // stored 200 in a split of 100 with a bar of 7 becomes 93 and leaves 0 for the rest.
    const int sized = std::clamp(wanted, 0, std::max(0, total - bar));
    const int rest = std::max(0, total - bar - sized);
    const int first = node.SizedFirst ? sized : rest;
    // Both parts start as the full rectangle. setTop and setLeft move only the near edge, so b
    // still ends where r ends.
    QRect a = r, b = r;
    if (node.Vertical) {
        a.setHeight(first);
        b.setTop(r.top() + first + bar);
    } else {
        a.setWidth(first);
        b.setLeft(r.left() + first + bar);
    }
    // a is the upper or left part, so it goes to the sized child only when that child comes first.
    PlacePanels(node.SizedFirst ? *node.Sized : *node.Rest, a, whole, sizes, bar, rects);
    PlacePanels(node.SizedFirst ? *node.Rest : *node.Sized, b, whole, sizes, bar, rects);
}

}   // namespace

bool IsSingleImageLayout(int layout) { return layout == 0; }
bool IsQuadLayout(int layout) { return layout > 8; }

// The dual layouts look only at image2Enabled. Single and quad layouts ignore both switches, since
// their trees have no variants.
std::unique_ptr<LayoutNode> BuildLayoutTree(int layout, bool image2Enabled, bool image3Enabled)
{
    if (layout == 1 || layout == 2) {
        if (!image2Enabled)
            return P(1);
        return layout == 1 ? S(1, "height1", 2, First, P(1), P(2)) : S(1, "width1", 2, First, P(1), P(2));
    }
    if (layout >= 3 && layout <= 8)
        return TripleTree(layout, image2Enabled, image3Enabled);
    return QuadTree(layout);
}

std::vector<int> LayoutPanels(const LayoutNode &tree)
{
    std::vector<int> panels;
    CollectPanels(tree, panels);
    // The walk returns layout 9 as 3, 4, 1, 2, so the order has to be restored here.
    std::sort(panels.begin(), panels.end());
    return panels;
}

std::map<int, QRect> LayoutPanelRects(const LayoutNode &tree, const QRect &area, const std::map<QString, int> &sizes, int bar)
{
    std::map<int, QRect> rects;
    PlacePanels(tree, area, area.size(), sizes, bar, rects);
    return rects;
}

std::vector<const LayoutNode *> LayoutSplits(const LayoutNode &tree)
{
    // The pointers refer to nodes the tree owns, so the tree must outlive the returned list.
    std::vector<const LayoutNode *> splits;
    CollectSplits(tree, splits);
    return splits;
}

ScreenshotLayoutSettings LoadScreenshotLayout(const IniFile &ini, int layout, int width, int height)
{
    ScreenshotLayoutSettings s;
    // An unknown layout gives the untouched settings: no sizes, and -1 for each category.
    if (layout < 0 || layout >= ScreenshotLayoutCount)
        return s;
    const QString section = GetLayoutName(layout);
    // Values outside their range take the defaults; the start-up has reported them.
    s.UseCustomCategoryConsoleComputer =
        ReadFlagInRange(ini, QStringLiteral("settings"), QStringLiteral("UseCustomCategoryConsoleComputer"), false, nullptr);
    const auto category = [](int value, int def) { return value >= 0 && value < ImageCategoryCount ? value : def; };
    // Index 0 is unused, and panels the layout does not have keep -1.
    for (int panel = 1; panel <= PanelCount(layout); ++panel) {
        const int def = GetLayoutDefaultCategory(layout, panel);
        s.Category[size_t(panel)] = category(ini.ReadInteger(section, QStringLiteral("image%1_category").arg(panel), def), def);
        s.ConsoleCategory[size_t(panel)] =
            category(ini.ReadInteger(section, QStringLiteral("image%1conscomp_category").arg(panel), def), def);
    }
    if (layout >= 1 && layout <= 8)
        s.Image2Enabled = ReadFlagInRange(ini, section, QStringLiteral("image2_enabled"), true, nullptr);
    if (layout >= 3 && layout <= 8)
        s.Image3Enabled = ReadFlagInRange(ini, section, QStringLiteral("image3_enabled"), true, nullptr);
    // Every key of the full arrangement is read, so a panel switched back on keeps its size.
    const auto tree = BuildLayoutTree(layout);
    for (const LayoutNode *split : LayoutSplits(*tree)) {
        const int whole = split->Vertical ? height : width;
        // An exact half goes to the even number: 801 / 2 gives 400, while 803 / 2 gives 402.
        const int def = int(std::nearbyint(whole / split->DefaultDivisor));
        s.Sizes[split->Key] = ReadIntegerInRange(ini, section, split->Key, def, 0, MaxLayoutSize, nullptr);
    }
    if (layout >= 3 && layout <= 8) {
        const auto shown = BuildLayoutTree(layout, s.Image2Enabled, s.Image3Enabled);
        for (const LayoutNode *split : LayoutSplits(*shown))
            if (!s.Sizes.count(split->Key))
                s.Sizes[split->Key] = int(std::nearbyint((split->Vertical ? height : width) / split->DefaultDivisor));
    }
    return s;
}

void SaveScreenshotLayout(IniFile &ini, int layout, const std::map<QString, int> &sizes, int singleCategory)
{
    if (layout < 0 || layout >= ScreenshotLayoutCount)
        return;
    const QString section = GetLayoutName(layout);
    // A single picture has no splits, so its category is all there is to store. The default of -1
    // fails the range check and leaves the file's copy unchanged.
    if (layout == 0) {
        if (singleCategory >= 0 && singleCategory < ImageCategoryCount)
            ini.WriteInteger(section, QStringLiteral("image1_category"), singleCategory);
        return;
    }
    for (const auto &[key, value] : sizes)
        ini.WriteInteger(section, key, value);
}

// Below the quad layouts one rule serves all splits: half of the split's direction, or thirds for
// layouts 3 and 4 with all panels on. Quad layouts can mix both, so each has its own entry.
std::map<QString, int> CenterAllSizes(int layout, bool two, bool three, int w, int h)
{
    std::map<QString, int> sizes;
    const auto tree = BuildLayoutTree(layout, two, three);
    if (!IsQuadLayout(layout)) {
        const bool thirds = BothTriplePanels(layout, two, three);
        for (const LayoutNode *split : LayoutSplits(*tree)) {
            const int inner = split->Vertical ? h : w;
            sizes[split->Key] = thirds ? Third(inner) : Half(inner);
        }
        return sizes;
    }
    const auto set = [&](const char *key, int value) { sizes[QString::fromLatin1(key)] = value; };
    // The keys must match those QuadTree uses for the same layout. Directions shared by three
    // panels get thirds, the others half: layout 13 stacks panels 2, 3 and 4, so both heights are
    // thirds and width1 is half. These are not always the default shares, as height4 of layout 11
    // starts at a third but centers at half.
    switch (layout) {
    case 9: set("width1", Half(w)); set("height3", Half(h)); set("width3", Half(w)); break;
    case 10: set("width1", Half(w)); set("height1", Half(h)); set("height2", Half(h)); break;
    case 11: case 12: set("height4", Half(h)); set("width1", Third(w)); set("width3", Third(w)); break;
    case 13: case 14: set("width1", Half(w)); set("height2", Third(h)); set("height4", Third(h)); break;
    case 15: case 16: case 17: case 18: set("width1", Third(w)); set("height4", Third(h)); set("width2", Third(w)); break;
    case 19: case 20: case 21: case 22: set("width1", Half(w)); set("height4", Third(h)); set("height2", Third(h)); break;
    case 23: set("height1", Half(h)); set("width3", Third(w)); set("width4", Third(w)); break;
    case 24: set("width1", Half(w)); set("height3", Third(h)); set("height4", Third(h)); break;
    // The tree's own divisors are kept here: an inner width of 1007 gives 400 and 222.
    case 25: case 26:
        set("height3", Half(h));
        set("width1", int(std::nearbyint((w - 7) / 2.5)));
        set("width3", int(std::nearbyint((w - 7) / 4.5)));
        break;
    default: break;
    }
    return sizes;
}

// A bar that shares its direction with another is centered between its two neighbours by averaging
// them, while others go to the middle of the whole area. The key stays empty when the current tree
// has no such splitter, for example splitter 2 of layout 5 with panel 3 off.
CenterOneRule CenterSplitterRule(int layout, bool two, bool three, int splitter)
{
    const auto tree = BuildLayoutTree(layout, two, three);
    CenterOneRule rule;
    for (const LayoutNode *split : LayoutSplits(*tree))
        if (split->Splitter == splitter)
            rule.Key = split->Key;
    if (rule.Key.isEmpty())
        return rule;
    const auto average = [&](int neighbour) {
        rule.Average = true;
        rule.Neighbour = neighbour;
    };
    // Panel 2 lies in the middle, so it is the neighbour of both bars.
    if (BothTriplePanels(layout, two, three)) {
        average(2);
        return rule;
    }
    // Splitters not picked out here keep Average false and use half. In layout 13, splitter 2 lies
    // between panels 2 and 3 and averages with panel 3, while splitter 1 is the only bar across
    // the width.
    switch (layout) {
    case 11: case 12: if (splitter != 3) average(2); break;
    case 13: case 14: if (splitter != 1) average(3); break;
    case 15: case 16: case 17: case 18: if (splitter == 2) average(3); break;
    case 19: case 20: case 21: case 22: if (splitter == 2) average(3); break;
    case 23: case 24: if (splitter != 1) average(1); break;
    case 25: case 26: if (splitter != 3) average(2); break;
    default: break;
    }
    return rule;
}

// Averaging keeps the sum of the two parts, so panels beyond them need not move: 300 and 500
// become 400 each. neighbourSize matters only in that case.
int CenterOneSize(const CenterOneRule &rule, int innerWidth, int innerHeight, int ownSize, int neighbourSize)
{
    if (rule.Key.isEmpty())
        return -1;
    if (rule.Average)
        return (ownSize + neighbourSize) / 2;
    return Half(rule.Key.startsWith(QLatin1String("height")) ? innerHeight : innerWidth);
}
