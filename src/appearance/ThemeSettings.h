#pragma once

#include <QString>

// The two colour sets of the main window and its games list, the night set (saved as a named
// profile in the "nightmode" folder) and the light set ("ini_files/lightmode.ini"). This object
// is the live store: the Night Mode editor and the preferences window show and edit it, and the
// main window takes its colours from it. Field names are those of the editor's and the
// preferences window's controls that show them.

// A font stored as four keys; style is a bit set (1 bold, 2 italic, 4 underline, 8 strike-out).
struct ThemeFont {
    quint32 color = 0;
    QString name;
    int size = 9;
    int style = 0;
    bool operator==(const ThemeFont &) const = default;
};

struct NightModeColors {
    NightModeColors();   // the built-in values; font sizes follow the large-screen mode

    // ToolBar
    bool NightModeToolBarGradientBar = true;
    quint32 NightModeToolBarBkTopColor = 0x483F36;
    quint32 NightModeToolBarBkBottomColor = 0x171717;
    QString ToolBarOverlayIconsFolder = QStringLiteral("Default");
    // GamesListSelectionBar
    bool NightModeGameSelectionGradientBar = true;
    bool NightModeGameSelectionAlphaBlend = true;
    bool NightModeGameSelectionRoundCorners = true;
    quint32 NightModeGamesSelectionTopColor = 0x0051F9;
    quint32 NightModeGamesSelectionBottomColor = 0x002062;
    quint32 NightModeGamesSelectionFrameColor = 0x171717;
    quint32 NightModeGamesSelectionFontColor = 0x00ACFF;
    quint32 NightModeGamesSelectionMissROMsTopColor = 0x55FFFB;
    quint32 NightModeGamesSelectionMissROMsBottomColor = 0x00ACFF;
    quint32 NightModeGamesSelectionMissROMsFrameColor = 0x171717;
    quint32 NightModeGamesSelectionMissROMsFontColor = 0x171717;
    quint32 NightModeGamesSelectionInactiveTopColor = 0x8B7B69;
    quint32 NightModeGamesSelectionInactiveBottomColor = 0x483F36;
    quint32 NightModeGamesSelectionInactiveFrameColor = 0x171717;
    quint32 NightModeGamesSelectionInactiveFontColor = 0xC0C0C0;
    // GamesListStatusBar
    bool NightModeGamesListStatusBarGradientBar = true;
    quint32 NightModeGamesListStatusBarTopColor = 0x171717;
    quint32 NightModeGamesListStatusBarBottomColor = 0x100F0D;
    quint32 NightModeGamesListStatusBarFontColor = 0xB49D87;
    // GamesListSplitter
    bool NightModeGamesListSplitterShowGripIcon = false;
    quint32 NightModeGamesListSplitterSingleColor = 0x171717;
    quint32 NightModeGamesListSplitterSingleColorHot = 0x0051F9;
    // GamesListBackground
    quint32 NightModeGamesBackgroundColor = 0x171717;
    bool NightModeGamesTileBackground = true;
    bool NightModeGamesBackgroundImageEnable = true;
    QString NightModeGamesBackgroundImage = QStringLiteral("resources\\images\\bkgrd_dark.png");
    // GamesListHeader
    quint32 NightModeGamesListHeaderBackgroundColor = 0x241F1B;
    quint32 NightModeGamesListHeaderBackgroundColorHover = 0x505050;
    quint32 NightModeGamesListHeaderBackgroundColorDown = 0x272727;
    ThemeFont NightModeGamesListHeaderFont;
    // Images
    quint32 NightModeImageBorderColor = 0x171717;
    bool NightModeImageSplitterShowGripIcon = true;
    quint32 NightModeImageSplitterSingleColor = 0x171717;
    quint32 NightModeImageSplitterSingleColorHot = 0x0051F9;
    quint32 NightModeHintBox_Color = 0x171717;
    quint32 NightModeHintBox_FrameColor = 0x483F36;
    bool NightModeHintBox_FrameEnabled = false;
    int NightModeHintBox_Opacity = 190;
    quint32 NightModeHintBox_TextColor = 0x0051F9;
    quint32 NightModeHintBox_TextShadowColor = 0x171717;
    bool NightModeHintBox_TextShadowEnabled = false;
    int NightModeHintBox_Position = 8;
    bool NightModeHintBox_FontItalicStyle = false;
    // SearchGamesPanel ("Tool Bar Search Games Panel Colors")
    quint32 NightModeSearchGamesPanelFilterFontColor = 0x645A50;
    quint32 NightModeSearchGamesPanelFieldFontColor = 0x907E6C;
    quint32 NightModeSearchGamesPanelEditBoxFontColor = 0xB49D87;
    quint32 NightModeSearchGamesPanelEditBoxBackgroundColor = 0x483F36;
    quint32 NightModeSearchGamesPanelEditBoxCustomFrameColor = 0x171717;
    quint32 NightModeSearchGamesPanelEditBoxCustomFocusedFrameColor = 0xB49D87;
    // Panels ("Panels Colors (Mostly Frames and Message Boxes)")
    bool NightModeSearchGamesPanelGradientBar = true;
    quint32 NightModeSearchGamesPanelTopColor = 0x483F36;
    quint32 NightModeSearchGamesPanelBottomColor = 0x181512;
    quint32 NightModeSearchGamesPanelInnerFrameColor = 0x181512;
    quint32 NightModeSearchGamesPanelOuterFrameColor = 0x181512;
    quint32 NightModePanelColorsTitleFontColor = 0xFFFFFF;
    quint32 NightModePanelColorsTitleShadowFontColor = 0x181512;
    bool NightModePanelColorsTitleShadowEnabled = false;
    quint32 NightModePanelColorsTitle2FontColor = 0xB49D87;
    quint32 NightModePanelColorsTitle2ShadowFontColor = 0x181512;
    bool NightModePanelColorsTitle2ShadowEnabled = false;
    quint32 NightModePanelColorsImageCategoryTextFontColor = 0x0051F9;
    quint32 NightModePanelColorsImageZipTextFontColor = 0x0051F9;
    // Buttons
    quint32 NightModeButtonColorFontColor = 0xF0FBFF;
    quint32 NightModeButtonColorGradientTop = 0x4E4E4E;
    quint32 NightModeButtonColorGradientBottom = 0x323232;
    quint32 NightModeButtonColorFrameColor = 0x222222;
    quint32 NightModeButtonColorFrameColorFocused = 0xC0804C;
    quint32 NightModeButtonColorGradientTopHover = 0xB97137;
    quint32 NightModeButtonColorGradientBottomHover = 0x9B5C2A;
    quint32 NightModeButtonColorFrameColorHover = 0x171717;
    quint32 NightModeButtonColorGradientTopSelected = 0x0051F9;
    quint32 NightModeButtonColorGradientBottomSelected = 0x002062;
    quint32 NightModeButtonColorFrameColorSelected = 0x222222;
    quint32 NightModeButtonColorGradientTopDisabled = 0x303030;
    quint32 NightModeButtonColorGradientBottomDisabled = 0x1E1E1E;
    quint32 NightModeButtonColorFrameColorDisabled = 0x222222;
    quint32 NightModeButtonColorFontColorDisabled = 0x000000;
    quint32 NightModeButtonColorFontShadowColorDisabled = 0x303030;
    bool NightModeLabelButtonColorFontShadowColorDisabled = false;
    QString NightModeCheckBoxRadioButtonProfile = QStringLiteral("Night Mode 1 Black");
    // MenuPopup
    quint32 NightModeMenuPopupMenuFrameColor = 0x171717;
    // GameDocuments
    quint32 NightModeGameDocumentsBackgroundColor = 0x171717;
    ThemeFont NightModeGameDocsFont_Setting;
    bool NightModeGameDocsShowStatusBar = true;
    quint32 NightModeGameDocsBorderColor = 0x171717;

    bool operator==(const NightModeColors &) const = default;
};

struct LightModeColors {
    LightModeColors();

    // ToolBar
    bool ToolBarWindowsTheme = true;
    bool ToolBarGradientBar = true;
    quint32 ToolBarBkTopColor = 0xC0C0C0;
    quint32 ToolBarBkBottomColor = 0xFFFFFF;
    // SearchGamesPanel
    quint32 SearchGamesPanelFilterFontColor = 0x000000;
    quint32 SearchGamesPanelFieldFontColor = 0x000080;
    quint32 SearchGamesPanelEditBoxFontColor = 0x000000;
    quint32 SearchGamesPanelEditBoxBackgroundColor = 0xFFFFFF;
    // GamesListBackground
    quint32 GamesBackgroundColor = 0xFFFFFF;
    bool GamesTileBackground = true;
    bool GamesBackgroundImageEnable = false;
    QString GamesBackgroundImage = QStringLiteral("resources\\images\\zv_bk.png");
    // GamesListSelectionBar
    bool GameSelectionGradientBar = true;
    bool GameSelectionAlphaBlend = true;
    bool GameSelectionRoundCorners = true;
    quint32 GamesSelectionTopColor = 0xFCDBC1;
    quint32 GamesSelectionBottomColor = 0xFBF5F1;
    quint32 GamesSelectionFrameColor = 0xB98C64;
    quint32 GamesSelectionFontColor = 0x000000;
    quint32 GamesSelectionMissROMsTopColor = 0xC1DBFC;
    quint32 GamesSelectionMissROMsBottomColor = 0xDCEBFC;
    quint32 GamesSelectionMissROMsFrameColor = 0x648CB9;
    quint32 GamesSelectionMissROMsFontColor = 0x000080;
    quint32 GamesSelectionInactiveTopColor = 0xD2D2C8;
    quint32 GamesSelectionInactiveBottomColor = 0xDCDCDC;
    quint32 GamesSelectionInactiveFrameColor = 0x8E8E8E;
    quint32 GamesSelectionInactiveFontColor = 0x000000;
    // GamesListStatusBar
    bool GamesListStatusBarGradientBar = true;
    quint32 GamesListStatusBarTopColor = 0xEAD9CC;
    quint32 GamesListStatusBarBottomColor = 0xFBF5F1;
    quint32 GamesListStatusBarFontColor = 0x000000;
    // GamesListSplitter
    bool GamesListSplitterShowGripIcon = true;
    int GamesListSplitterStyleSelector = 6;   // "Office 2007 Luna (Default)"
    quint32 GamesListSplitterSingleColor = 0x000000;
    quint32 GamesListSplitterSingleColorHot = 0x808080;
    // GamesListHeader
    ThemeFont GameListHeaderFont_Setting;
    // Images
    quint32 ImageBorderColor = 0;
    int ImageSplitterStyleSelector = 1;       // "Single Color (Customizable)"
    bool ImageSplitterShowGripIcon = true;
    quint32 ImageSplitterSingleColor = 0x000000;
    quint32 ImageSplitterSingleColorHot = 0x808080;
    quint32 HintBox_Color = 0xFF9933;
    quint32 HintBox_FrameColor = 0xFF9933;
    bool HintBox_FrameEnabled = true;
    int HintBox_Opacity = 200;
    quint32 HintBox_TextColor = 0xFFFFFF;
    quint32 HintBox_TextShadowColor = 0x000000;
    bool HintBox_TextShadowEnabled = true;
    int HintBox_Position = 4;
    bool HintBox_FontItalicStyle = false;
    // GameDocuments
    quint32 GameDocumentsBackgroundColor = 0xFFFFFF;
    ThemeFont GameDocsFont_Setting;
    quint32 GameDocsBorderColor = 0;
    bool GameDocsShowStatusBar = false;

    bool operator==(const LightModeColors &) const = default;
};

// Both sets and the name of the active Night Mode profile.
struct ThemeSettings {
    NightModeColors night;
    LightModeColors light;
    QString NightModeProfile = QStringLiteral("Default");
};

// How a save went: a read-only file is left as it is without a word; a failed write is reported.
struct ThemeSaveResult {
    enum Outcome { Written, ReadOnly, Failed } outcome = Written;
    QString errorText;   // for the message box when Failed
    bool Ok() const { return outcome != Failed; }
};

// The number of entries of the splitter style list (the valid style indexes are below it).
inline constexpr int SplitterStyleCount = 18;

QString GetNightModeFolder();                                   // ProgramFolder + "nightmode/"
// The file of a profile; an empty name is the built-in "Default".
QString GetNightModeProfileFile(const QString &profileName);

// Reads a profile into the set. False (the set untouched) when the file does not exist. Missing
// keys and values that are not numbers read as the built-in values; numbers out of range are
// brought into range (gauges, font sizes, font styles) or read as the built-in value (colours,
// style indexes).
bool LoadNightModeProfile(NightModeColors &colors, const QString &fileName);
// Writes every key of the set, in order, into a new file that atomically replaces the old one;
// keys and sections the program does not know are dropped.
ThemeSaveResult SaveNightModeProfile(const NightModeColors &colors, const QString &fileName);

// The same for "lightmode.ini"; a missing or empty file leaves the set as it is (false).
bool LoadLightModeColors(LightModeColors &colors, const QString &fileName);
ThemeSaveResult SaveLightModeColors(const LightModeColors &colors, const QString &fileName);

// The file contents that the two saves write (CR LF lines).
QByteArray NightModeProfileText(const NightModeColors &colors);
QByteArray LightModeColorsText(const LightModeColors &colors);

// A stored relative picture path (written with "\" on older systems) as a path under the program
// folder; an absolute path stays as it is.
QString ResolveThemePicturePath(const QString &stored);
