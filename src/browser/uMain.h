#pragma once

#include "app/ProcessRunner.h"

#include <QMainWindow>

#include <memory>

class GamesDetailsView;
class GamesListModel;
struct GamesListData;

// The main window. For now the frame: its title, the end of the start-up, the games list, and the
// process runner with the window's part in a game run (minimised while the game runs, then restored).
class TFormMain : public QMainWindow, public ProcessWindowHooks {
    Q_OBJECT
public:
    explicit TFormMain(QWidget *parent = nullptr);

    // True from creation until the window is first activated: jobs leave the status window's
    // timer running meanwhile.
    bool StartupInProgress = true;

    // Every external program runs through this runner; its RunningGame flag marks a game run.
    ProcessRunner Runner;

    // Shows the window; its first activation closes the status window.
    void ShowMainWindow();

    void MinimizeWindow() override;
    void RestoreWindow() override;
    void BringToFrontAndFocus() override;

    // Reads every games list in the program folder into the games list; problems found in the
    // list files are told in one message box.
    void LoadGamesList();

    // The loaded games and their view.
    std::shared_ptr<GamesListData> Games;
    GamesListModel *GamesModel = nullptr;
    GamesDetailsView *GamesListView = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FirstActivation();
};
