#pragma once

#include "appearance/ThemeHelpers.h"
#include "appearance/ThemeSettings.h"

#include <QPalette>
#include <QStringList>

// Switching the main window between Night Mode and light mode. The colours of the active set are
// gathered into one value (MainWindowColors); the main window takes them through the small
// MainWindowTheme interface, so the switch works (and is tested) without the real window.

struct MainWindowColors {
    bool night = true;
    // Forms, labels and standard controls.
    quint32 formColor = 0;
    quint32 textColor = 0;
    // Games list and machines list.
    SelectionBarColors selection;          // available games
    SelectionBarColors selectionMissing;   // games with missing ROMs/CHDs
    quint32 selectionFontColor = 0;
    quint32 selectionMissingFontColor = 0;
    quint32 headerColor = 0;
    quint32 headerColorHot = 0;
    quint32 headerColorDown = 0;
    bool headerThemed = false;             // light mode draws the platform's header
    ThemeFont headerFont;
    quint32 listBackgroundColor = 0;
    bool listTileBackground = true;
    bool listBackgroundImageEnabled = false;
    QString listBackgroundImage;           // resolved path
    // Tool bar and search panels.
    bool toolBarWindowsTheme = false;
    bool toolBarGradient = true;
    quint32 toolBarTopColor = 0;
    quint32 toolBarBottomColor = 0;
    quint32 searchEditFontColor = 0;
    quint32 searchEditBackgroundColor = 0;
    quint32 searchEditFrameColor = 0;
    quint32 searchEditFocusedFrameColor = 0;
    bool searchEditCustomBorder = false;
    quint32 searchFieldFontColor = 0;
    quint32 searchFilterFontColor = 0;
    // Panels of the message kind (the busy box, the CPU filter panel at night).
    bool panelsGradient = true;
    quint32 panelsTopColor = 0;
    quint32 panelsBottomColor = 0;
    // Status bars.
    bool statusBarGradient = true;
    quint32 statusBarTopColor = 0;
    quint32 statusBarBottomColor = 0;
    quint32 statusBarFontColor = 0;
    // Game documents.
    quint32 documentsBackgroundColor = 0;
    quint32 documentsBorderColor = 0;
    ThemeFont documentsFont;
    bool documentsShowStatusBar = false;
    // Images and splitters.
    quint32 imageBorderColor = 0;
    bool imageSplitterShowGrip = true;
    quint32 imageSplitterSingleColor = 0;
    quint32 imageSplitterSingleColorHot = 0;
    int imageSplitterStyle = 1;            // splitter style index
    bool gamesListSplitterShowGrip = false;
    quint32 gamesListSplitterSingleColor = 0;
    quint32 gamesListSplitterSingleColorHot = 0;
    int gamesListSplitterStyle = 1;
    // Pop-up menus: the border is the night frame colour in both modes; only Flat follows the mode.
    quint32 popupMenuBorderColor = 0;
    quint32 popupMenuInnerBorderColor = 0x272727;
    bool popupMenuFlat = true;
    // Web tool bar buttons.
    quint32 webButtonFontColor = 0;
    // Check box and radio button icons: the chosen set's folder, empty for none.
    QString checkIconsFolder;

    bool operator==(const MainWindowColors &) const = default;
};

// The colours of the main window for a mode, each from the right set.
MainWindowColors ComposeMainWindowColors(const ThemeSettings &settings, bool night);

// What the switch needs of the main window.
class MainWindowTheme {
public:
    virtual ~MainWindowTheme() = default;
    virtual bool StartupInProgress() const = 0;
    // Both list views are repainted once, after the update ends.
    virtual void BeginListsUpdate() = 0;
    virtual void EndListsUpdate() = 0;
    // Takes the colours; full is false for a refresh (another profile loaded in Night Mode), which
    // skips the fonts, headers and the preferences window.
    virtual void ApplyMainWindowColors(const MainWindowColors &colors, bool full) = 0;
    // The long-lived filter windows.
    virtual void ApplyThemeToFilterForms(bool refresh) = 0;
    virtual void ReportMissingFiles(const QStringList &files) = 0;   // "File not found."
    virtual void ResetApplicationHints() = 0;
    virtual void FocusGamesList() = 0;
};

// Restyles the main window, its filter windows, the busy box and the application's standard
// controls for the current NightModeEnabled.
void ApplyNightMode(MainWindowTheme &window, const ThemeSettings &settings, bool refresh);

// The "Night Mode" menu item was toggled: the flag follows it; while the program starts nothing
// else happens.
void MenuEnableNightModeClick(MainWindowTheme &window, const ThemeSettings &settings, bool checked);

// The palette of the standard Qt widgets for a mode (dark control set at night).
QPalette ModePalette(bool night);
// The application palette of the standard Qt widgets for a mode (dark control set at night).
void ApplyApplicationPalette(bool night);

// Start-up: reads the active profile (writing Default.ini from the built-in values when it is
// missing or empty) and "lightmode.ini". Returns the messages of failed writes.
QStringList LoadThemeSettings(ThemeSettings &settings, const QString &lightModeFile);
// Shutdown: "lightmode.ini" always, the active profile only in Night Mode. Read-only files are
// left as they are; the files whose write failed are returned.
QStringList SaveThemeSettings(const ThemeSettings &settings, const QString &lightModeFile);
