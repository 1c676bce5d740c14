// The main window's part in the preferences window, the Night Mode editor, the games-list font
// settings and the large-screen layouts.
#include "mainwindow/uMain.h"

#include "core/DataPaths.h"
#include "core/FileServices.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "ui/common/ColorCopyPastePopup.h"
#include "ui/common/SettingsNotSaved.h"
#include "ui/common/uMessageBox.h"
#include "ui/preferences/uPreferences.h"
#include "platform/PlatformServices.h"
#include "appearance/ControlTheme.h"
#include "ui/fonts/FontDialogs.h"
#include "ui/nightmode/uNightMode.h"
#include "appearance/LayoutHelpers.h"
#include "appearance/LargeScreenLayouts.h"
#include "ui/fonts/uGamesListFontSettings.h"
#include "ui/common/uStatus.h"
#include "mainwindow/uMainDocuments.h"
#include "ui/machinespanel/MachinesPanel.h"
#include "mainwindow/MainFilters.h"
#include "ui/filters/uArcadeFiltersExtra.h"
#include "catalogue/GamesListItems.h"
#include "catalogue/GamesListLoader.h"
#include "ui/gameslist/GamesListModel.h"
#include "mainwindow/uMainImages.h"
#include "mainwindow/MainIcons.h"
#include "core/DisplaySettings.h"
#include "mainwindow/uMainTheme.h"
#include "appearance/NightModeSwitch.h"
#include "appearance/uApplyFilterMsgBox.h"
#include "ui/gameslist/GamesDetailsView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace {

// Windows that other commands create and show take the Night Mode look as they appear.
class ShownWindowThemer : public QObject {
public:
    // Installed on the application object, so it sees the events of every widget, not just this
    // window's. Being a child of the main window, it is deleted with it, and Qt then drops the
    // filter by itself.
    explicit ShownWindowThemer(TFormMain *main) : QObject(main), main_(main) { qApp->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // This runs for each event the application delivers, so the cheap tests come first. The
        // isWidgetType test is also what makes the static_cast below valid.
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *window = static_cast<QWidget *>(watched);
        // Matched by exact object name: a window whose object name changes must be changed here
        // too, or it appears without the look. The preferences, the Night Mode editor and the font
        // settings are not listed because their commands theme them just before exec.
        static const QStringList names{QStringLiteral("FormArcadeScanGamesResults"), QStringLiteral("FormArcadeScanAudioSamples"),
                                       QStringLiteral("FormGameDetails"), QStringLiteral("FormArcadeScanGamesMode"),
                                       QStringLiteral("FormSelectFilterSystemMega"), QStringLiteral("FormSelectFilterSystemSimple"),
                                       QStringLiteral("FormFavoritesManager"), QStringLiteral("FormFavoritesManagerCleanseProfile"),
                                       QStringLiteral("FormLastPlayedGames")};
        // isWindow leaves out a widget of that name embedded in another window. A window that is
        // hidden and shown again passes here again, so it is themed at each showing.
        if (window->isWindow() && names.contains(window->objectName()))
            ApplyNightModeToForm(window, &main_->Theme.night);
        // False lets the event go on to the widget; true would swallow it and the window would not
        // get its own show event.
        return false;
    }

private:
    TFormMain *main_;
};

// Callers that hold the INI writer's error text pass it on; the others leave it empty and only the
// file is named.
void ReportWriteFailure(const QString &file, const QString &error = QString())
{
    ShowSettingsNotSaved(QStringLiteral("Preferences"), file, error);
}

}   // namespace

// Run this once per window, after GamesModel exists and after Icons and GameFiltersUi are made if
// they are to be wired. Qt cannot recognise a repeated lambda connection, so a second run would
// make each command fire twice.
void TFormMain::SetupPreferencesCommands()
{
    // Without the key the folder is "manuals". MenuPreferencesClick compares this member before
    // and after the window to decide whether the INI needs writing.
    ManualsFolderSetting = IniFile(GetArcadeImageFoldersIniFile())
                               .ReadString(QStringLiteral("MAME"), QStringLiteral("manuals_directory"), QStringLiteral("manuals"));
    for (const char *name : {"MenuCustomizeNightModeColors", "MenuCustomizeGamesListAppearance"})
        if (QAction *item = ActionByName(name)) {
            item->setEnabled(true);
            // The QByteArray makes this a comparison of text; two plain char pointers would be
            // compared by address.
            if (QByteArray(name) == "MenuCustomizeNightModeColors")
                connect(item, &QAction::triggered, this, [this] { MenuCustomizeNightModeColorsClick(); });
            else
                connect(item, &QAction::triggered, this, [this] { MenuCustomizeGamesListAppearanceClick(); });
        }
    if (QAction *item = ActionByName("MenuPreferences")) {
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, [this] { MenuPreferencesClick(); });
    }
    // "Customize Panel" of the documents pop-up: the preferences at their first page.
    if (QAction *item = ActionByName("GameDocumentsCustomizePanel")) {
        // A null slot with this as receiver removes whatever this window connected to the signal
        // earlier, which would otherwise run beside the new handler.
        disconnect(item, &QAction::triggered, this, nullptr);   // its menu's own connection stays
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, [this] {
            // The page is chosen first because MenuPreferencesClick does not return until the
            // window is closed.
            PreferencesForm()->ButtonPage1Click(1);
            MenuPreferencesClick();
        });
    }
    // "Select a Folder" of the game icons: the preferences with the icon set folder focused.
    if (Icons)
        connect(Icons, &TMainIcons::SelectIconsFolderRequested, this, [this] {
            PreferencesForm()->ButtonPage1Click(1);
            MenuPreferencesClick(2);
        });
    if (QAction *item = ActionByName("MenuFontSettings")) {
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, [this] { MenuFontSettingsClick(); });
    }
    // The windows take the other arrangement after the mode switch itself has run.
    if (QAction *item = ActionByName("Menu4KModeDisable"))
        connect(item, &QAction::triggered, this, [this] { LayoutWindows4K(); });
    // The model gets the address of the window's own font set. ApplyGameFonts later refills that
    // same object, so the address stays valid across mode changes.
    GamesModel->SetGameFonts(&State.Display.Fonts);
    new ShownWindowThemer(this);
    if (GameFiltersUi) {
        LayoutExtraFiltersForm4K(GameFiltersUi->FormArcadeFiltersExtra);
        LayoutDriverStatusFilterForm4K(GameFiltersUi->FormArcadeFiltersDriverStatus);
    }
    LayoutMainFormPanels4K(this);
}

// The preferences window and the Night Mode editor are made when first opened: both read the
// settings as they show, and nothing on the first screen needs them.
TFormPreferences *TFormMain::PreferencesForm()
{
    // Later calls return the same window, so the hooks below are set once and must read the
    // current state when they run, not when they are made.
    if (FormPreferences)
        return FormPreferences;
    FormPreferences = new TFormPreferences({State.Settings.Main, Theme.light, State.Display.ImageFolders.IconsFolder,
                                            State.GameDocs, ManualsFolderSetting},
                                           this);
    PreferencesHooks &hooks = FormPreferences->Hooks;
    // In Night Mode a light colour edit changes only Theme.light; it is seen when light mode is
    // next composed. The lambda holds only this, so it can be copied into hooks that outlive this
    // function.
    auto applyLight = [this] {
        if (!NightModeEnabled)
            ApplyMainWindowColors(ComposeMainWindowColors(Theme, false), false);
    };
    hooks.LightColorsChanged = applyLight;
    hooks.BackgroundImageChanged = applyLight;
    // No sorting while starting up: the new preference is simply there for the sort that comes
    // later.
    hooks.NaturalSortingChanged = [this] {
        if (!StartupInProgress)
            SortGamesList();
    };
    hooks.MultilineCaptionsChanged = [this] {
        SetListCellSizes();
        if (MachinesPanel)
            MachinesPanel->SetMachinesPanelIconSize(State.Settings.Main.MachinesGameIconSize);
    };
    hooks.DeleteSelectedGamesChanged = [this] { UpdateGamesListPopup(); };
    hooks.DocsDisplayModeChanged = [this] {
        if (!StartupInProgress && Documents)
            Documents->DisplayModeChanged();
    };
    hooks.GameDocsFontClicked = [this] {
        // The font dialog stands left of &&, so it opens in both modes; the window is recoloured
        // only if a font was chosen and light mode is showing.
        if (ChooseThemeFont(FormPreferences, 6, Theme.light.GameDocsFont_Setting) && !NightModeEnabled)
            ApplyMainWindowColors(ComposeMainWindowColors(Theme, false), false);
    };
    hooks.StartupInProgress = [this] { return StartupInProgress; };
    AttachColorCopyPastePopups(FormPreferences);
    LayoutPreferencesForm4K(FormPreferences);
    return FormPreferences;
}

TFormNightMode *TFormMain::NightModeForm()
{
    if (FormNightMode)
        return FormNightMode;
    // The Night Mode editor: its changes show on the window at once in Night Mode.
    const QSize screen = PrimaryScreenSize();
    // One or two pages is decided here from the primary screen's size. The editor is kept once
    // made, so a later change of screen does not alter it.
    FormNightMode = new TFormNightMode(Theme, State.Settings.Main.NightModeProfileUseColorsActiveProfile,
                                       GetNightModeFolder(),
                                       NightModeEditorUsesTwoPages(screen.width(), screen.height()), this);
    NightModeEditorHooks &night = FormNightMode->Hooks;
    night.ColorsChanged = [this] {
        if (NightModeEnabled)
            ApplyMainWindowColors(ComposeMainWindowColors(Theme, true), false);
    };
    // A loaded profile goes through the whole ApplyNightMode, while a single colour edit above
    // only recolours the window. The profile's name is stored in either mode.
    night.ProfileLoaded = [this] {
        State.Settings.Main.NightModeProfile = Theme.NightModeProfile;
        if (NightModeEnabled)
            ApplyNightMode(true);
    };
    night.OverlayFolderChanged = [this] {
        if (Icons && !StartupInProgress)
            Icons->NightModeChanged();
    };
    // True aims at the Night Mode header font even while light mode shows; ApplyHeaderFontChange
    // then leaves the screen alone.
    night.HeaderFontClicked = [this] { CustomizeColumnsHeaderFont(true); };
    night.HeaderFontDefault = [this] { SetDefaultHeaderFont(true); };
    night.ReportError = [](const QString &text) {
        PrepareMessageBox(false);
        ShowMessageBox(QStringLiteral("Zorvane"), QStringLiteral("Night Mode"), -1, MessageIconError, 0, 2, text);
    };
    AttachColorCopyPastePopups(FormNightMode);
    LayoutNightModeForm4K(FormNightMode);
    return FormNightMode;
}

// Takes copies of what it must compare, runs the window, then saves and refreshes. The list and
// image refreshes depend on what differs from those copies.
void TFormMain::MenuPreferencesClick(int tag)
{
    MainIniSettings &main = State.Settings.Main;
    // main is a reference to the live settings and before is a copy. Making before a reference as
    // well would leave every comparison below equal.
    const MainIniSettings before = main;
    const int docsMode = State.GameDocs.DisplayMode;
    const QString manuals = ManualsFolderSetting;
    const QString iconsFolder = State.Display.ImageFolders.IconsFolder;

    // The call creates the window if needed, which is what makes FormPreferences usable on the
    // next lines. It is themed at each opening, since the mode may have changed since the last
    // one.
    PreferencesForm()->Tag = tag;
    ApplyNightModeToForm(FormPreferences, &Theme.night);
    // The result is not looked at: however the window is closed, the steps below run on the
    // settings as they then stand.
    FormPreferences->exec();

    // The manuals folder is kept with MAME's image folders.
    if (ManualsFolderSetting != manuals) {
        IniFile ini(GetArcadeImageFoldersIniFile());
        ini.WriteString(QStringLiteral("MAME"), QStringLiteral("manuals_directory"), ManualsFolderSetting);
        QString error;
        // A read-only file is passed over without a message; only a write that was tried and
        // failed is reported. The new folder still holds for this session.
        if (!IsReadOnlyFileW(ini.FileName()) && !ini.UpdateFile(&error))
            ReportWriteFailure(ini.FileName(), error);
    }
    if (State.Display.ImageFolders.IconsFolder != iconsFolder)
        GameIconsFolderChanged();
    // Three preferences are written at once, the rest with the main INI at closing.
    const QString mainIni = GetMainIniFile();
    if (!IsReadOnlyFileW(mainIni)) {
        IniFile ini(mainIni);
        ini.WriteInteger(QStringLiteral("Preferences"), QStringLiteral("AllowOneInstance"), main.AllowOneInstance ? 1 : 0);
        ini.WriteInteger(QStringLiteral("Preferences"), QStringLiteral("DisableCloneIndent"), main.DisableCloneIndent ? 1 : 0);
        ini.WriteInteger(QStringLiteral("Images"), QStringLiteral("DisableThreadedLoading"),
                         main.DisableThreadedLoading ? 1 : 0);
        QString error;
        if (!ini.UpdateFile(&error))
            ReportWriteFailure(mainIni, error);
    }
    const ThemeSaveResult saved = SaveLightModeColors(Theme.light, GetLightModeIniFile());
    if (!saved.Ok())
        ReportWriteFailure(GetLightModeIniFile());
    // The saving above is done even during startup. What follows refreshes the window and the
    // list, which are still being set up then.
    if (StartupInProgress)
        return;
    if (!NightModeEnabled)
        ApplyMainWindowColors(ComposeMainWindowColors(Theme, false), true);
    // Texts the items keep (version digits, played-time texts) are refreshed in place.
    if (Games) {
        if (before.GameAddLeadingZeroVersionInfo != main.GameAddLeadingZeroVersionInfo)
            ApplyVersionLeadingZero(*Games, main.GameAddLeadingZeroVersionInfo != 0);
        // The two flags limit the work to the text that changed. If only HideSecondsLastPlayed
        // goes from 0 to 1, lastPlayed is true and playTime false, and the call gets true, false,
        // true and the unchanged play-time choice.
        const bool lastPlayed = before.HideSecondsLastPlayed != main.HideSecondsLastPlayed;
        const bool playTime = before.HideSecondsTotalPlaytime != main.HideSecondsTotalPlaytime;
        if (lastPlayed || playTime)
            UpdatePlayedTimeTexts(*Games, lastPlayed, playTime, main.HideSecondsLastPlayed != 0,
                                  main.HideSecondsTotalPlaytime != 0);
    }
    // The grouped view moves its clones in or back out at once.
    const bool indentChanged = before.DisableCloneIndent != main.DisableCloneIndent && GamesModel
                               && GamesModel->IsGrouped() && GamesModel->rowCount() > 0;
    // indentChanged needs a grouped model with rows, so an empty or ungrouped list shows no box.
    // The same flag closes it below: a return added in between would leave the box open.
    if (indentChanged)
        ShowBusyBox(CloneIndentBusyTitle(main.DisableCloneIndent != 0), QStringLiteral("Updating games list, please wait..."), false);
    ApplyListPreferences();
    if (indentChanged) {
        // An item view paints on its viewport, so it is the viewport that must be asked to
        // repaint.
        if (GamesListView)
            GamesListView->viewport()->update();
        CloseBusyBox();
    }
    if (before.DisableThreadedLoading != main.DisableThreadedLoading
        || before.FixRetroArchImageFileNames != main.FixRetroArchImageFileNames
        || docsMode != State.GameDocs.DisplayMode)
        RefreshGameImages(false);
    FocusGamesList();
}

void TFormMain::GameIconsFolderChanged()
{
    // Kept with the image folders (MAME's own ui.ini when it has one).
    const QString file = GetArcadeImageFoldersIniFile();
    // DisplayLoaded records what the file holds, so it follows only after a successful save. After
    // a failure the two sets still differ.
    if (SaveArcadeImageFolders(State.Display.ImageFolders, State.DisplayLoaded.ImageFolders, State.Registry, file,
                               false, true))
        State.DisplayLoaded.ImageFolders.IconsFolder = State.Display.ImageFolders.IconsFolder;
    else if (!IsReadOnlyFileW(file))
        ReportWriteFailure(file);
    if (!Icons)
        return;
    // Unchecked: offered once a folder is set; checked: the list shows the new folder's icons.
    if (!Icons->PopupEnableVexa_Icons->isChecked())
        Icons->PopupEnableVexa_Icons->setEnabled(!State.Display.ImageFolders.IconsFolder.trimmed().isEmpty());
    else
        Icons->SetGameIconsFolder(State.Display.ImageFolders.IconsFolder);
}

void TFormMain::MenuCustomizeNightModeColorsClick()
{
    // The editor looks dark in both modes.
    NightModeForm()->setPalette(ModePalette(true));
    // Night Mode is raised only around the theming call, so the editor turns dark even in light
    // mode. It must be restored before exec: the editor's hooks test this flag while it is open,
    // and would otherwise paint the main window dark.
    const quint8 mode = NightModeEnabled;
    NightModeEnabled = 1;
    ApplyNightModeToForm(FormNightMode, &Theme.night);
    NightModeEnabled = mode;
    FormNightMode->exec();
    State.Settings.Main.NightModeProfile = Theme.NightModeProfile;
    // The editor's save runs after it closes, however it was closed, so the edits are kept without
    // a separate confirmation here.
    FormNightMode->ButtonSaveClick();
    if (NightModeEnabled)
        ApplyNightMode(true);
    FocusGamesList();
}

void TFormMain::MenuCustomizeGamesListAppearanceClick()
{
    // The Night Mode editor holds the list's look in that mode; light mode uses page 2 of the
    // preferences. The editor's command also returns the focus to the list, so nothing is left to
    // do here.
    if (NightModeEnabled) {
        MenuCustomizeNightModeColorsClick();
        return;
    }
    PreferencesForm()->ButtonPage1Click(2);
    MenuPreferencesClick();
}

void TFormMain::ApplyGameFonts()
{
    DisplaySettingsFiles &display = State.Display;
    const bool night = NightModeEnabled != 0;
    // FontsNight tells which mode the fonts in memory belong to. Files are touched only when it
    // differs from the current mode; otherwise the call just hands the fonts to the model and
    // repaints.
    if (display.FontsNight != night) {
        // Leaving a mode keeps its fonts in their own file; the other mode's fonts come in.
        if (display.Fonts != State.DisplayLoaded.Fonts) {
            // FontsNight still names the mode being left, so it must not be updated before this
            // save. Going from light to night, the file for false is written here and the file for
            // true is read below.
            GamesListFontSet fonts = display.Fonts;
            if (!SaveCustomFonts(fonts, GetCustomFontIniFile(display.FontsNight))
                && !IsReadOnlyFileW(GetCustomFontIniFile(display.FontsNight)))
                ReportWriteFailure(GetCustomFontIniFile(display.FontsNight));
        }
        // A new set is built before loading, so nothing of the mode just left carries over.
        display.Fonts = GamesListFontSet(night, UltraHD4KMode != 0);
        LoadCustomFonts(display.Fonts, GetCustomFontIniFile(night), night, UltraHD4KMode != 0);
        display.FontsNight = night;
        // Memory and file now agree, so the next mode change saves only if the fonts were edited
        // in between.
        State.DisplayLoaded.Fonts = display.Fonts;
        State.DisplayLoaded.FontsNight = night;
    }
    GamesModel->SetGameFonts(&display.Fonts);
    if (CurrentGamesView())
        CurrentGamesView()->viewport()->update();
}

void TFormMain::MenuFontSettingsClick()
{
    // Read once, so the fonts and background go back to the same set they were taken from.
    const bool night = NightModeEnabled != 0;
    FontSettingsStart start;
    start.current = State.Display.Fonts;
    if (Games)
        for (const TEasyGameInfo &item : Games->Items) {
            // The range test keeps the index inside systemHasList. Kind 1 with system 12 marks
            // entry 12; kind 1 with system 0 marks nothing and, because of the test below, does
            // not count as arcade either. Kind 0 sets arcadeListExists.
            if (item.GameKind == 1 && item.ConsoleSystem >= 1 && item.ConsoleSystem <= 66)
                start.systemHasList[size_t(item.ConsoleSystem)] = true;
            else if (item.GameKind != 1)
                start.arcadeListExists = true;
        }
    if (night) {
        start.backgroundColor = Theme.night.NightModeGamesBackgroundColor;
        start.backgroundImageEnabled = Theme.night.NightModeGamesBackgroundImageEnable;
        start.backgroundImage = Theme.night.NightModeGamesBackgroundImage;
        start.tileBackground = Theme.night.NightModeGamesTileBackground;
    } else {
        start.backgroundColor = Theme.light.GamesBackgroundColor;
        start.backgroundImageEnabled = Theme.light.GamesBackgroundImageEnable;
        start.backgroundImage = Theme.light.GamesBackgroundImage;
        start.tileBackground = Theme.light.GamesTileBackground;
    }
    MainIniSettings &main = State.Settings.Main;
    start.showAvailableOnly = main.GamesFontDialogShowAvailableOnly != 0;
    start.showFontName = main.GamesFontShowFontName != 0;
    const MainWindowColors colors = ComposeMainWindowColors(Theme, night);
    start.hasSelectionBars = true;
    start.selection = colors.selection;
    start.selectionMissing = colors.selectionMissing;
    TFormGamesListFontSettings dialog(start, this);
    ApplyNightModeToForm(&dialog, &Theme.night);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    // These two view choices are kept even when the dialog is cancelled, unlike the fonts and
    // backgrounds.
    main.GamesFontDialogShowAvailableOnly = dialog.ShowAvailableOnly ? 1 : 0;
    main.GamesFontShowFontName = dialog.ShowFontName ? 1 : 0;
    if (confirmed) {
        State.Display.Fonts = dialog.Edit.fonts;
        // Set together with the fonts: ApplyGameFonts below must find the mode matching, or it
        // would load the file's fonts over the ones just chosen.
        State.Display.FontsNight = night;
        GamesListFontSet fonts = State.Display.Fonts;
        const QString file = GetCustomFontIniFile(night);
        // If the save fails, the loaded set stays different, so ApplyGameFonts tries to write
        // these fonts again when the mode is next left.
        if (SaveCustomFonts(fonts, file))
            State.DisplayLoaded.Fonts = State.Display.Fonts;
        else if (!IsReadOnlyFileW(file))
            ReportWriteFailure(file);
        if (night) {
            Theme.night.NightModeGamesBackgroundColor = dialog.BackgroundColor();
            Theme.night.NightModeGamesBackgroundImageEnable = dialog.BackgroundImageEnabled();
            Theme.night.NightModeGamesBackgroundImage = dialog.BackgroundImage();
            Theme.night.NightModeGamesTileBackground = dialog.TileBackground();
        } else {
            Theme.light.GamesBackgroundColor = dialog.BackgroundColor();
            Theme.light.GamesBackgroundImageEnable = dialog.BackgroundImageEnabled();
            Theme.light.GamesBackgroundImage = dialog.BackgroundImage();
            Theme.light.GamesTileBackground = dialog.TileBackground();
        }
        ApplyGameFonts();
        SetListCellSizes();
        ApplyMainWindowColors(ComposeMainWindowColors(Theme, night), false);
    }
    FocusGamesList();
}

void TFormMain::LayoutWindows4K()
{
    // Nothing is rearranged while starting: SetupPreferencesCommands lays out the filter forms and
    // panels, and the two editors are laid out when first made.
    if (StartupInProgress)
        return;
    // The preferences and the Night Mode editor keep the large arrangement until the next start.
    LayoutPreferencesForm4K(FormPreferences);
    LayoutNightModeForm4K(FormNightMode);
    if (GameFiltersUi) {
        TMainFilters &filters = *GameFiltersUi;
        // The form is replaced only if its arrangement disagrees with the mode: with
        // LargeArrangement true and UltraHD4KMode 0, true differs from false and a new one is
        // made.
        if (filters.FormArcadeFiltersExtra && filters.FormArcadeFiltersExtra->LargeArrangement != (UltraHD4KMode != 0)) {
            // Made anew in the mode's arrangement, with the applied values it holds.
            TFormArcadeFiltersExtra *old = filters.FormArcadeFiltersExtra;
            auto *fresh = new TFormArcadeFiltersExtra(this);
            // The held values go in before the two calls that fill the controls, so the new form
            // opens showing the filter already applied.
            fresh->Applied = old->Applied;
            fresh->ControlTypeKey = old->ControlTypeKey;
            fresh->ControlTypeList = old->ControlTypeList;
            fresh->SetControlTypeItems();
            fresh->LoadControls();
            filters.FormArcadeFiltersExtra = fresh;
            // The shared pointer already leads to the new form. deleteLater waits for the event
            // loop, so the old one is not destroyed under a handler that may still be running.
            old->deleteLater();
        }
        LayoutExtraFiltersForm4K(filters.FormArcadeFiltersExtra);
        LayoutDriverStatusFilterForm4K(filters.FormArcadeFiltersDriverStatus);
        if (Icons)
            Icons->LoadDriverStatusIcons();   // the pictures at the mode's size
        // Run after the replacement, so that a form made just now gets the theme as well.
        ApplyThemeToFilterForms(false);
    }
    LayoutMainFormPanels4K(this);
    // The window takes the default size of the new mode (not when maximised).
    MenuRestoreMainScreenDefaultScreenSizePositionClick();
    // The status bars' pictures are drawn again at the size of their boxes.
    UpdateGamesStatusBar(true);
    UpdateMachinesStatusBar(true);
    // The status window takes the sizes of the mode.
    if (FormStatus)
        FormStatus->ApplyScreenMode();
    // The list keeps the user's fonts and row sizes, as a start in the mode shows them.
    ApplyGameFonts();
    // Changing the screen mode does not switch between light and night, so the call above normally
    // finds FontsNight matching and reloads nothing; the cells are then sized with the fonts in
    // place.
    SetListCellSizes();
}
