#pragma once

#include "gamefiles/GameFilesEngine.h"

#include <QDialog>
#include <QPixmap>

#include <vector>

struct TEasyGameInfo;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// One file the run acts on and where it goes.
struct GameFilesJob {
    QString Path;
    qint64 Size = 0;
    QString TypeCaption;
    GameFileTarget Target;
    bool CountsAsChange = false;   // a deletion (or a move) of it changes the game's audit result
    QString SharedWith;            // the other set whose file it is, when other games need it
    QString GameHeader;            // the game's title and names, shown while its files are processed
    QPixmap SystemIcon;            // the game's system (its emulator's or its console's) beside them
    QString TypeIcon;              // the file's type icon (GameFileTypeIconFile)
};

// The progress window's header of a game: its title over "name: " and its set or file name
// (with the clone, merged and software-list marks of an arcade game), and its system's picture.
QString GameFilesRunHeader(const TEasyGameInfo &game);
QPixmap GameFilesRunSystemIcon(const TEasyGameInfo &game);

// The progress window of a delete, copy or move: runs the files one by one once shown, keeps
// the window responsive between files, logs every failure with its file and asks before a
// cancel takes effect.
class TFormCopyMoveGameFiles : public QDialog {
    Q_OBJECT
public:
    TFormCopyMoveGameFiles(GameFilesOperation operation, const QString &caption, std::vector<GameFilesJob> jobs,
                           const QString &destination, bool overwrite, bool addSystemFolder, QWidget *parent = nullptr);

    // Runs every file (the window calls it on its first showing).
    void Run();
    // 1 when a file whose deletion changes the audit result was deleted or moved away.
    int ChangeFlag() const { return changed_; }
    int Errors() const { return log_.Errors(); }
    bool Finished() const { return finished_; }
    // Per job, whether it was carried out.
    const std::vector<bool> &Done() const { return done_; }

    QLabel *ImageSystemIcon = nullptr;
    QLabel *LabelGame = nullptr;
    QLabel *ImageFileType = nullptr;
    QLabel *LabelTitle = nullptr;
    QLabel *LabelRemaining = nullptr;
    QLabel *LabelFile = nullptr;
    QLabel *LabelResult = nullptr;
    QProgressBar *Progress = nullptr;
    QPushButton *ButtonCancel = nullptr;
    QPlainTextEdit *MemoLog = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void UpdateRemaining(int processed, qint64 remainingBytes);
    bool AskCancel();

    GameFilesOperation operation_;
    std::vector<GameFilesJob> jobs_;
    QString destination_;
    bool overwrite_;
    bool addSystemFolder_;
    GameFilesRunLog log_;
    bool started_ = false;
    bool running_ = false;
    bool finished_ = false;
    bool cancelRequested_ = false;
    int changed_ = 0;
    std::vector<bool> done_;
};
