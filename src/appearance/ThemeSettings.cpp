/*
 * Reads and writes the night and light colour sets as INI files, driven by two tables that tie a
 * section and key to a member of the set. Loading walks a table through ReadSet and ReadKey, which
 * check each stored value and fall back to a default-constructed set. Saving walks the same table
 * through BuildIni and WriteKey, so a setting has one description for both directions. The sets
 * belong to the caller, and the only static data here is the two constant tables. ProgramFolder
 * and the standard font functions must be usable before paths are built or a set is constructed,
 * since both take values from them.
 */
#include "appearance/ThemeSettings.h"

#include "core/SafeName.h"
#include "core/FileServices.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "appearance/ThemeState.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <optional>
#include <variant>
#include <vector>

namespace {

// One key of a colour file and the field it fills. Keys are written in table order.
template <class Set>
struct ThemeKey {
    // A ThemeFont takes four INI keys, one per part, so a table needs four entries with the same
    // font member to carry a whole font.
    enum class FontPart { Color, Name, Size, Style };
    // Names the font member and which part of it this key carries; ReadKey and WriteKey switch on
    // the part and leave the other three alone.
    struct Font {
        ThemeFont Set::*font;
        FontPart part;
    };
    // An int setting with its inclusive range. A plain int member pointer is not an alternative of
    // the variant below, so an int field cannot enter a table without limits.
    struct Number {
        int Set::*field;
        int min;
        int max;
        // Clamping suits a scale: an opacity of 300 with limits 0 to 255 becomes 255. For a
        // selector such as a splitter style the nearest number would be an unrelated choice, so
        // those entries pass false and get the built-in value.
        bool clamp;   // out of range: clamp, else the built-in value
    };
    // Raw pointers that are not copied or owned; the tables give them string literals, which live
    // as long as the program. Both are read as Latin-1.
    const char *section;
    const char *key;
    // The member's own type picks the alternative, so a table row needs only &Set::member and the
    // right parsing follows. ReadKey and WriteKey must each handle whatever is added here.
    std::variant<bool Set::*, quint32 Set::*, QString Set::*, Number, Font> field;
    // The read default when it differs from the built-in value of the field (the light file's
    // border and font colours read as 0 when missing).
    std::optional<quint32> readDefault = std::nullopt;
};

using NightKey = ThemeKey<NightModeColors>;
using LightKey = ThemeKey<LightModeColors>;
using NM = NightModeColors;
using LM = LightModeColors;

// Limits for a font size read from a file. They apply to positive sizes only; zero and negative
// ones fall back to the built-in size instead.
constexpr int MinFontSize = 4;
constexpr int MaxFontSize = 96;

// Lets the set type be deduced from the member pointer, so rows can say FontKey(&NM::...,
// P::Color) without spelling out the nested Font type.
template <class Set>
typename ThemeKey<Set>::Font FontKey(ThemeFont Set::*font, typename ThemeKey<Set>::FontPart part)
{
    return {font, part};
}

// The night profile's file format. Section and key strings are what existing profiles contain, so
// renaming one makes that setting read as missing and return to its built-in value. A section and
// key pair must stay unique, otherwise two fields would read the same entry and the later one
// would overwrite the earlier on saving. No row sets a readDefault, so missing colours take the
// built-in ones.
const std::vector<NightKey> &NightKeys()
{
    using P = NightKey::FontPart;
    // Built on the first call and kept for the life of the program, so the reference handed out
    // stays valid.
    static const std::vector<NightKey> keys{
        {"ToolBar", "GradientBar", &NM::NightModeToolBarGradientBar},
        {"ToolBar", "BackgroundTopColor", &NM::NightModeToolBarBkTopColor},
        {"ToolBar", "BackgroundBottomColor", &NM::NightModeToolBarBkBottomColor},
        {"ToolBar", "OverlayIconFolder", &NM::ToolBarOverlayIconsFolder},
        {"GamesListSelectionBar", "Gradient", &NM::NightModeGameSelectionGradientBar},
        {"GamesListSelectionBar", "AlphaBlend", &NM::NightModeGameSelectionAlphaBlend},
        {"GamesListSelectionBar", "RoundCorners", &NM::NightModeGameSelectionRoundCorners},
        {"GamesListSelectionBar", "TopColor", &NM::NightModeGamesSelectionTopColor},
        {"GamesListSelectionBar", "BottomColor", &NM::NightModeGamesSelectionBottomColor},
        {"GamesListSelectionBar", "FrameColor", &NM::NightModeGamesSelectionFrameColor},
        {"GamesListSelectionBar", "FontColor", &NM::NightModeGamesSelectionFontColor},
        {"GamesListSelectionBar", "MissROMsTopColor", &NM::NightModeGamesSelectionMissROMsTopColor},
        {"GamesListSelectionBar", "MissROMsBottomColor", &NM::NightModeGamesSelectionMissROMsBottomColor},
        {"GamesListSelectionBar", "MissROMsFrameColor", &NM::NightModeGamesSelectionMissROMsFrameColor},
        {"GamesListSelectionBar", "MissROMsFontColor", &NM::NightModeGamesSelectionMissROMsFontColor},
        {"GamesListSelectionBar", "InactiveTopColor", &NM::NightModeGamesSelectionInactiveTopColor},
        {"GamesListSelectionBar", "InactiveBottomColor", &NM::NightModeGamesSelectionInactiveBottomColor},
        {"GamesListSelectionBar", "InactiveFrameColor", &NM::NightModeGamesSelectionInactiveFrameColor},
        {"GamesListSelectionBar", "InactiveFontColor", &NM::NightModeGamesSelectionInactiveFontColor},
        {"GamesListStatusBar", "Gradient", &NM::NightModeGamesListStatusBarGradientBar},
        {"GamesListStatusBar", "TopColor", &NM::NightModeGamesListStatusBarTopColor},
        {"GamesListStatusBar", "BottomColor", &NM::NightModeGamesListStatusBarBottomColor},
        {"GamesListStatusBar", "FontColor", &NM::NightModeGamesListStatusBarFontColor},
        {"GamesListSplitter", "GamesListSplitterShowGripIcon", &NM::NightModeGamesListSplitterShowGripIcon},
        {"GamesListSplitter", "GamesListSplitterSingleColor", &NM::NightModeGamesListSplitterSingleColor},
        {"GamesListSplitter", "GamesListSplitterSingleColorHot", &NM::NightModeGamesListSplitterSingleColorHot},
        {"GamesListBackground", "GamesListBackgroundColor", &NM::NightModeGamesBackgroundColor},
        {"GamesListBackground", "TileBackground", &NM::NightModeGamesTileBackground},
        {"GamesListBackground", "BackgroundImageEnabled", &NM::NightModeGamesBackgroundImageEnable},
        {"GamesListBackground", "BackgroundImage", &NM::NightModeGamesBackgroundImage},
        {"GamesListHeader", "GamesListHeaderBackgroundColor", &NM::NightModeGamesListHeaderBackgroundColor},
        {"GamesListHeader", "GamesListHeaderBackgroundColorHover", &NM::NightModeGamesListHeaderBackgroundColorHover},
        {"GamesListHeader", "GamesListHeaderBackgroundColorDown", &NM::NightModeGamesListHeaderBackgroundColorDown},
        {"GamesListHeader", "FontColor", FontKey(&NM::NightModeGamesListHeaderFont, P::Color)},
        {"GamesListHeader", "FontName", FontKey(&NM::NightModeGamesListHeaderFont, P::Name)},
        {"GamesListHeader", "FontSize", FontKey(&NM::NightModeGamesListHeaderFont, P::Size)},
        {"GamesListHeader", "FontType", FontKey(&NM::NightModeGamesListHeaderFont, P::Style)},
        {"Images", "ImageBorderColor", &NM::NightModeImageBorderColor},
        {"Images", "SplitterShowGrip", &NM::NightModeImageSplitterShowGripIcon},
        {"Images", "SplitterSingleColor", &NM::NightModeImageSplitterSingleColor},
        {"Images", "SplitterSingleColorHot", &NM::NightModeImageSplitterSingleColorHot},
        {"Images", "HintBox_Color", &NM::NightModeHintBox_Color},
        {"Images", "HintBox_FrameColor", &NM::NightModeHintBox_FrameColor},
        {"Images", "HintBox_FrameEnabled", &NM::NightModeHintBox_FrameEnabled},
        {"Images", "HintBox_Opacity", NightKey::Number{&NM::NightModeHintBox_Opacity, 0, 255, true}},
        {"Images", "HintBox_TextColor", &NM::NightModeHintBox_TextColor},
        {"Images", "HintBox_TextShadowColor", &NM::NightModeHintBox_TextShadowColor},
        {"Images", "HintBox_TextShadowEnabled", &NM::NightModeHintBox_TextShadowEnabled},
        {"Images", "HintBox_Position", NightKey::Number{&NM::NightModeHintBox_Position, 1, 8, true}},
        {"Images", "HintBox_FontItalicStyle", &NM::NightModeHintBox_FontItalicStyle},
        {"SearchGamesPanel", "FilterFontColor", &NM::NightModeSearchGamesPanelFilterFontColor},
        {"SearchGamesPanel", "FieldFontColor", &NM::NightModeSearchGamesPanelFieldFontColor},
        {"SearchGamesPanel", "TextFontColor", &NM::NightModeSearchGamesPanelEditBoxFontColor},
        {"SearchGamesPanel", "TextBackgroundColor", &NM::NightModeSearchGamesPanelEditBoxBackgroundColor},
        {"SearchGamesPanel", "TextFrameColor", &NM::NightModeSearchGamesPanelEditBoxCustomFrameColor},
        {"SearchGamesPanel", "TextFocusedFrameColor", &NM::NightModeSearchGamesPanelEditBoxCustomFocusedFrameColor},
        {"Panels", "GradientBar", &NM::NightModeSearchGamesPanelGradientBar},
        {"Panels", "BackgroundTopColor", &NM::NightModeSearchGamesPanelTopColor},
        {"Panels", "BackgroundBottomColor", &NM::NightModeSearchGamesPanelBottomColor},
        {"Panels", "InnerFrameColor", &NM::NightModeSearchGamesPanelInnerFrameColor},
        {"Panels", "OuterFrameColor", &NM::NightModeSearchGamesPanelOuterFrameColor},
        {"Panels", "TitleFontColor", &NM::NightModePanelColorsTitleFontColor},
        {"Panels", "TitleShadowColor", &NM::NightModePanelColorsTitleShadowFontColor},
        {"Panels", "TitleShadowEnabled", &NM::NightModePanelColorsTitleShadowEnabled},
        {"Panels", "Title2FontColor", &NM::NightModePanelColorsTitle2FontColor},
        {"Panels", "Title2ShadowColor", &NM::NightModePanelColorsTitle2ShadowFontColor},
        {"Panels", "Title2ShadowEnabled", &NM::NightModePanelColorsTitle2ShadowEnabled},
        {"Panels", "ImageCategoryTextFontColor", &NM::NightModePanelColorsImageCategoryTextFontColor},
        {"Panels", "ImageZipTextFontColor", &NM::NightModePanelColorsImageZipTextFontColor},
        {"Buttons", "FontColor", &NM::NightModeButtonColorFontColor},
        {"Buttons", "GradientTop", &NM::NightModeButtonColorGradientTop},
        {"Buttons", "GradientBottom", &NM::NightModeButtonColorGradientBottom},
        {"Buttons", "FrameColor", &NM::NightModeButtonColorFrameColor},
        {"Buttons", "FrameColorFocused", &NM::NightModeButtonColorFrameColorFocused},
        {"Buttons", "GradientTopHover", &NM::NightModeButtonColorGradientTopHover},
        {"Buttons", "GradientBottomHover", &NM::NightModeButtonColorGradientBottomHover},
        {"Buttons", "FrameColorHover", &NM::NightModeButtonColorFrameColorHover},
        {"Buttons", "GradientTopSelected", &NM::NightModeButtonColorGradientTopSelected},
        {"Buttons", "GradientBottomSelected", &NM::NightModeButtonColorGradientBottomSelected},
        {"Buttons", "FrameColorSelected", &NM::NightModeButtonColorFrameColorSelected},
        {"Buttons", "GradientTopDisabled", &NM::NightModeButtonColorGradientTopDisabled},
        {"Buttons", "GradientBottomDisabled", &NM::NightModeButtonColorGradientBottomDisabled},
        {"Buttons", "FrameColorDisabled", &NM::NightModeButtonColorFrameColorDisabled},
        {"Buttons", "FontColorDisabled", &NM::NightModeButtonColorFontColorDisabled},
        {"Buttons", "FontShadowColorDisabled", &NM::NightModeButtonColorFontShadowColorDisabled},
        {"Buttons", "FontShadowUseDisabled", &NM::NightModeLabelButtonColorFontShadowColorDisabled},
        {"Buttons", "CheckBoxRadioButtonProfile", &NM::NightModeCheckBoxRadioButtonProfile},
        {"MenuPopup", "FrameColor", &NM::NightModeMenuPopupMenuFrameColor},
        {"GameDocuments", "BackgroundColor", &NM::NightModeGameDocumentsBackgroundColor},
        {"GameDocuments", "FontColor", FontKey(&NM::NightModeGameDocsFont_Setting, P::Color)},
        {"GameDocuments", "FontName", FontKey(&NM::NightModeGameDocsFont_Setting, P::Name)},
        {"GameDocuments", "FontSize", FontKey(&NM::NightModeGameDocsFont_Setting, P::Size)},
        {"GameDocuments", "FontType", FontKey(&NM::NightModeGameDocsFont_Setting, P::Style)},
        {"GameDocuments", "ShowStatusBar", &NM::NightModeGameDocsShowStatusBar},
        {"GameDocuments", "BorderColor", &NM::NightModeGameDocsBorderColor},
    };
    // Callers get the shared table, not a copy; it is const, so loading and saving can both
    // iterate over it.
    return keys;
}

// The light file's format, under the same rules as the night table. Its keys are not a mirror of
// the night ones: the list header font, for instance, uses ColumnsHeaderFontColor here and
// FontColor there, so a change to one table does not carry over to the other.
const std::vector<LightKey> &LightKeys()
{
    using P = LightKey::FontPart;
    // A trailing 0 in a row is its readDefault: a missing or invalid entry then reads as 0,
    // whatever the built-in set holds. The two splitter style rows pass clamp as false, with
    // SplitterStyleCount - 1 as the highest index, so the limit follows the number of styles.
    static const std::vector<LightKey> keys{
        {"ToolBar", "WindowsTheme", &LM::ToolBarWindowsTheme},
        {"ToolBar", "GradientBar", &LM::ToolBarGradientBar},
        {"ToolBar", "BackgroundTopColor", &LM::ToolBarBkTopColor},
        {"ToolBar", "BackgroundBottomColor", &LM::ToolBarBkBottomColor},
        {"SearchGamesPanel", "FilterFontColor", &LM::SearchGamesPanelFilterFontColor},
        {"SearchGamesPanel", "FieldFontColor", &LM::SearchGamesPanelFieldFontColor},
        {"SearchGamesPanel", "TextFontColor", &LM::SearchGamesPanelEditBoxFontColor},
        {"SearchGamesPanel", "TextBackgroundColor", &LM::SearchGamesPanelEditBoxBackgroundColor},
        {"GamesListBackground", "GamesListBackgroundColor", &LM::GamesBackgroundColor},
        {"GamesListBackground", "TileBackground", &LM::GamesTileBackground},
        {"GamesListBackground", "BackgroundImageEnabled", &LM::GamesBackgroundImageEnable},
        {"GamesListBackground", "BackgroundImage", &LM::GamesBackgroundImage},
        {"GamesListSelectionBar", "Gradient", &LM::GameSelectionGradientBar},
        {"GamesListSelectionBar", "AlphaBlend", &LM::GameSelectionAlphaBlend},
        {"GamesListSelectionBar", "RoundCorners", &LM::GameSelectionRoundCorners},
        {"GamesListSelectionBar", "TopColor", &LM::GamesSelectionTopColor},
        {"GamesListSelectionBar", "BottomColor", &LM::GamesSelectionBottomColor},
        {"GamesListSelectionBar", "FrameColor", &LM::GamesSelectionFrameColor},
        {"GamesListSelectionBar", "FontColor", &LM::GamesSelectionFontColor},
        {"GamesListSelectionBar", "MissROMsTopColor", &LM::GamesSelectionMissROMsTopColor},
        {"GamesListSelectionBar", "MissROMsBottomColor", &LM::GamesSelectionMissROMsBottomColor},
        {"GamesListSelectionBar", "MissROMsFrameColor", &LM::GamesSelectionMissROMsFrameColor},
        {"GamesListSelectionBar", "MissROMsFontColor", &LM::GamesSelectionMissROMsFontColor},
        {"GamesListSelectionBar", "InactiveTopColor", &LM::GamesSelectionInactiveTopColor},
        {"GamesListSelectionBar", "InactiveBottomColor", &LM::GamesSelectionInactiveBottomColor},
        {"GamesListSelectionBar", "InactiveFrameColor", &LM::GamesSelectionInactiveFrameColor},
        {"GamesListSelectionBar", "InactiveFontColor", &LM::GamesSelectionInactiveFontColor},
        {"GamesListStatusBar", "Gradient", &LM::GamesListStatusBarGradientBar},
        {"GamesListStatusBar", "TopColor", &LM::GamesListStatusBarTopColor},
        {"GamesListStatusBar", "BottomColor", &LM::GamesListStatusBarBottomColor},
        {"GamesListStatusBar", "FontColor", &LM::GamesListStatusBarFontColor},
        {"GamesListSplitter", "GamesListSplitterShowGripIcon", &LM::GamesListSplitterShowGripIcon},
        {"GamesListSplitter", "GamesListSplitterStyle",
         LightKey::Number{&LM::GamesListSplitterStyleSelector, 0, SplitterStyleCount - 1, false}},
        {"GamesListSplitter", "GamesListSplitterSingleColor", &LM::GamesListSplitterSingleColor},
        {"GamesListSplitter", "GamesListSplitterSingleColorHot", &LM::GamesListSplitterSingleColorHot},
        {"GamesListHeader", "ColumnsHeaderFontColor", FontKey(&LM::GameListHeaderFont_Setting, P::Color), 0},
        {"GamesListHeader", "ColumnsHeaderFontName", FontKey(&LM::GameListHeaderFont_Setting, P::Name)},
        {"GamesListHeader", "ColumnsHeaderFontSize", FontKey(&LM::GameListHeaderFont_Setting, P::Size)},
        {"GamesListHeader", "ColumnsHeaderFontStyle", FontKey(&LM::GameListHeaderFont_Setting, P::Style)},
        {"Images", "ImageBorderColor", &LM::ImageBorderColor, 0},
        {"Images", "SplitterStyle",
         LightKey::Number{&LM::ImageSplitterStyleSelector, 0, SplitterStyleCount - 1, false}},
        {"Images", "SplitterShowGrip", &LM::ImageSplitterShowGripIcon},
        {"Images", "SplitterSingleColor", &LM::ImageSplitterSingleColor},
        {"Images", "SplitterSingleColorHot", &LM::ImageSplitterSingleColorHot},
        {"Images", "HintBox_Color", &LM::HintBox_Color},
        {"Images", "HintBox_FrameColor", &LM::HintBox_FrameColor},
        {"Images", "HintBox_FrameEnabled", &LM::HintBox_FrameEnabled},
        {"Images", "HintBox_Opacity", LightKey::Number{&LM::HintBox_Opacity, 0, 255, true}},
        {"Images", "HintBox_TextColor", &LM::HintBox_TextColor},
        {"Images", "HintBox_TextShadowColor", &LM::HintBox_TextShadowColor},
        {"Images", "HintBox_TextShadowEnabled", &LM::HintBox_TextShadowEnabled},
        {"Images", "HintBox_Position", LightKey::Number{&LM::HintBox_Position, 1, 8, true}},
        {"Images", "HintBox_FontItalicStyle", &LM::HintBox_FontItalicStyle},
        {"GameDocuments", "BackgroundColor", &LM::GameDocumentsBackgroundColor},
        {"GameDocuments", "FontColor", FontKey(&LM::GameDocsFont_Setting, P::Color), 0},
        {"GameDocuments", "FontName", FontKey(&LM::GameDocsFont_Setting, P::Name)},
        {"GameDocuments", "FontSize", FontKey(&LM::GameDocsFont_Setting, P::Size)},
        {"GameDocuments", "FontType", FontKey(&LM::GameDocsFont_Setting, P::Style)},
        {"GameDocuments", "BorderColor", &LM::GameDocsBorderColor, 0},
        {"GameDocuments", "ShowStatusBar", &LM::GameDocsShowStatusBar},
    };
    return keys;
}

// A colour as stored: plain RGB, or a system colour (written as a negative number, as the
// settings files of older versions hold it). Anything else is not a colour.
std::optional<quint32> StoredColor(qint64 value)
{
    // Plain RGB has nothing above the low 24 bits, so 0 to 16777215 passes unchanged.
    if (value >= 0 && value <= 0xFFFFFF)
        return quint32(value);
    // Narrowing keeps the low 32 bits, which makes -16777201 and 4278190095 the same value,
    // 0xFF00000F.
    const quint32 bits = quint32(value);   // the signed form and the unsigned form alike
    // A system colour has 0xFF in the top byte, zeros in the middle two and an index of 0 to 30 in
    // the low byte. 0xFF00000F is index 15 and is kept with its top byte, so it stays distinct
    // from plain RGB 0x00000F. 0xFF00001F, index 31, is refused.
    if ((value < 0 || value <= 0xFFFFFFFFLL) && (bits & 0xFFFFFF00u) == 0xFF000000u && (bits & 0xFF) <= 30)
        return bits;
    // An empty result lets the caller choose the fallback, which differs from key to key.
    // NotANumber also ends here, because its low 32 bits are all zero, so colour reads need no
    // separate test for it.
    return std::nullopt;
}

// Passed as the default to ReadInt64 to tell an absent number from a real one. 0 or -1 would not
// do, since 0 is a valid colour and flag, and negative numbers are used for system colours.
constexpr qint64 NotANumber = std::numeric_limits<qint64>::min();

// Fills one field, or one part of a font, from its key. Each branch assigns something, so the old
// content of the field never survives a read: a missing or unusable value is replaced by a default
// rather than skipped.
template <class Set>
void ReadKey(const IniFile &ini, const ThemeKey<Set> &k, Set &set, const Set &builtIn)
{
    const QString section = QLatin1String(k.section);
    const QString key = QLatin1String(k.key);
    // Reads through 64 bits so that the unsigned form of a system colour, which is above the int
    // range, arrives whole and range checks see the real value before it is narrowed.
    auto readNumber = [&]() { return ini.ReadInt64(section, key, NotANumber); };
    // The alternative is known at compile time inside the visitor, so if constexpr keeps only the
    // matching branch. The final else stands for Font; a new alternative needs its own branch
    // ahead of it.
    std::visit(
        [&](auto &&f) {
            using F = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<F, bool Set::*>) {
                const qint64 v = readNumber();
                // Nonzero numbers count as true, so 2 or -1 switches the option on; only a missing
                // number takes the built-in value.
                set.*f = v == NotANumber ? builtIn.*f : v != 0;
            } else if constexpr (std::is_same_v<F, quint32 Set::*>) {
                // Three steps: the stored colour if it is valid, then the row's readDefault, then
                // the built-in colour. With ImageBorderColor missing from a light file the result
                // is 0, from the readDefault.
                set.*f = StoredColor(readNumber()).value_or(k.readDefault.value_or(builtIn.*f));
            } else if constexpr (std::is_same_v<F, QString Set::*>) {
                // Taken as read, without trimming or checks; ResolveThemePicturePath does the
                // trimming when a stored picture path is resolved.
                set.*f = ini.ReadString(section, key, builtIn.*f);
            } else if constexpr (std::is_same_v<F, typename ThemeKey<Set>::Number>) {
                const qint64 v = readNumber();
                // The missing case has to come first: NotANumber lies below f.min, so a clamped
                // row would otherwise turn it into the minimum. A missing HintBox_Position would
                // become 1 instead of the built-in position.
                if (v == NotANumber)
                    set.*(f.field) = builtIn.*(f.field);
                else if (v < f.min || v > f.max)
                    set.*(f.field) = f.clamp ? int(std::clamp<qint64>(v, f.min, f.max)) : builtIn.*(f.field);
                else
                    set.*(f.field) = int(v);
            } else {
                // A reference into the set, so assigning one part keeps the parts that other rows
                // have already filled, whatever order the rows come in.
                ThemeFont &font = set.*(f.font);
                const ThemeFont &def = builtIn.*(f.font);
                using P = typename ThemeKey<Set>::FontPart;
                switch (f.part) {
                case P::Color:
                    // Follows the same fallback steps as a plain colour field, with the built-in
                    // font's colour as the last resort.
                    font.color = StoredColor(readNumber()).value_or(k.readDefault.value_or(def.color));
                    break;
                case P::Name:
                    font.name = ini.ReadString(section, key, def.name).trimmed();
                    // A key that is present but blank, or holds only spaces, would leave the font
                    // without a family, so it counts as missing.
                    if (font.name.isEmpty())
                        font.name = def.name;
                    break;
                case P::Size: {
                    const qint64 v = readNumber();
                    // Zero and below are treated as no size and take the built-in one, while
                    // positive sizes are pulled into range: 2 becomes 4, 200 becomes 96 and 12
                    // stays.
                    font.size = v == NotANumber || v <= 0 ? def.size
                                                          : int(std::clamp<qint64>(v, MinFontSize, MaxFontSize));
                    break;
                }
                case P::Style: {
                    const qint64 v = readNumber();
                    // Only the four low bits are kept as style flags, so 19 (binary 10011) reads
                    // as 3. Negative numbers are refused before the mask, which would otherwise
                    // turn -1 into 15, all four flags set.
                    font.style = v == NotANumber || v < 0 ? def.style : int(v & 0x0F);
                    break;
                }
                }
            }
        },
        k.field);
}

// The counterpart of ReadKey, with the same branches in the same order. It writes the value the
// set holds even when it equals the default, so a saved file contains each key of its table.
template <class Set>
void WriteKey(IniFile &ini, const ThemeKey<Set> &k, const Set &set)
{
    const QString section = QLatin1String(k.section);
    const QString key = QLatin1String(k.key);
    // The signed cast writes a system colour in its negative form: 0xFF00000F goes out as
    // -16777201, which StoredColor turns back into the same bits. Plain RGB stays positive.
    auto writeColor = [&](quint32 c) { ini.WriteInteger(section, key, qint32(c)); };
    std::visit(
        [&](auto &&f) {
            using F = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<F, bool Set::*>) {
                ini.WriteBool(section, key, set.*f);
            } else if constexpr (std::is_same_v<F, quint32 Set::*>) {
                writeColor(set.*f);
            } else if constexpr (std::is_same_v<F, QString Set::*>) {
                ini.WriteString(section, key, set.*f);
            } else if constexpr (std::is_same_v<F, typename ThemeKey<Set>::Number>) {
                // Written without a range check; the limits are applied when the file is read
                // back.
                ini.WriteInteger(section, key, set.*(f.field));
            } else {
                const ThemeFont &font = set.*(f.font);
                using P = typename ThemeKey<Set>::FontPart;
                switch (f.part) {
                case P::Color: writeColor(font.color); break;
                case P::Name: ini.WriteString(section, key, font.name); break;
                case P::Size: ini.WriteInteger(section, key, font.size); break;
                // Masked as on reading, so bits above the four flags do not reach the file.
                case P::Style: ini.WriteInteger(section, key, font.style & 0x0F); break;
                }
            }
        },
        k.field);
}

// Builds the whole file in memory from the table. SaveSet and the two text functions share it, so
// the text they give for a set follows the same keys, order and number forms as a saved file.
template <class Set>
IniFile BuildIni(const std::vector<ThemeKey<Set>> &keys, const Set &set, const QString &fileName)
{
    // Starts empty rather than from the file on disk, so entries that are not in the table are
    // absent from the result.
    IniFile ini;
    ini.SetFileName(fileName);
    for (const ThemeKey<Set> &k : keys)
        WriteKey(ini, k, set);
    return ini;
}

// Saves a complete set, reporting a read-only target and a failed write as different results so
// that the caller can treat them differently. Only the failed write carries a message.
template <class Set>
ThemeSaveResult SaveSet(const std::vector<ThemeKey<Set>> &keys, const Set &set, const QString &fileName)
{
    // Tested before anything is touched: with a read-only file neither the folder nor the contents
    // are changed.
    if (IniFile::IsReadOnly(fileName))
        return {ThemeSaveResult::ReadOnly, QString()};
    // The folder has to be in place before UpdateFile writes into it, for example when the first
    // profile is saved.
    ForceFileFolder(fileName);
    // A fresh store replaces the whole file in one rename, so a failed write keeps the old file.
    if (!BuildIni(keys, set, fileName).UpdateFile())
        return {ThemeSaveResult::Failed,
                QStringLiteral("Unable to save colours settings file:\r\n") + QDir::toNativeSeparators(fileName)};
    // The default-constructed result is the one returned once the write has succeeded.
    return {};
}

// Applies a whole table to the set. Fields named in the table are all overwritten, by a stored or
// a default value, so loading a second profile leaves nothing of the first in them; fields outside
// the table keep their values.
template <class Set>
void ReadSet(const std::vector<ThemeKey<Set>> &keys, const IniFile &ini, Set &set)
{
    // A fresh set is the source of the fallbacks, not the caller's current one. The defaults
    // therefore stay in the constructors and need no second copy in the tables.
    const Set builtIn;
    for (const ThemeKey<Set> &k : keys)
        ReadKey(ini, k, set, builtIn);
}

}  // namespace

// Sets the two fonts here because their name and size come from functions at run time. The result
// also serves as the fallback set when a night profile is read.
NightModeColors::NightModeColors()
{
    // The values are colour, name, size and style, in that order; style 0 sets no flags.
    NightModeGamesListHeaderFont = {0xF0FBFF, GetStandardFontName(), GetDefaultFontSize(), 0};
    NightModeGameDocsFont_Setting = {0xB49D87, QStringLiteral("Calibri"), GetDefaultFontSize(), 0};
}

// Does the same for the light set, with both font colours at 0, which matches the readDefault of
// their rows in the light table.
LightModeColors::LightModeColors()
{
    GameListHeaderFont_Setting = {0, GetStandardFontName(), GetDefaultFontSize(), 0};
    GameDocsFont_Setting = {0, QStringLiteral("Calibri"), GetDefaultFontSize(), 0};
}

// ProgramFolder is joined without a separator, so it must end with a slash. The returned folder
// ends with one too, which GetNightModeProfileFile relies on.
QString GetNightModeFolder()
{
    return ProgramFolder + QStringLiteral("nightmode/");
}

QString GetNightModeProfileFile(const QString &profileName)
{
    // The name comes from the main INI: one that would leave the profile folder is not used.
    const QString trimmed = profileName.trimmed();
    // Falls back to the Default profile when the name is refused. The name is trimmed first, so "
    // Dark " leads to nightmode/Dark.ini; a lone dot is excluded by its own test.
    const QString name = IsSafeName(trimmed) && trimmed != QLatin1String(".") ? trimmed : QStringLiteral("Default");
    return GetNightModeFolder() + name + QStringLiteral(".ini");
}

// Returns false, with the colours untouched, when the path is missing or is not a regular file.
// Otherwise the set is filled and true is returned, even if the file is empty or has no known
// keys; each field in the table then gets its default.
bool LoadNightModeProfile(NightModeColors &colors, const QString &fileName)
{
    if (!QFileInfo(fileName).isFile())
        return false;
    const IniFile ini(fileName);
    ReadSet(NightKeys(), ini, colors);
    return true;
}

// Writes the full night table. The caller should look at the result, because a read-only file is
// reported there and not by an exception or a message box.
ThemeSaveResult SaveNightModeProfile(const NightModeColors &colors, const QString &fileName)
{
    return SaveSet(NightKeys(), colors, fileName);
}

// Unlike the night loader, this one also treats an empty file as absent: it returns false and the
// caller's colours stay as they were, instead of being reset to the defaults.
bool LoadLightModeColors(LightModeColors &colors, const QString &fileName)
{
    const QFileInfo info(fileName);
    // The size test has to come before ReadSet, which would overwrite the fields of the table with
    // defaults if the file had no entries.
    if (!info.isFile() || info.size() == 0)
        return false;
    const IniFile ini(fileName);
    ReadSet(LightKeys(), ini, colors);
    return true;
}

// Takes the same route as the night profile, with the light table, so the read-only and failure
// results mean the same for both.
ThemeSaveResult SaveLightModeColors(const LightModeColors &colors, const QString &fileName)
{
    return SaveSet(LightKeys(), colors, fileName);
}

// Gives the profile as text without writing a file, which is why the store gets an empty file
// name. Two sets that agree in all fields of the table give the same text.
QByteArray NightModeProfileText(const NightModeColors &colors)
{
    return BuildIni(NightKeys(), colors, QString()).ToText();
}

// The light set's counterpart, built from the light table and likewise without a file on disk.
QByteArray LightModeColorsText(const LightModeColors &colors)
{
    return BuildIni(LightKeys(), colors, QString()).ToText();
}

// Turns a stored picture path into one that can be opened. Relative paths are taken from the
// program folder, not the current directory: images\bg.png becomes ProgramFolder followed by
// images/bg.png. It does not check that the file exists.
QString ResolveThemePicturePath(const QString &stored)
{
    // Trimming comes first, since a leading space would shift the drive letter out of the position
    // tested below and make an absolute path look relative.
    QString path = stored.trimmed();
    // "X:\..." from a settings file of another system counts as absolute and stays as it is.
    if (path.size() >= 3 && path.at(1) == QLatin1Char(':') && (path.at(2) == QLatin1Char('\\') || path.at(2) == QLatin1Char('/')))
        return path;
    // Done after the drive test, so drive paths keep their backslashes. The absolute-path check
    // and the join below then see forward slashes only.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An empty setting stays empty; joined with ProgramFolder it would name the folder itself and
    // no longer look unset.
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    return ProgramFolder + path;
}
