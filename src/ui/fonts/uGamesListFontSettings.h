#pragma once

#include "appearance/ThemeHelpers.h"
#include "ui/fonts/GamesListFontEdit.h"

#include <QDialog>

#include <array>

class QLineEdit;
class QListWidget;
class TAdvOfficeCheckBoxEx;
class TColorBoxEx;

// What the dialog starts from: the main window's fonts, which lists exist, the background of the
// games list of the current mode and the two remembered menu checks.
struct FontSettingsStart {
    GamesListFontSet current;
    bool arcadeListExists = false;
    std::array<bool, 67> systemHasList{};   // 1..66
    quint32 backgroundColor = 0xFFFFFF;
    bool backgroundImageEnabled = false;
    QString backgroundImage;
    bool tileBackground = true;
    bool showAvailableOnly = false;
    bool showFontName = false;
    // The games list's selection bars; the platform's highlight without them.
    bool hasSelectionBars = false;
    SelectionBarColors selection;
    SelectionBarColors selectionMissing;
};

// "Games List Font Settings": the fonts per game state and per system, and the games list's
// background. "Confirm" accepts (the caller takes Edit.fonts and the background values);
// "Abort" or Escape rejects and nothing changes.
class TFormGamesListFontSettings : public QDialog {
    Q_OBJECT
public:
    TFormGamesListFontSettings(const FontSettingsStart &start, QWidget *parent = nullptr);

    GamesListFontEdit Edit;
    FontSettingsStart Start;
    bool ShowFontName = false;
    bool ShowAvailableOnly = false;
    quint32 BackgroundColor() const;
    bool BackgroundImageEnabled() const;
    QString BackgroundImage() const;
    bool TileBackground() const;

    QListWidget *GamesFont = nullptr;
    TColorBoxEx *GamesBackgroundColor = nullptr;
    TAdvOfficeCheckBoxEx *ShowImageAsBackground = nullptr;
    TAdvOfficeCheckBoxEx *Tile = nullptr;
    QLineEdit *GamesBackgroundImage = nullptr;

    // Refreshes every item's detail text (and visibility).
    void RefreshItems();
    void EditSelectedFont();
    std::vector<int> SelectedItems() const;
    void SetShowAvailableOnly(bool on);
    void ShowHelp();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void BuildList();
    void BuildPopup();
    void UpdateBackground();
};
