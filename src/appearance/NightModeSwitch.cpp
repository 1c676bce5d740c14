/*
 * Turns the theme settings and the current mode into one MainWindowColors value and hands it to
 * the main window, then restyles the filter windows and the busy box. A menu click sets
 * NightModeEnabled first and then runs ApplyNightMode, which reads that flag, composes the
 * colours, loads the check icons and drives the window through its interface. At start-up the
 * settings are read from the active profile and the light mode file, and at shutdown they are
 * written back, so both sets stay in memory while the program runs.
 */
#include "appearance/NightModeSwitch.h"

#include "core/Globals.h"
#include "core/RefusedLinkWrites.h"
#include "appearance/CheckRadioIcons.h"
#include "appearance/ThemeState.h"
#include "appearance/uApplyFilterMsgBox.h"

#include <QApplication>
#include <QFileInfo>
#include <QPalette>
#include <QStyle>

namespace {

// Takes top, bottom, frame and font for the active bar, then the same four for the inactive one.
// All eight have the same type, so the compiler does not notice swapped arguments; keep this order
// in both calls.
SelectionBarColors SelectionBar(quint32 top, quint32 bottom, quint32 frame, quint32 font, quint32 inactiveTop,
                                quint32 inactiveBottom, quint32 inactiveFrame, quint32 inactiveFont, bool gradient,
                                bool alphaBlend, bool roundRect)
{
    SelectionBarColors c;
    // The top colour is stored twice, as the plain colour and as the upper end of the gradient, so
    // the two agree whichever way the bar is drawn.
    c.color = c.gradientTop = top;
    c.gradientBottom = bottom;
    c.border = frame;
    c.text = font;
    c.inactiveColor = c.inactiveGradientTop = inactiveTop;
    c.inactiveGradientBottom = inactiveBottom;
    c.inactiveBorder = inactiveFrame;
    c.inactiveText = inactiveFont;
    c.gradient = gradient;
    c.alphaBlend = alphaBlend;
    c.roundRect = roundRect;
    return c;
}

// The bar of a game with missing ROMs: the normal bar in its own colours.
SelectionBarColors MissingROMsBar(const SelectionBarColors &bar, quint32 top, quint32 bottom, quint32 frame,
                                  quint32 font)
{
    // Copying first keeps the inactive colours and the gradient, blend and corner flags of the
    // normal bar; only the active colours are replaced. An unfocused list therefore shows the same
    // bar for missing ROMs as for available games.
    SelectionBarColors c = bar;
    c.color = c.gradientTop = top;
    c.gradientBottom = bottom;
    c.border = frame;
    c.text = font;
    return c;
}

constexpr int SolidColorSplitterStyle = 1;   // "Single Color (Customizable)"

}  // namespace

// The mode comes from the parameter and not from NightModeEnabled, so a caller can ask for the set
// that is not in use, as ListViewSelectionColors does. A field that a branch leaves out keeps its
// default from the struct, so a new field needs a value in both branches or a default that suits
// the other mode.
MainWindowColors ComposeMainWindowColors(const ThemeSettings &settings, bool night)
{
    const NightModeColors &n = settings.night;
    const LightModeColors &l = settings.light;
    MainWindowColors c;
    c.night = night;
    // The bool serves as the array index: false takes entry 0, the light colour, and true takes
    // entry 1, the night colour.
    c.formColor = ThemeFormColor[night];
    c.textColor = ThemeTextColor[night];
    // The header's colours come from the night set in both modes; light mode draws the platform
    // header over them.
    c.headerColor = n.NightModeGamesListHeaderBackgroundColor;
    c.headerColorHot = n.NightModeGamesListHeaderBackgroundColorHover;
    c.headerColorDown = n.NightModeGamesListHeaderBackgroundColorDown;
    c.headerThemed = !night;
    c.popupMenuBorderColor = n.NightModeMenuPopupMenuFrameColor;
    c.popupMenuFlat = night;
    // White and black read the same in either byte order, so these need no conversion to
    // blue-green-red.
    c.webButtonFontColor = night ? 0xFFFFFF : 0x000000;
    c.searchEditCustomBorder = night;
    if (night) {
        c.selection = SelectionBar(n.NightModeGamesSelectionTopColor, n.NightModeGamesSelectionBottomColor,
                                   n.NightModeGamesSelectionFrameColor, n.NightModeGamesSelectionFontColor,
                                   n.NightModeGamesSelectionInactiveTopColor,
                                   n.NightModeGamesSelectionInactiveBottomColor,
                                   n.NightModeGamesSelectionInactiveFrameColor,
                                   n.NightModeGamesSelectionInactiveFontColor, n.NightModeGameSelectionGradientBar,
                                   n.NightModeGameSelectionAlphaBlend, n.NightModeGameSelectionRoundCorners);
        // Must follow the assignment of c.selection, which is the base it copies from.
        c.selectionMissing = MissingROMsBar(c.selection, n.NightModeGamesSelectionMissROMsTopColor,
                                            n.NightModeGamesSelectionMissROMsBottomColor,
                                            n.NightModeGamesSelectionMissROMsFrameColor,
                                            n.NightModeGamesSelectionMissROMsFontColor);
        // The font colours are also kept outside the bars. They come from the same settings as the
        // text of the two bars and have to stay in step with them.
        c.selectionFontColor = n.NightModeGamesSelectionFontColor;
        c.selectionMissingFontColor = n.NightModeGamesSelectionMissROMsFontColor;
        c.headerFont = n.NightModeGamesListHeaderFont;
        c.listBackgroundColor = n.NightModeGamesBackgroundColor;
        c.listTileBackground = n.NightModeGamesTileBackground;
        c.listBackgroundImageEnabled = n.NightModeGamesBackgroundImageEnable;
        // The stored picture setting is resolved here, so the window receives a path and need not
        // know how the setting is written.
        c.listBackgroundImage = ResolveThemePicturePath(n.NightModeGamesBackgroundImage);
        c.toolBarGradient = n.NightModeToolBarGradientBar;
        c.toolBarTopColor = n.NightModeToolBarBkTopColor;
        c.toolBarBottomColor = n.NightModeToolBarBkBottomColor;
        c.searchEditFontColor = n.NightModeSearchGamesPanelEditBoxFontColor;
        c.searchEditBackgroundColor = n.NightModeSearchGamesPanelEditBoxBackgroundColor;
        c.searchEditFrameColor = n.NightModeSearchGamesPanelEditBoxCustomFrameColor;
        c.searchEditFocusedFrameColor = n.NightModeSearchGamesPanelEditBoxCustomFocusedFrameColor;
        c.searchFieldFontColor = n.NightModeSearchGamesPanelFieldFontColor;
        c.searchFilterFontColor = n.NightModeSearchGamesPanelFilterFontColor;
        c.panelsGradient = n.NightModeSearchGamesPanelGradientBar;
        c.panelsTopColor = n.NightModeSearchGamesPanelTopColor;
        c.panelsBottomColor = n.NightModeSearchGamesPanelBottomColor;
        c.statusBarGradient = n.NightModeGamesListStatusBarGradientBar;
        c.statusBarTopColor = n.NightModeGamesListStatusBarTopColor;
        c.statusBarBottomColor = n.NightModeGamesListStatusBarBottomColor;
        c.statusBarFontColor = n.NightModeGamesListStatusBarFontColor;
        c.documentsBackgroundColor = n.NightModeGameDocumentsBackgroundColor;
        c.documentsBorderColor = n.NightModeGameDocsBorderColor;
        c.documentsFont = n.NightModeGameDocsFont_Setting;
        c.documentsShowStatusBar = n.NightModeGameDocsShowStatusBar;
        c.imageBorderColor = n.NightModeImageBorderColor;
        c.imageSplitterShowGrip = n.NightModeImageSplitterShowGripIcon;
        c.imageSplitterSingleColor = n.NightModeImageSplitterSingleColor;
        c.imageSplitterSingleColorHot = n.NightModeImageSplitterSingleColorHot;
        // Night Mode has no style setting of its own for the splitters: both are always drawn in
        // the single colour, with the night colours set above. The light branch takes the user's
        // style instead.
        c.imageSplitterStyle = SolidColorSplitterStyle;
        c.gamesListSplitterShowGrip = n.NightModeGamesListSplitterShowGripIcon;
        c.gamesListSplitterSingleColor = n.NightModeGamesListSplitterSingleColor;
        c.gamesListSplitterSingleColorHot = n.NightModeGamesListSplitterSingleColorHot;
        c.gamesListSplitterStyle = SolidColorSplitterStyle;
        // Filled only at night. In light mode the folder stays empty, which stands for no icon
        // set.
        c.checkIconsFolder = ChosenCheckIconsFolder(n.NightModeCheckBoxRadioButtonProfile);
    } else {
        c.selection = SelectionBar(l.GamesSelectionTopColor, l.GamesSelectionBottomColor, l.GamesSelectionFrameColor,
                                   l.GamesSelectionFontColor, l.GamesSelectionInactiveTopColor,
                                   l.GamesSelectionInactiveBottomColor, l.GamesSelectionInactiveFrameColor,
                                   l.GamesSelectionInactiveFontColor, l.GameSelectionGradientBar,
                                   l.GameSelectionAlphaBlend, l.GameSelectionRoundCorners);
        c.selectionMissing = MissingROMsBar(c.selection, l.GamesSelectionMissROMsTopColor,
                                            l.GamesSelectionMissROMsBottomColor, l.GamesSelectionMissROMsFrameColor,
                                            l.GamesSelectionMissROMsFontColor);
        c.selectionFontColor = l.GamesSelectionFontColor;
        c.selectionMissingFontColor = l.GamesSelectionMissROMsFontColor;
        c.headerFont = l.GameListHeaderFont_Setting;
        c.listBackgroundColor = l.GamesBackgroundColor;
        c.listTileBackground = l.GamesTileBackground;
        c.listBackgroundImageEnabled = l.GamesBackgroundImageEnable;
        c.listBackgroundImage = ResolveThemePicturePath(l.GamesBackgroundImage);
        // Only the light set has this choice; at night the field keeps its default of false, so
        // the tool bar colours apply.
        c.toolBarWindowsTheme = l.ToolBarWindowsTheme;
        c.toolBarGradient = l.ToolBarGradientBar;
        c.toolBarTopColor = l.ToolBarBkTopColor;
        c.toolBarBottomColor = l.ToolBarBkBottomColor;
        c.searchEditFontColor = l.SearchGamesPanelEditBoxFontColor;
        c.searchEditBackgroundColor = l.SearchGamesPanelEditBoxBackgroundColor;
        // The light set brings no frame colours for the search box, so the constants of the dark
        // controls fill these fields. searchEditCustomBorder is false in this mode.
        c.searchEditFrameColor = DarkControlColors::Frame;
        c.searchEditFocusedFrameColor = DarkControlColors::FrameFocused;
        c.searchFieldFontColor = l.SearchGamesPanelFieldFontColor;
        c.searchFilterFontColor = l.SearchGamesPanelFilterFontColor;
        // Fixed values, not user settings. panelsGradient is not assigned in this branch and keeps
        // its default of true, so the panels run from white to grey.
        c.panelsTopColor = 0xFFFFFF;   // the light default panel colours
        c.panelsBottomColor = 0x808080;
        c.statusBarGradient = l.GamesListStatusBarGradientBar;
        c.statusBarTopColor = l.GamesListStatusBarTopColor;
        c.statusBarBottomColor = l.GamesListStatusBarBottomColor;
        c.statusBarFontColor = l.GamesListStatusBarFontColor;
        c.documentsBackgroundColor = l.GameDocumentsBackgroundColor;
        c.documentsBorderColor = l.GameDocsBorderColor;
        c.documentsFont = l.GameDocsFont_Setting;
        c.documentsShowStatusBar = l.GameDocsShowStatusBar;
        c.imageBorderColor = l.ImageBorderColor;
        c.imageSplitterShowGrip = l.ImageSplitterShowGripIcon;
        c.imageSplitterSingleColor = l.ImageSplitterSingleColor;
        c.imageSplitterSingleColorHot = l.ImageSplitterSingleColorHot;
        // The user's style index is passed on as it is; the single colours above are filled in
        // whichever style it selects.
        c.imageSplitterStyle = l.ImageSplitterStyleSelector;
        c.gamesListSplitterShowGrip = l.GamesListSplitterShowGripIcon;
        c.gamesListSplitterSingleColor = l.GamesListSplitterSingleColor;
        c.gamesListSplitterSingleColorHot = l.GamesListSplitterSingleColorHot;
        c.gamesListSplitterStyle = l.GamesListSplitterStyleSelector;
    }
    return c;
}

// Builds the palette without applying it, so it can be used for a single widget as well as for the
// application.
QPalette ModePalette(bool night)
{
    // Starts from the style's own palette and not from the application's current one. Otherwise
    // the dark colours of an earlier switch would still be there after returning to light mode,
    // where this palette is returned unchanged.
    QPalette pal = QApplication::style()->standardPalette();
    if (night) {
        // Setting a colour without naming a group writes it to the active, inactive and disabled
        // groups at once.
        auto set = [&pal](QPalette::ColorRole role, quint32 color) { pal.setColor(role, ThemeColorToQColor(color)); };
        set(QPalette::Window, ThemeFormColor[1]);
        set(QPalette::WindowText, ThemeTextColor[1]);
        set(QPalette::Base, DarkControlColors::Background);
        set(QPalette::AlternateBase, 0x2C2C2C);
        set(QPalette::Text, DarkControlColors::Text);
        set(QPalette::Button, DarkControlColors::Background);
        set(QPalette::ButtonText, DarkControlColors::Text);
        set(QPalette::BrightText, 0xFFFFFF);
        set(QPalette::Highlight, DarkControlColors::SelectionBottom);
        set(QPalette::HighlightedText, DarkControlColors::Text);
        set(QPalette::ToolTipBase, ThemeFormColor[1]);
        set(QPalette::ToolTipText, ThemeTextColor[1]);
        set(QPalette::PlaceholderText, DarkControlColors::Frame);
        set(QPalette::Light, 0x505050);
        set(QPalette::Midlight, 0x404040);
        set(QPalette::Mid, 0x303030);
        set(QPalette::Dark, 0x1E1E1E);
        set(QPalette::Shadow, 0x0A0A0A);
        set(QPalette::Link, ThemeAccentTextColor[1]);
        // The disabled entries have to come after the general ones, which write to the disabled
        // group too and would replace the dimmed text with the normal colour.
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            pal.setColor(QPalette::Disabled, role, ThemeColorToQColor(DarkControlColors::Frame));
        // Disabled input fields get their own background; the other disabled roles keep the
        // colours set above.
        pal.setColor(QPalette::Disabled, QPalette::Base, ThemeColorToQColor(DarkControlColors::DisabledBackground));
    }
    return pal;
}

void ApplyApplicationPalette(bool night)
{
    const QPalette pal = ModePalette(night);
    // Setting an application palette makes Qt send change events to the widgets, which repaint.
    // The comparison avoids that work when the mode's palette is already in place.
    if (QApplication::palette() != pal)
        QApplication::setPalette(pal);
}

// The order matters: colours are composed first because the icon folder is taken from them, and
// the window is restyled before its filter windows and the busy box. With refresh true the mode is
// taken as unchanged and only the profile's values are applied again.
void ApplyNightMode(MainWindowTheme &window, const ThemeSettings &settings, bool refresh)
{
    // Read once, so that the colours, icons and palette of one run all belong to the same mode.
    const bool night = NightModeEnabled;
    const MainWindowColors colors = ComposeMainWindowColors(settings, night);
    // The names of missing icon files are only collected here; a missing file does not stop the
    // switch.
    const QStringList missing = LoadCheckIconsForMode(night, colors.checkIconsFolder);
    // The palette depends on the mode and not on the profile, so loading another profile gives no
    // reason to set it again.
    if (!refresh)
        ApplyApplicationPalette(night);
    // Keep the begin and end calls paired, with no return between them, or the lists would be left
    // in their update state.
    window.BeginListsUpdate();
    // The second argument is "full", the reverse of refresh: a menu click passes refresh false and
    // so asks for the full change. ApplyThemeToFilterForms below takes refresh as it is.
    window.ApplyMainWindowColors(colors, !refresh);
    window.EndListsUpdate();
    window.ApplyThemeToFilterForms(refresh);
    ApplyThemeToBusyBox(settings);
    // Reported last, when the window and its forms already have their new colours.
    if (!missing.isEmpty())
        window.ReportMissingFiles(missing);
}

// Expects the new state of the menu item in checked; it does not toggle the flag itself, so a
// repeated call with the same value leaves the mode as it is.
void MenuEnableNightModeClick(MainWindowTheme &window, const ThemeSettings &settings, bool checked)
{
    // Has to be set before ApplyNightMode, which reads this flag and takes no mode argument.
    NightModeEnabled = checked ? 1 : 0;
    // Stands before the start-up test, so this update runs even when the window is not restyled
    // yet.
    UpdateThemePalette();
    if (window.StartupInProgress())
        return;
    ApplyNightMode(window, settings, false);
    // Hints and focus follow the restyling and belong to the user's switch only; a direct call of
    // ApplyNightMode leaves both alone.
    window.ResetApplicationHints();
    window.FocusGamesList();
}

// NightModeProfile must already be set in the settings, as it decides which file is read. A failed
// write does not end the start: its message is returned and the values in memory stay in use.
QStringList LoadThemeSettings(ThemeSettings &settings, const QString &lightModeFile)
{
    QStringList errors;
    const QString profile = GetNightModeProfileFile(settings.NightModeProfile);
    const QFileInfo info(profile);
    // A file of zero bytes counts as lost. What gets written is whatever settings.night holds at
    // this moment, so the caller has to pass it still at its built-in values.
    if (!info.isFile() || info.size() == 0) {
        // First start (or a lost profile): the built-in values become the profile file.
        const ThemeSaveResult r = SaveNightModeProfile(settings.night, profile);
        // One the link rule kept the program from (another user's folder on its way) is told once,
        // with the start's other such files, not here as well.
        if (!r.Ok() && RefusedLinkWriteReason(profile).isEmpty())
            errors << r.errorText;
    } else {
        // Only an existing, non-empty file is loaded. After a first write there is nothing to read
        // back, since memory and file come from the same values.
        LoadNightModeProfile(settings.night, profile);
    }
    // Runs after either branch, so trouble with the night profile does not keep the light colours
    // from being read.
    LoadLightModeColors(settings.light, lightModeFile);
    return errors;
}

QStringList SaveThemeSettings(const ThemeSettings &settings, const QString &lightModeFile)
{
    QStringList failed;
    // A failure is noted and the function goes on, so the night profile still gets its turn. Two
    // failed writes return two file names, light mode first.
    if (!SaveLightModeColors(settings.light, lightModeFile).Ok())
        failed << lightModeFile;
    // The flag at the time of the call decides. In light mode the profile file is not touched,
    // whatever settings.night holds.
    if (NightModeEnabled) {
        const QString profile = GetNightModeProfileFile(settings.NightModeProfile);
        if (!SaveNightModeProfile(settings.night, profile).Ok())
            failed << profile;
    }
    return failed;
}
