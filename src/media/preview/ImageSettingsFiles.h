#pragma once

#include "core/SharedTables.h"

#include <QString>
#include <QStringList>

#include <array>

class IniFile;
struct ImageAppearance;

// Panels of a layout: 1 (Single), 2 (1..2), 3 (3..8) or 4 (9..26).
int LayoutPanelCount(int layout);

// What the image layout editor edits for every layout: the categories of both sets, panels 2
// and 3 of the dual and triple layouts, and whether the layout takes part in stepping.
struct LayoutCategoryRecord {
    std::array<int, 5> Category{};          // [panel 1..4]
    std::array<int, 5> ConsoleCategory{};
    bool Image2Enabled = true;
    bool Image3Enabled = true;
    bool Visible = true;
};
struct LayoutCategorySet {
    bool UseCustomCategoryConsoleComputer = false;
    std::array<LayoutCategoryRecord, ScreenshotLayoutCount> Layouts;
    LayoutCategorySet();   // every layout with its default categories
    // The layout's panels of one set back to their defaults.
    void SetDefaults(int layout, bool console);
};

// A stored category: a value whose low byte is 255 (-1 or 255) means Game Snapshot; any other
// value outside 0..16 gives the panel's default.
int StoredLayoutCategory(int value, int defaultCategory);
// Reads the categories and panel switches of "screenshot_layouts.ini"; `visible` is not read
// (the caller has it as the layouts' visibility). A value outside what the editor gives its key
// takes the default and is noted in `outOfRange` as "[section] key=value".
void LoadLayoutCategories(LayoutCategorySet &set, const IniFile &ini, QStringList *outOfRange = nullptr);
// Every category, switch and panel size of "screenshot_layouts.ini" outside its range, as above
// (the visible flags are the start-up's own read).
QStringList ScreenshotLayoutsOutOfRange(const IniFile &ini);
// Writes them, with `visible` for layouts 1..26, into the file's copy; the caller saves it.
void SaveLayoutCategories(const LayoutCategorySet &set, IniFile &ini);

// "image_category.ini": each category's background colour under "NightMode" or "Category" by
// the mode, and the "_enabled" keys (never for Game Snapshot) under "Category". False when the
// file is read-only or cannot be written.
bool SaveCategoryAppearance(const ImageAppearance &appearance, const QString &iniFile, bool night);

