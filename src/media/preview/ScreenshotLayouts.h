#pragma once

#include "core/SharedTables.h"

#include <QRect>
#include <QString>

#include <array>
#include <map>
#include <memory>
#include <vector>

class IniFile;

// The arrangement of a layout's panels as a tree of two-part splits. Each split has a bar (the
// layout's splitter 1..3) between a part whose size a key of "screenshot_layouts.ini" holds
// ("height1" ...) and a part that takes the rest.
struct LayoutNode {
    int Panel = 0;                      // 1..4 for a panel; 0 for a split
    bool Vertical = false;              // the parts are above each other (a horizontal bar)
    bool SizedFirst = true;             // the sized part is above / left of the bar
    int Splitter = 0;                   // 1..3
    QString Key;                        // "height1", "width3" ...
    double DefaultDivisor = 2;          // the key's default: the images panel's size / this
    std::unique_ptr<LayoutNode> Sized;
    std::unique_ptr<LayoutNode> Rest;
    bool IsPanel() const { return Panel != 0; }
};

// The tree of a layout with panels 2 and 3 switched on or off (dual and triple layouts only).
std::unique_ptr<LayoutNode> BuildLayoutTree(int layout, bool image2Enabled = true, bool image3Enabled = true);
// The panels of a tree, in panel order.
std::vector<int> LayoutPanels(const LayoutNode &tree);
// The splits of a tree, outer ones first.
std::vector<const LayoutNode *> LayoutSplits(const LayoutNode &tree);

// Where each panel of a tree lies in the area when every split's sized part takes its key's
// size (the key's default share of the area when the key is missing; never more than the split
// has), with bars of `bar` pixels between the parts. By panel number.
std::map<int, QRect> LayoutPanelRects(const LayoutNode &tree, const QRect &area, const std::map<QString, int> &sizes, int bar);

// The largest panel size a layout's section may hold.
inline constexpr int MaxLayoutSize = 32767;

bool IsSingleImageLayout(int layout);
bool IsQuadLayout(int layout);

// What one layout's section holds.
struct ScreenshotLayoutSettings {
    std::map<QString, int> Sizes;                            // key -> pixels, for the tree's keys
    std::array<int, 5> Category{-1, -1, -1, -1, -1};          // [panel 1..4], 0..16; -1 for none
    std::array<int, 5> ConsoleCategory{-1, -1, -1, -1, -1};
    bool Image2Enabled = true;
    bool Image3Enabled = true;
    bool UseCustomCategoryConsoleComputer = false;
};

// Reads a layout's section; sizes missing from the file take their defaults from the images
// panel's width and height (rounded, an exact half to the even neighbour). Categories outside
// 0..16 take the panel's default.
ScreenshotLayoutSettings LoadScreenshotLayout(const IniFile &ini, int layout, int width, int height);
// Writes the size keys of the layout's tree (and, for Single, image1_category) into the file's
// copy; the caller saves the file.
void SaveScreenshotLayout(IniFile &ini, int layout, const std::map<QString, int> &sizes, int singleCategory = -1);

// The sizes that "Center All Splitters" gives the keys of a layout, for the inner size of the
// images panel (its size less the 7-pixel border on each side).
std::map<QString, int> CenterAllSizes(int layout, bool image2Enabled, bool image3Enabled, int innerWidth,
                                      int innerHeight);
// The size "Center This Splitter" gives splitter 1..3's key, from the current sizes of the
// layout's panels and containers ("panel1".."panel4", "A", "B" -> width or height as the key
// needs); -1 when the layout has no such splitter.
struct CenterOneRule {
    QString Key;
    bool Average = false;   // the average of the sized part and its neighbour, else half
    int Neighbour = 0;      // the panel averaged with
};
CenterOneRule CenterSplitterRule(int layout, bool image2Enabled, bool image3Enabled, int splitter);
int CenterOneSize(const CenterOneRule &rule, int innerWidth, int innerHeight, int ownSize, int neighbourSize);
