#pragma once

#include <QString>

// Constant tables every subsystem reads: the image categories, the image-panel layouts and the
// words for the small status numbers kept in a game record.

struct ImageCategoryInfo {
    const char *IdKey;            // + ".ico": the category's icon file
    const char *ShortKey;         // + "_bkcolor" / "_enabled": its keys in image_category.ini
    const char *PlaceholderImage; // shown when a game has no picture of the category
    const char *DefaultFolder;    // + ".zip" / "_sl.zip": its archives
    const char *EmulatorIniKey;   // MAME's option naming the category's folder
    const char *DisplayName;
};

inline constexpr int ImageCategoryCount = 17;

inline constexpr ImageCategoryInfo ImageCategoryTable[ImageCategoryCount] = {
    {"image_00_titlesnap", "TitleSnapshot", "title.png", "titles", "titles_directory", "Title Snapshot"},
    {"image_01_gamesnap", "GameSnapshot", "ingame.png", "snap", "snapshot_directory", "Game Snapshot"},
    {"image_02_marquee", "Marquee", "marquee.png", "marquees", "marquees_directory", "Marquee"},
    {"image_03_flyer", "Flyer", "flyer.png", "flyers", "flyers_directory", "Flyer"},
    {"image_04_cabinet", "Cabinet", "cabinet.png", "cabinets", "cabinets_directory", "Cabinet"},
    {"image_05_cpanel", "ControlPanel", "controlpanel.png", "cpanel", "cpanels_directory", "Control Panel"},
    {"image_06_cover", "SoftwareCover", "softwarecover.png", "covers", "covers_directory", "Software Cover"},
    {"image_07_pcb", "PCB", "pcb.png", "pcb", "pcbs_directory", "PCB"},
    {"image_08_gameartwork", "GameArtwork", "ingameartwork.png", "artpreview", "artwork_preview_directory", "Game Artwork"},
    {"image_09_end", "End", "end.png", "ends", "ends_directory", "End"},
    {"image_10_boss", "Boss", "boss.png", "bosses", "bosses_directory", "Boss"},
    {"image_11_logo", "Logo", "logo.png", "logo", "logos_directory", "Logo"},
    {"image_12_score", "Score", "score.png", "scores", "scores_directory", "Score"},
    {"image_13_versus", "Versus", "versus.png", "versus", "versus_directory", "Versus"},
    {"image_14_gameover", "GameOver", "gameover.png", "gameover", "gameover_directory", "Game Over"},
    {"image_15_howto", "HowToPlay", "howtoplay.png", "howto", "howto_directory", "How to Play"},
    {"image_16_select", "Select", "select.png", "select", "select_directory", "Select"},
};

// Image-panel layouts 0..26: layout 0 has one panel, 1-2 two, 3-8 three, 9-26 four.
struct ScreenshotLayoutInfo {
    const char *Name;
    const char *IconStem;
    signed char DefaultCategory[4];   // per panel 1..4; -1 where the layout has no such panel
};

inline constexpr int ScreenshotLayoutCount = 27;

inline constexpr ScreenshotLayoutInfo ScreenshotLayoutTable[ScreenshotLayoutCount] = {
    {"Single", "img1_layout1", {1, 1, 1, 1}},
    {"Dual [Layout 1]", "img2_layout1", {1, 0, -1, -1}},
    {"Dual [Layout 2]", "img2_layout2", {1, 0, -1, -1}},
    {"Triple [Layout 1]", "img3_layout1", {1, 0, 3, -1}},
    {"Triple [Layout 2]", "img3_layout2", {1, 0, 4, -1}},
    {"Triple [Layout 3]", "img3_layout3", {1, 0, 2, -1}},
    {"Triple [Layout 4]", "img3_layout4", {1, 0, 2, -1}},
    {"Triple [Layout 5]", "img3_layout5", {1, 3, 4, -1}},
    {"Triple [Layout 6]", "img3_layout6", {1, 3, 4, -1}},
    {"Quad [Layout 1 Hor]", "img4_layout1_hor", {0, 2, 1, 3}},
    {"Quad [Layout 1 Vert]", "img4_layout1_vert", {1, 2, 0, 3}},
    {"Quad [Layout 2]", "img4_layout2", {1, 0, 3, 2}},
    {"Quad [Layout 3]", "img4_layout3", {1, 0, 3, 2}},
    {"Quad [Layout 4]", "img4_layout4", {1, 0, 3, 4}},
    {"Quad [Layout 5]", "img4_layout5", {1, 0, 3, 4}},
    {"Quad [Layout 6]", "img4_layout6", {1, 0, 2, 4}},
    {"Quad [Layout 7]", "img4_layout7", {1, 0, 2, 4}},
    {"Quad [Layout 8]", "img4_layout8", {1, 0, 2, 4}},
    {"Quad [Layout 9]", "img4_layout9", {1, 0, 2, 4}},
    {"Quad [Layout 10]", "img4_layout10", {1, 0, 3, 2}},
    {"Quad [Layout 11]", "img4_layout11", {1, 0, 3, 2}},
    {"Quad [Layout 12]", "img4_layout12", {1, 0, 3, 2}},
    {"Quad [Layout 13]", "img4_layout13", {1, 0, 3, 2}},
    {"Quad [Layout 14]", "img4_layout14", {0, 1, 3, 4}},
    {"Quad [Layout 15]", "img4_layout15", {1, 0, 2, 3}},
    {"Quad [Layout 16]", "img4_layout16", {1, 0, 3, 4}},
    {"Quad [Layout 17]", "img4_layout17", {1, 0, 3, 4}},
};

// Status words, indexed by the stored value + 1 (the stored -1 means "not known" and reads "").
inline constexpr const char *ScreenTypeNames[] = {"", "Raster", "Vector", "LCD", "SVG", "Unknown"};   // -1..4
inline constexpr const char *OrientationNames[] = {"", "Horizontal", "Vertical"};                     // -1..1
inline constexpr const char *StatusNames[] = {"", "Good", "Imperfect", "Preliminary"};                // -1..2
inline constexpr const char *SupportNames[] = {"", "Unsupported", "Supported"};                        // -1..1
inline constexpr const char *ScanModeNames[] = {"Full Scan", "Quick Scan", "Force Available"};         // 0..2

struct RomFileKindInfo {
    const char *Description;
    const char *IconStem;   // + ".ico"
};
inline constexpr RomFileKindInfo RomFileKindTable[3] = {
    {"", ""}, {"ROM", "zipfile"}, {"Compressed Hunks of Data", "chd"}};

inline constexpr const char *QuoteChar = "\"";

inline constexpr const char *VersionInfoKeys[9] = {
    "CompanyName", "FileDescription", "FileVersion", "InternalName", "LegalCopyright",
    "OriginalFileName", "ProductName", "ProductVersion", "SpecialBuild"};

// Supermodel's PowerPC frequency in MHz by gauge position 0..8 (5 is the default).
inline constexpr int SupermodelPpcFrequencies[9] = {16, 20, 25, 33, 40, 50, 60, 66, 75};
inline constexpr int SupermodelPpcDefaultPosition = 5;
inline constexpr const char *SupermodelPpcOption = " -ppc-frequency=";
inline constexpr const char *SupermodelPpcUnit = " Mhz";

QString GetImageCategoryCaption(int category);
// The category's own folder name ("snap", "titles" ...), also the stem of its archives.
QString GetImageCategoryDefaultFolder(int category);
QString GetLayoutName(int layout);
// kind 0: stem + ".ico", kind 1: stem + ".png", any other kind: the bare stem.
QString GetLayoutIconName(int layout, int kind);
// The default image category of a panel (1..4), -1 when the layout has no such panel.
int GetLayoutDefaultCategory(int layout, int panel);

// The word of a stored status value; "" for -1 and for any value outside the table.
QString ScreenTypeName(int value);
QString OrientationName(int value);
QString StatusName(int value);
QString SupportName(int value);
QString ScanModeName(int value);
