// The main window's part in the preferences window, the Night Mode editor, the games-list font
// settings and the large-screen layouts.
#include "browser/uMain.h"

#include "app/DataPaths.h"
#include "app/FileServices.h"
#include "app/Globals.h"
#include "app/IniFile.h"
#include "app/uMessageBox.h"
#include "app/uPreferences.h"
#include "platform/PlatformServices.h"
#include "appearance/ControlTheme.h"
#include "appearance/FontDialogs.h"
#include "appearance/uNightMode.h"
#include "appearance/LayoutHelpers.h"
#include "browser/GamesListModel.h"
#include "browser/uMainImages.h"
#include "browser/uMainTheme.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>

namespace {

// Only tells the user: the save steps in MenuPreferencesClick carry on after it, so one failed
// file does not keep the others from being written.
void ReportWriteFailure(const QString &text)
{
    PrepareMessageBox(false);
    ShowMessageBox(QStringLiteral("Zorvane"), QStringLiteral("Preferences"), -1, MessageIconError, 0, 2, text);
}

}   // namespace

// Builds both dialogs once, owned by this window, then fills their hooks and connects the menu
// items last, because the click handlers use FormPreferences and FormNightMode without a null
// check. A second call would connect each item again, and one click would then run its handler
// twice.
void TFormMain::SetupPreferencesCommands()
{
    // Read before the dialog is built, which takes it as a starting value. "manuals" stands in
    // when the key is absent.
    ManualsFolderSetting = IniFile(GetArcadeImageFoldersIniFile())
                               .ReadString(QStringLiteral("MAME"), QStringLiteral("manuals_directory"), QStringLiteral("manuals"));
    FormPreferences = new TFormPreferences({State.Settings.Main, Theme.light, State.Display.ImageFolders.IconsFolder,
                                            State.GameDocs, ManualsFolderSetting},
                                           this);
    PreferencesHooks &hooks = FormPreferences->Hooks;
    // In Night Mode a change to the light colors leaves the window alone. They stay in Theme.light
    // until the window is next composed for light mode.
    auto applyLight = [this] {
        if (!NightModeEnabled)
            ApplyMainWindowColors(ComposeMainWindowColors(Theme, false), false);
    };
    hooks.LightColorsChanged = applyLight;
    hooks.BackgroundImageChanged = applyLight;
    hooks.NaturalSortingChanged = [this] {
        if (!StartupInProgress)
            SortGamesList();
    };
    hooks.MultilineCaptionsChanged = [this] { SetListCellSizes(); };
    hooks.DeleteSelectedGamesChanged = [this] { UpdateGamesListPopup(); };
    // The font dialog comes first in the condition, so the font can be chosen in Night Mode too;
    // only the recoloring is skipped then.
    hooks.GameDocsFontClicked = [this] {
        if (ChooseThemeFont(FormPreferences, 6, Theme.light.GameDocsFont_Setting) && !NightModeEnabled)
            ApplyMainWindowColors(ComposeMainWindowColors(Theme, false), false);
    };
    // A function rather than a value, so the dialog gets the state at the moment it asks, not the
    // one at setup.
    hooks.StartupInProgress = [this] { return StartupInProgress; };
    // The Night Mode editor: its changes show on the window at once in Night Mode.
    const QSize screen = PrimaryScreenSize();
    FormNightMode = new TFormNightMode(Theme, State.Settings.Main.NightModeProfileUseColorsActiveProfile,
                                       GetNightModeFolder(),
                                       NightModeEditorUsesTwoPages(screen.width(), screen.height()), this);
    NightModeEditorHooks &night = FormNightMode->Hooks;
    night.ColorsChanged = [this] {
        if (NightModeEnabled)
            ApplyMainWindowColors(ComposeMainWindowColors(Theme, true), false);
    };
    // The profile name goes into the settings in both modes, while the window is redone only if
    // Night Mode is on.
    night.ProfileLoaded = [this] {
        State.Settings.Main.NightModeProfile = Theme.NightModeProfile;
        if (NightModeEnabled)
            ApplyNightMode(true);
    };
    night.HeaderFontClicked = [this] { CustomizeColumnsHeaderFont(true); };
    night.HeaderFontDefault = [this] { SetDefaultHeaderFont(true); };
    night.ReportError = [](const QString &text) {
        PrepareMessageBox(false);
        ShowMessageBox(QStringLiteral("Zorvane"), QStringLiteral("Night Mode"), -1, MessageIconError, 0, 2, text);
    };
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
}

// Takes a snapshot, runs the dialog, saves, then redoes only the window work that the changed
// options call for.
void TFormMain::MenuPreferencesClick(int tag)
{
    MainIniSettings &main = State.Settings.Main;
    // A copy, while main refers to the live settings; with a reference here every comparison below
    // would find no change.
    const MainIniSettings before = main;
    const int docsMode = State.GameDocs.DisplayMode;
    const QString manuals = ManualsFolderSetting;

    FormPreferences->Tag = tag;
    ApplyNightModeToForm(FormPreferences, &Theme.night);
    // Blocks until the dialog closes. Its result is not looked at, so the saving below happens
    // however it was closed.
    FormPreferences->exec();

    // The manuals folder is kept with MAME's image folders.
    if (ManualsFolderSetting != manuals) {
        IniFile ini(GetArcadeImageFoldersIniFile());
        ini.WriteString(QStringLiteral("MAME"), QStringLiteral("manuals_directory"), ManualsFolderSetting);
        // A read-only file is passed over without a message, and the new folder then holds only in
        // ManualsFolderSetting.
        if (!IsReadOnlyFileW(ini.FileName()) && !ini.UpdateFile())
            ReportWriteFailure(QStringLiteral("Could not save \"%1\".").arg(ini.FileName()));
    }
    // Three preferences are written at once, the rest with the main INI at closing.
    const QString mainIni = GetMainIniFile();
    if (!IsReadOnlyFileW(mainIni)) {
        IniFile ini(mainIni);
        ini.WriteInteger(QStringLiteral("Preferences"), QStringLiteral("AllowOneInstance"), main.AllowOneInstance ? 1 : 0);
        ini.WriteInteger(QStringLiteral("Preferences"), QStringLiteral("DisableCloneIndent"), main.DisableCloneIndent ? 1 : 0);
        ini.WriteInteger(QStringLiteral("Images"), QStringLiteral("DisableThreadedLoading"),
                         main.DisableThreadedLoading ? 1 : 0);
        if (!ini.UpdateFile())
            ReportWriteFailure(QStringLiteral("Could not save \"%1\".").arg(mainIni));
    }
    // Saved in Night Mode as well, since the game docs font can change there.
    const ThemeSaveResult saved = SaveLightModeColors(Theme.light, GetLightModeIniFile());
    if (!saved.Ok())
        ReportWriteFailure(saved.errorText);
    // During startup the files are written, but the window and the list are left alone.
    if (StartupInProgress)
        return;
    if (!NightModeEnabled)
        ApplyMainWindowColors(ComposeMainWindowColors(Theme, false), true);
    // Options read while the list is loaded (version digits, played-time texts) need a reload.
    const bool reload = before.GameAddLeadingZeroVersionInfo != main.GameAddLeadingZeroVersionInfo
                        || before.HideSecondsLastPlayed != main.HideSecondsLastPlayed
                        || before.HideSecondsTotalPlaytime != main.HideSecondsTotalPlaytime;
    ApplyListPreferences();
    // Changing only DisableThreadedLoading refreshes the images and leaves reload false, so the
    // list is not loaded again; changing only HideSecondsLastPlayed does the reverse.
    if (before.DisableThreadedLoading != main.DisableThreadedLoading
        || before.FixRetroArchImageFileNames != main.FixRetroArchImageFileNames
        || docsMode != State.GameDocs.DisplayMode)
        RefreshGameImages(false);
    if (reload)
        RefreshGamesList(true);
    FocusGamesList();
}

void TFormMain::MenuCustomizeNightModeColorsClick()
{
    // The editor looks dark in both modes.
    FormNightMode->setPalette(ModePalette(true));
    // The flag is 1 only while the form is being colored and must be back before exec: the
    // editor's hooks test it, and in light mode a leftover 1 would turn the main window dark at
    // the first color change.
    const quint8 mode = NightModeEnabled;
    NightModeEnabled = 1;
    ApplyNightModeToForm(FormNightMode, &Theme.night);
    NightModeEnabled = mode;
    FormNightMode->exec();
    State.Settings.Main.NightModeProfile = Theme.NightModeProfile;
    // Called after the editor closes, whichever way that happened, so edits are not dropped by
    // closing the window.
    FormNightMode->ButtonSaveClick();
    if (NightModeEnabled)
        ApplyNightMode(true);
    FocusGamesList();
}

// Leads to the editor of the mode in use: the Night Mode editor, or the preferences window opened
// at page 2.
void TFormMain::MenuCustomizeGamesListAppearanceClick()
{
    if (NightModeEnabled) {
        MenuCustomizeNightModeColorsClick();
        return;
    }
    // The page is picked first because MenuPreferencesClick returns only after the dialog has
    // closed.
    FormPreferences->ButtonPage1Click(2);
    MenuPreferencesClick();
}
