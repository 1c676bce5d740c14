#pragma once

#include "core/ExtrasSettings.h"
#include "core/MainIniSettings.h"
#include "appearance/SettingsBinder.h"
#include "appearance/ThemeSettings.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QListWidget;
class QStackedWidget;
class TAdvOfficeCheckBoxEx;
class TAdvOfficeRadioButtonEx;
class TBitBtnEx;
class TColorBoxEx;
class TGaugeBar2;
class QLabel;

// The settings the preferences window shows and edits in place.
struct PreferencesSettings {
    MainIniSettings &Main;
    LightModeColors &Light;
    QString &IconsFolder;             // the arcade icon set's folder
    GameDocumentsSettings &GameDocs;
    QString &ManualsFolder;           // "Directory for Game Manual PDF Files"
};

// What the main window does while the window is open.
struct PreferencesHooks {
    std::function<void()> LightColorsChanged;         // a light-mode colour changed (light mode only)
    std::function<void()> BackgroundImageChanged;     // enable, path or tiling of the list picture
    std::function<void()> NaturalSortingChanged;
    std::function<void()> MultilineCaptionsChanged;
    std::function<void()> DeleteSelectedGamesChanged;
    std::function<void()> DocsDisplayModeChanged;
    std::function<void()> GameDocsFontClicked;        // the font dialog for the documents font
    std::function<bool()> StartupInProgress;
};

// The first game database's templates, put into an emptied link edit on closing.
QString DefaultGameInfoLink(int database);
QString DefaultSoftwareListInfoLink(int database);
// Closing: empty link edits get the first database's templates, a blank icon set folder becomes
// "icons".
void CorrectPreferencesOnClose(MainIniSettings &main, QString &iconsFolder);
// The game document kinds in the reset order: 1 to 6, all shown.
QList<GameDocumentEntry> ResetGameDocs();

// "Preferences": the general preferences (page 1) and the light-mode colours (page 2). It has no
// OK or Cancel button; every change is stored in the settings at once, and closing keeps them.
class TFormPreferences : public QDialog {
    Q_OBJECT
public:
    TFormPreferences(PreferencesSettings settings, QWidget *parent = nullptr);

    PreferencesHooks Hooks;
    int Tag = 0;   // 2: show the window at the icon set folder

    // Shows page 1 or 2 (the page buttons' Tags); nothing when it is shown already.
    void ButtonPage1Click(int tag);
    // Puts every setting into its control (the show handler does this).
    void ReadSettings();
    // The game document list into the settings (it is not one control of the binder).
    void StoreGameDocs();
    void GameDocsButtonResetClick();
    void GameDocsButtonUpClick(int direction);   // 1 up, 0 down

    QLineEdit *Vexa_IconsFolder = nullptr;
    QLineEdit *MAMEGameManualsPDFFolder = nullptr;
    QLineEdit *InternetGameInfoLink = nullptr;
    QLineEdit *InternetMAMESoftwareListGameInfoLink = nullptr;
    QLineEdit *GamesBackgroundImage = nullptr;
    QListWidget *GameDocs = nullptr;
    QLabel *GameDocsFont_Setting = nullptr;
    QLabel *HintBox_OpacityLabel = nullptr;
    QLabel *HintBox_PositionLabel = nullptr;
    TGaugeBar2 *HintBox_Opacity = nullptr;
    TGaugeBar2 *HintBox_Position = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;   // Escape

private:
    void BuildPage1(QWidget *page);
    void BuildPage2(QWidget *page);
    void Changed(QWidget *control);
    void FormCloseQuery();
    void UpdateHintBoxLabels();
    void FillGameDocs();
    void UpdateGameDocsFontLabel();
    TColorBoxEx *GameDocumentsBackgroundColorBox() const;
    PreferencesSettings s_;
    SettingsBinder binder_;
    QStackedWidget *pages_ = nullptr;
    TBitBtnEx *buttonPage1_ = nullptr;
    TBitBtnEx *buttonPage2_ = nullptr;
    TAdvOfficeRadioButtonEx *docsSinglePanel_ = nullptr;
    TAdvOfficeRadioButtonEx *docsTabs_ = nullptr;
    bool closing_ = false;
};

// The hint-box position names 1..8 ("Top/Left" ...); empty outside.
QString HintBoxPositionName(int position);
// The 17 splitter styles of the style selectors, in list order.
QStringList SplitterStyleNames();
