#pragma once

#include "gamefiles/SeveralGamesFiles.h"

#include <QDialog>
#include <QPixmap>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

// A read-only view of the files the several-games tool found, game by game; files the chosen
// file types leave out are shown in grey and can be hidden.
class TFormDeleteMultipleGamesViewFiles : public QDialog {
    Q_OBJECT
public:
    // games: indexes into entries, in the order to show.
    TFormDeleteMultipleGamesViewFiles(const std::vector<SeveralGamesEntry> &entries, const std::vector<int> &games,
                                      GameFilesOperation operation, const SeveralGamesChoice &choice,
                                      const std::function<QPixmap(int index, int size)> &standardIcon = {},
                                      QWidget *parent = nullptr);

    // "Show Only Files to Delete" / "Show All Files".
    void ToggleGhostedFiles();
    // The games (groups) and files (rows) shown now.
    int VisibleGames() const;
    int VisibleFiles() const;

    QTreeWidget *TreeFiles = nullptr;
    QLabel *LabelGames = nullptr;
    QPushButton *ButtonToggle = nullptr;
    QPushButton *ButtonClose = nullptr;

private:
    void UpdateGamesLabel();

    bool onlyChosen_ = false;
};

// The texts of one listed file as the file lists show them: the type caption, the path (with
// its "[tag] " and shortened to pathWidth characters, blank-padded) and the size and date line
// (with a CHD's header version).
struct GameFileRowTexts {
    QString Caption;
    QString Path;
    QString Detail;
};
GameFileRowTexts MakeGameFileRowTexts(const TEasyGameInfo &game, const GameFileRow &row, int pathWidth, int chdVersion);
// The path as it stands when it fits in width characters, else shortened to exactly width.
QString FitPath(const QString &path, int width);
