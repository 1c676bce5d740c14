#pragma once

#include "ui/nightmode/NightModePreviews.h"
#include "appearance/SettingsBinder.h"
#include "appearance/ThemeSettings.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class QWidget;
class TAdvOfficeCheckBoxEx;
class TBitBtnEx;
class TPanelEx;
class TComboBox2Ex;
class TGaugeBar2;

// What the main window does for the editor.
struct NightModeEditorHooks {
    std::function<void()> ColorsChanged;       // a night colour changed (the window shows it in Night Mode)
    std::function<void()> ProfileLoaded;       // another profile (or its file again) was loaded
    std::function<void()> OverlayFolderChanged;   // the tool bar icons take the other overlay folder
    std::function<void()> HeaderFontClicked;   // "Select Font" of the column header group
    std::function<void()> HeaderFontDefault;   // the header group's default buttons
    std::function<void(const QString &)> ReportError;
};

// The default buttons of the editor by object name: Tag 0 is the first set (blue), Tag 1 ("2")
// the boxes' built-in values. False for an unknown button.
bool ApplyNightModeDefaults(NightModeColors &n, const QString &button, int tag);
// "Default All": every group's default in a fixed order; the games-list splitter colours, the
// background picture, the overlay folder and the icon set keep their values.
void ApplyNightModeDefaultAll(NightModeColors &n);

// Whether the editor splits its groups over two pages: on a screen lower than 900 or narrower
// than 1280 pixels.
bool NightModeEditorUsesTwoPages(int screenWidth, int screenHeight);
// The groups of the one-page editor stand in five columns on a screen 1900 pixels wide or more
// (nothing to scroll on a full HD screen), else, and in the large-screen mode, in four.
int NightModeEditorColumns(int screenWidth, bool uhd4k);

// "Night Mode": edits the night colour set of the active profile with a live preview on the
// main window, and manages the named profiles. Every change is stored in the set at once;
// closing keeps it (the main window then saves the active profile).
class TFormNightMode : public QDialog {
    Q_OBJECT
public:
    // theme: the live colour sets and the active profile's name; useActiveColors: the main INI's
    // NightModeProfileUseColorsActiveProfile; folder: the profile folder (ends with "/").
    TFormNightMode(ThemeSettings &theme, int &useActiveColors, const QString &folder, bool twoPages,
                   QWidget *parent = nullptr);

    NightModeEditorHooks Hooks;

    // Profiles: the list ("Default" first) and its selection.
    void FillNightModeProfiles(bool clear, const QString &wanted);
    void NightModeProfilesSelect();
    void ButtonReloadClick();
    bool ButtonSaveClick();
    // Asks; only an explicit Yes deletes. The question can be replaced (tests).
    void ButtonDeleteClick();
    std::function<bool(const QString &file)> ConfirmDelete;
    void ButtonNewClick();
    // "Confirm" of the new-profile box: false when the name was refused or the copy failed.
    bool ButtonConfirmClick();
    void ButtonAbortClick();
    void ButtonDefaultAllClick();
    // The default buttons by object name with their Tag (0 plain, 1 "2").
    void DefaultButtonClick(const QString &name, int tag);

    // Puts the set into the controls.
    void ReadSettings();
    QStringList ProfileNames() const;
    QString ActiveProfileFile() const;

    TComboBox2Ex *NightModeProfiles = nullptr;
    QFrame *NightModeNewProfileBox = nullptr;
    QLineEdit *NightModeNewProfileProfileName = nullptr;
    QListWidget *NightModeNewProfileProfilesList = nullptr;
    TAdvOfficeCheckBoxEx *NightModeNewProfileUseColorsActiveProfile = nullptr;
    QWidget *PanelBottom = nullptr;
    QComboBox *ToolBarOverlayIconsFolder = nullptr;
    QLineEdit *NightModeGamesBackgroundImage = nullptr;
    QLabel *NightModeGameDocsFont_Setting = nullptr;
    QLabel *NightModeGamesListHeaderFont = nullptr;
    TGaugeBar2 *NightModeHintBox_Opacity = nullptr;
    TGaugeBar2 *NightModeHintBox_Position = nullptr;
    QLabel *OpacityLabel = nullptr;
    QLabel *PositionLabel = nullptr;

    // The preview panels and their samples: they show the edited colours at once.
    TNightModePreviewPanel *PreviewGamesSelectionBar = nullptr;
    TNightModePreviewPanel *PreviewPanelsColors = nullptr;
    TNightModePreviewPanel *PreviewImageHintBox = nullptr;
    TNightModePreviewPanel *PreviewSearchGamesPanel = nullptr;
    TNightModeGamesListView *NightModeGamesListView = nullptr;
    NightModePanelSample PanelSample;
    NightModeSearchPanelSample SearchPanelSample;
    TNightModeHintBoxSample *HintBoxSample = nullptr;
    // The buttons sample: "Click me!" steps the panel behind the samples through its looks.
    TPanelEx *NightModeButtonColorsSamplePanel = nullptr;
    TBitBtnEx *NightModeButtonColorsSampleButton1 = nullptr;
    int ButtonSampleTag = 0;   // the look shown, 1..6
    void ClickMeClick();
    void UpdatePreviews();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *BuildColumn1();
    QWidget *BuildColumn2();
    QWidget *BuildColumn3();
    QWidget *BuildColumn4();
    void BuildColumn5(class QVBoxLayout *column);   // the image groups
    // Wraps the longest captions of the colour rows, a step at a time, until the groups are no
    // wider than `width`.
    void WrapCaptionsToWidth(int width);
    QWidget *BuildProfileBar();
    QWidget *BuildNewProfileBox();
    void BuildPreviews();
    void AddPreviewButton(class QGridLayout *grid, QWidget *group, TNightModePreviewPanel *preview);
    void Changed(QWidget *control);
    void FillOverlayIconFolders();
    void FillNewProfileList();
    void UpdateLabels();
    void AddDefaultButtons(class QGridLayout *grid, const char *name, bool two);
    void Report(const QString &text);

    ThemeSettings &theme_;
    NightModeColors &n_;
    int &useActiveColors_;
    QString folder_;
    SettingsBinder binder_;
    QStackedWidget *pages_ = nullptr;
    bool filling_ = false;   // the profile list is being filled: its selection does nothing
    QString overlayFolder_;   // the overlay folder the tool bar icons were last loaded from
};
