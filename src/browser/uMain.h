#pragma once

#include <QMainWindow>

// The main window. For now the frame: its title and the end of the start-up.
class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(QWidget *parent = nullptr);

    // True from creation until the window is first activated: jobs leave the status window's
    // timer running meanwhile.
    bool StartupInProgress = true;

    // Shows the window; its first activation closes the status window.
    void ShowMainWindow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FirstActivation();
};
