#pragma once

#include "catalogue/LastPlayedGames.h"

#include <QDialog>
#include <QSize>

#include <functional>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;

// "Last Played Games [Top 25]": the systems that have played games at the top, and the newest
// played games of the selected system below; a game can be selected in the main games list.
class TFormLastPlayedGames : public QDialog {
    Q_OBJECT
public:
    struct Hooks {
        const std::vector<TEasyGameInfo> *Items = nullptr;   // the main games list
        const TEasyGameInfo *FocusedGame = nullptr;          // its system is selected first
        // Selects, focuses and centres the game in the main list; false when it is not there.
        std::function<bool(const TPlayedGameInfo &)> SelectGame;
        bool HideSecondsLastPlayed = false;
        QSize Screen;   // the screen the window fits; empty: the primary screen
    };
    TFormLastPlayedGames(std::vector<TPlayedGameInfo> played, Hooks hooks, QWidget *parent = nullptr);

    QListWidget *SystemsListView = nullptr;
    QLabel *LabelSystemTitle = nullptr;
    QLabel *LabelSystemType = nullptr;
    QTreeWidget *LastPlayedList = nullptr;
    QPushButton *ButtonSelectGame = nullptr;
    QPushButton *ButtonSelectGameAndExit = nullptr;
    QPushButton *ButtonClose = nullptr;

    // Shows the played games of the selected system.
    void SystemsItemSelectionChanged();
    void ButtonSelectGameClick(int tag);   // 0 "Select Game", 1 "Select Game and Exit"
    const std::vector<TPlayedGameInfo> &PlayedGames() const { return played_; }
    int CurrentSystem() const { return currentSystem_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The window's theme is laid on as it shows: the large fonts are put back over it.
    void showEvent(QShowEvent *event) override;

private:
    void FitLastPlayedWindowToScreen(QSize screen);
    // The large-screen arrangement: fonts, row and header heights, window width and columns;
    // the window's sides narrow to let a row of systems `systemsWidth` wide fit.
    void ApplyLastPlayed4KLayout(int systemsWidth);
    void ApplyLastPlayed4KFonts();
    std::vector<TPlayedGameInfo> played_;
    Hooks hooks_;
    int currentSystem_ = -1;
    bool currentArcade_ = true;
    bool ready_ = false;
};
