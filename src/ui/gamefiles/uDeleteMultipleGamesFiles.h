#pragma once

#include "appearance/ThemeHelpers.h"
#include "gamefiles/GameFilesEngine.h"
#include "gamefiles/SeveralGamesFiles.h"
#include "ui/gamefiles/uCopyMoveGameFiles.h"

#include <QDialog>
#include <QPixmap>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QWidget;
struct ThemeSettings;

// How the tiles of the several-games tool are laid out on a screen: columns, tile width in pixels,
// the detail line's width in characters and the rows shown before the list scrolls.
struct SeveralGamesTileLayout {
    int Columns = 2;
    int TileWidth = 0;
    int DetailWidth = 0;
    int VisibleRows = 0;
    bool operator==(const SeveralGamesTileLayout &) const = default;
};
// deleting: a Delete of files (a Copy, a Move and the games-list-only mode show one row fewer);
// uhd4k: the large-screen mode.
SeveralGamesTileLayout SeveralGamesLayout(int screenWidth, int screenHeight, int games, bool deleting, bool uhd4k);
// The tile height in pixels of the mode.
int SeveralGamesTileHeight(bool uhd4k);
// The sides of a tile's status picture (a standard icon size, so that the icon exists) and of its
// emulator and file-kind pictures.
struct SeveralGamesTileIcons {
    int Status;
    int Small;
};
SeveralGamesTileIcons SeveralGamesTileIconSides(bool uhd4k);

// The several-games file tool: every selected game with files as a tile (the kinds of files
// found shown at its foot), games dropped from the run on request, the file types chosen, each
// game's files viewable, then (after the checks and an explicit Yes) the run of the progress
// window over the chosen files of every game. It can also take console games out of their
// games-list files, with their files or alone.
class TFormDeleteMultipleGamesFiles : public QDialog {
    Q_OBJECT
public:
    TFormDeleteMultipleGamesFiles(SeveralGamesMode mode, const QString &caption, std::vector<SeveralGamesEntry> entries,
                                  const GameFileToolOptions &options, QWidget *parent = nullptr);

    GameFileToolOptions Options() const;
    const std::vector<SeveralGamesEntry> &Entries() const { return entries_; }
    SeveralGamesChoice Choice() const;
    // Something on disk or in a games-list file changed: the opener reloads what it shows.
    bool ListsChanged() const { return listsChanged_; }
    bool AuditRan() const { return auditRan_; }

    // The action button: checks, asks, runs; false when a check refused it or the user did not
    // confirm.
    bool ProcessGames();
    // Drops the selected tiles; closes the window (cancelled) when none is left.
    void RemoveSelectedGames();
    // Selects the parent of the one selected clone.
    void SelectParentGame();
    // The file view of every game (all) or of the selected ones.
    void ViewFiles(bool all);

    // The user's colour sets (the selection bar's colours); the built-in ones without it.
    const ThemeSettings *Theme = nullptr;
    // Status icon of a game by the standard icon layout index (null: none drawn).
    std::function<QPixmap(int index, int size)> StandardIcon;
    // Free bytes for the user at a folder's file system (replaceable in tests).
    std::function<std::optional<qint64>(const QString &)> FreeSpace;
    // A Yes/No question (box caption, title, text, whether Yes has the focus): true only on Yes
    // (replaceable in tests).
    std::function<bool(const QString &, const QString &, const QString &, bool)> AskYes;
    // Audits again what a delete changed.
    std::function<void(const SeveralGamesChanges &)> Reaudit;
    // The games-list file of a console system.
    std::function<QString(int consoleSystem)> ConsoleListFile;
    // Runs the progress window over the jobs and gives back which were done (replaceable in tests).
    std::function<std::vector<bool>(GameFilesOperation, std::vector<GameFilesJob>, bool addSystemFolder)> RunJobs;

    QListWidget *ListGames = nullptr;
    QGroupBox *GroupFileTypes = nullptr;
    QCheckBox *CheckRom = nullptr;
    QCheckBox *CheckChd = nullptr;
    QCheckBox *CheckCfg = nullptr;
    QCheckBox *CheckDeleteFromList = nullptr;
    QCheckBox *CheckDeleteFileFromDisk = nullptr;
    QCheckBox *CheckOverwrite = nullptr;
    QCheckBox *CheckAddSystemFolder = nullptr;
    QLineEdit *EditDestination = nullptr;
    QWidget *PanelDestination = nullptr;
    QPushButton *ButtonAction = nullptr;
    QPushButton *ButtonHelp = nullptr;
    QAction *ActionRemove = nullptr;
    QAction *ActionSelectParent = nullptr;
    QAction *ActionViewSelected = nullptr;
    QAction *ActionViewAll = nullptr;
    QMenu *PopupGames = nullptr;   // the list's pop-up menu, at the base font of the mode

    // The selection bar a selected tile draws for its game's availability (1: missing files).
    const SelectionBarColors &TileSelectionBar(int availability) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FillList();
    void UpdateCaption();
    void SelectionChanged();
    void ApplyColors();
    int CurrentAvailability() const;
    void UpdateSelectionColors(bool force);
    void ShowHelp();
    void ShowError(const QString &text);
    std::vector<int> SelectedEntries() const;
    bool RemoveFromGamesLists(const std::vector<int> &entries);
    void RunFiles();

    SeveralGamesMode mode_;
    QString hint_;
    std::vector<SeveralGamesEntry> entries_;
    bool hasArcade_ = false;
    bool hasConsole_ = false;
    bool listsChanged_ = false;
    bool auditRan_ = false;
    bool shownOnce_ = false;
    SeveralGamesTileLayout layout_;
    SelectionBarColors tileBars_[2];
};
