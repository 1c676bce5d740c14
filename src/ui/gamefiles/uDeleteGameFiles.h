#pragma once

#include "gamefiles/GameFiles.h"
#include "gamefiles/GameFilesEngine.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
struct TEasyGameInfo;

// The one-game file tool: the game's files as checkable rows, then (after the checks and an
// explicit Yes) the run of the progress window over the checked ones.
class TFormDeleteGameFiles : public QDialog {
    Q_OBJECT
public:
    TFormDeleteGameFiles(GameFilesOperation operation, const QString &caption, const TEasyGameInfo &game,
                         std::vector<GameFileRow> rows, const GameFileToolOptions &options, QWidget *parent = nullptr);

    GameFileToolOptions Options() const;
    int ChangeFlag() const { return changed_; }

    // Checks and, once confirmed, runs the checked files; false when a check refused it or the
    // user did not confirm.
    bool ProcessCheckedFiles();
    // The message of a refused check, empty when the files may be processed.
    QString ValidationMessage() const;

    // Free bytes for the user at a folder's file system (replaceable in tests).
    std::function<std::optional<qint64>(const QString &)> FreeSpace;
    // The confirmation (replaceable in tests): true only on Yes.
    std::function<bool()> Confirm;

    QListWidget *ListFiles = nullptr;
    QCheckBox *CheckRom = nullptr;
    QCheckBox *CheckChd = nullptr;
    QCheckBox *CheckCfg = nullptr;
    QCheckBox *CheckOverwrite = nullptr;
    QCheckBox *CheckAddSystemFolder = nullptr;
    QLineEdit *EditDestination = nullptr;
    QLabel *LabelTotal = nullptr;
    QLabel *LabelChecked = nullptr;
    QPushButton *ButtonAction = nullptr;

private:
    void CheckClass(int fileClass, bool checked);
    void UpdateCheckedCount();

    GameFilesOperation operation_;
    const TEasyGameInfo &game_;
    std::vector<GameFileRow> rows_;
    int changed_ = 0;
};
