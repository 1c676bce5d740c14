#pragma once

#include "gamefiles/GameFiles.h"
#include "gamefiles/GameFilesEngine.h"

#include <QDialog>
#include <QPixmap>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TPanelEx;
struct TEasyGameInfo;

// What the top bar shows besides the game's title; the opener knows these.
struct GameFilesToolHeader {
    QPixmap StatusIcon;          // the game's status icon
    QPixmap EmulatorIcon;
    QString NameLine;            // "name: ..." as the status bar shows it (arcade games)
    QString EmulatorVersion;     // empty when none is known
    QString SoftwareListTitle;   // software-list games
};

// The most rows the one-game tool's list shrinks to exactly (more keep the designed height and
// scroll): 9 on the 2160-line screen of the large-screen mode, 7 from 801 lines, 3 on a 480-line
// screen, else 5.
int OneGameToolFittedRows(int screenHeight, bool uhd4k);
// How many rows taller (or, below zero, shorter) the list and the window are when the list holds
// more rows than that: two taller from 801 lines (not the large-screen mode's 2160), two shorter
// on a 480-line screen with more than four rows.
int OneGameToolScrolledExtraRows(int screenHeight, bool uhd4k, int rows);

// The one-game file tool: the game's files as checkable rows, then (after the checks and an
// explicit Yes) the run of the progress window over the checked ones. A console game has one
// file, checked by "Delete Game File From Disk".
class TFormDeleteGameFiles : public QDialog {
    Q_OBJECT
public:
    TFormDeleteGameFiles(GameFilesOperation operation, const QString &caption, const TEasyGameInfo &game,
                         std::vector<GameFileRow> rows, const GameFileToolOptions &options, QWidget *parent = nullptr);

    void SetHeader(const GameFilesToolHeader &header);
    GameFileToolOptions Options() const;
    // 1 when a file left the ROM folders (deleted or moved): the game is audited again.
    int ChangeFlag() const { return changed_; }
    // The other sets whose files went with this game's (their games are audited again too).
    const QStringList &SharedSetsGone() const { return sharedSetsGone_; }

    // Checks and, once confirmed, runs the checked files; false when a check refused it or the
    // user did not confirm.
    bool ProcessCheckedFiles();
    // The message of a refused check, empty when the files may be processed.
    QString ValidationMessage() const;
    // "Help": what the window does, for the operation at hand.
    void ShowHelp();

    // Characters of the path column: 91 (71 on narrow screens), 2 less while the list scrolls.
    int PathWidth() const;
    const GameFileRow &Row(int index) const { return rows_[size_t(index)]; }
    const TEasyGameInfo &Game() const { return game_; }

    // Free bytes for the user at a folder's file system (replaceable in tests).
    std::function<std::optional<qint64>(const QString &)> FreeSpace;
    // The confirmation (replaceable in tests): true only on Yes.
    std::function<bool()> Confirm;
    // The second question, for checked files that other games need (their descriptions): true
    // only on Yes (replaceable in tests).
    std::function<bool(const QStringList &files)> ConfirmShared;
    // What a delete or move does to the checked sets that are links to folders, said before the
    // run; empty when none is checked.
    QString CheckedLinksNote() const;

    TPanelEx *PanelTop = nullptr;
    QLabel *ImageStatusIcon = nullptr;
    QLabel *ImageEmulatorIcon = nullptr;
    QLabel *LabelGameTitle = nullptr;
    QLabel *LabelStatus = nullptr;
    QLabel *LabelDetails = nullptr;
    QListWidget *ListFiles = nullptr;
    QGroupBox *GroupFileTypes = nullptr;
    QCheckBox *CheckRom = nullptr;
    QCheckBox *CheckChd = nullptr;
    QCheckBox *CheckCfg = nullptr;
    QCheckBox *CheckDeleteFromGamesList = nullptr;
    QCheckBox *CheckDeleteFileFromDisk = nullptr;
    QCheckBox *CheckOverwrite = nullptr;
    QCheckBox *CheckAddSystemFolder = nullptr;
    QLineEdit *EditDestination = nullptr;
    QLabel *LabelTotal = nullptr;
    QLabel *LabelChecked = nullptr;
    QPushButton *ButtonHelp = nullptr;
    QPushButton *ButtonAction = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FitListToRows();
    void CheckClass(int fileClass, bool checked);
    void UpdateCheckedCount();
    void ApplyColors();

    GameFilesOperation operation_;
    const TEasyGameInfo &game_;
    std::vector<GameFileRow> rows_;
    int changed_ = 0;
    QStringList sharedSetsGone_;
};
