/*
 * Deletes, copies or moves a list of game files one after another, showing the progress and then a
 * log in a dialog. The constructor only builds the widgets; the first show event queues Run, which
 * handles the jobs in order on the GUI thread and passes each to the delete, copy or move
 * function. Error lines gather in log_ and reach the memo once the loop has ended. While Run is
 * active, the button and the ways to close the dialog only set cancelRequested_, which the loop
 * reads between two files, after it has let pending events through.
 */
#include "ui/gamefiles/uCopyMoveGameFiles.h"

#include "appearance/LargeScreenLayouts.h"
#include "catalogue/GamesListItems.h"
#include "gamefiles/GameFiles.h"
#include "media/icons/ProgramIcons.h"
#include "ui/gamefiles/uDeleteMultipleGamesFiles.h"
#include "core/Globals.h"
#include "core/LeftoverTemporaryFiles.h"
#include "core/SimpleThread.h"
#include "core/TextHelpers.h"
#include "core/UserMessages.h"
#include "ui/common/uMessageBox.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Move has no case of its own: it takes the default, so a newly added operation would also read
// "Moving" until it gets a case.
QString OperationWord(GameFilesOperation operation)
{
    switch (operation) {
    case GameFilesOperation::Delete: return QStringLiteral("Deleting");
    case GameFilesOperation::Copy: return QStringLiteral("Copying");
    default: return QStringLiteral("Moving");
    }
}

// The header's picture and the file's type picture: 32 pixels, 68 in the large-screen mode.
int RunPictureSide() { return SeveralGamesTileIconSides(UltraHD4KMode != 0).Status; }

// The fixed size keeps the text beside a shown picture from shifting when a job has no pixmap or a
// smaller one. The side is read once, when the label is made.
QLabel *PictureLabel(const char *name)
{
    auto *label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setFixedSize(RunPictureSide(), RunPictureSide());
    return label;
}

}   // namespace

// A game with a non-zero GameKind gets just its title and set name; the clone, merged and
// software-list notes are for kind 0. A kind 0 game titled "Foo" with set foo2, clone of foo,
// gives "Foo", then on a second line "name: foo2 [clone of foo]".
QString GameFilesRunHeader(const TEasyGameInfo &game)
{
    QString header = game.Title + QStringLiteral("\nname: ") + game.SetName;
    if (game.GameKind != 0)
        return header;
    if (!game.CloneOf.isEmpty())
        header += QStringLiteral(" [clone of ") + game.CloneOf + u']';
    if (game.Merged != 0)
        header += QStringLiteral(" [merged set]");
    if (!game.SoftwareList.isEmpty())
        header += QStringLiteral("[softlist: ") + game.SoftwareList + u']';
    return header;
}

QPixmap GameFilesRunSystemIcon(const TEasyGameInfo &game)
{
    return game.GameKind != 0 ? ConsoleSystemIcon(game.ConsoleSystem, RunPictureSide())
                              : ArcadeSystemIcon(game.ArcadeSystem, RunPictureSide());
}

// The jobs parameter is moved into jobs_, so the body must read jobs_; the parameter no longer
// holds the list.
TFormCopyMoveGameFiles::TFormCopyMoveGameFiles(GameFilesOperation operation, const QString &caption,
                                               std::vector<GameFilesJob> jobs, const QString &destination, bool overwrite,
                                               bool addSystemFolder, QWidget *parent)
    : QDialog(parent), operation_(operation), jobs_(std::move(jobs)), destination_(destination), overwrite_(overwrite),
      addSystemFolder_(addSystemFolder), log_(operation, caption, overwrite)
{
    setObjectName(QStringLiteral("FormCopyMoveGameFiles"));
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    // One flag per job, at the same index as in jobs_; Run writes by that index, so the two must
    // keep the same length.
    done_.assign(jobs_.size(), false);
    // The game whose files are processed, beside its system's picture.
    auto *gameRow = new QHBoxLayout;
    ImageSystemIcon = PictureLabel("ImageSystemIcon");
    ImageSystemIcon->hide();
    LabelGame = new QLabel;
    LabelGame->setObjectName(QStringLiteral("LabelGame"));
    LabelGame->setWordWrap(true);
    LabelGame->hide();
    gameRow->addWidget(ImageSystemIcon, 0, Qt::AlignTop);
    gameRow->addWidget(LabelGame, 1);
    layout->addLayout(gameRow);
    qint64 total = 0;
    for (const GameFilesJob &job : jobs_)
        total += job.Size;
    const QLocale locale;
    QString title = OperationWord(operation) + u' ' + locale.toString(qlonglong(jobs_.size())) + QStringLiteral(" files (")
                    + FormatByteSize(0, true, double(total)) + u')';
    if (operation != GameFilesOperation::Delete)
        title += QStringLiteral(" to ") + destination_;
    LabelTitle = new QLabel(title);
    LabelTitle->setObjectName(QStringLiteral("LabelTitle"));
    LabelTitle->setWordWrap(true);
    layout->addWidget(LabelTitle);
    // The file being processed, beside the picture of its type.
    auto *fileRow = new QHBoxLayout;
    ImageFileType = PictureLabel("ImageFileType");
    LabelFile = new QLabel;
    LabelFile->setObjectName(QStringLiteral("LabelFile"));
    LabelFile->setWordWrap(true);
    fileRow->addWidget(ImageFileType, 0, Qt::AlignTop);
    fileRow->addWidget(LabelFile, 1);
    layout->addLayout(fileRow);
    LabelRemaining = new QLabel;
    LabelRemaining->setObjectName(QStringLiteral("LabelRemaining"));
    layout->addWidget(LabelRemaining);
    Progress = new QProgressBar;
    Progress->setRange(0, 100);
    Progress->setValue(0);
    layout->addWidget(Progress);
    auto *row = new QHBoxLayout;
    // This text is only a placeholder: the label stays hidden until Run has replaced it with the
    // log's result text.
    LabelResult = new QLabel(QStringLiteral("Operation canceled by user! "));
    LabelResult->setObjectName(QStringLiteral("LabelResult"));
    LabelResult->hide();
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"));
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setToolTip(QStringLiteral("Abort the operation"));
    row->addWidget(LabelResult, 1);
    row->addWidget(ButtonCancel);
    layout->addLayout(row);
    MemoLog = new QPlainTextEdit;
    MemoLog->setObjectName(QStringLiteral("MemoLog"));
    MemoLog->setReadOnly(true);
    MemoLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoLog->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(MemoLog, 1);
    // One button has two roles. During the run it only leaves a request for the loop, because
    // closing here would end the dialog while Run is still using it; otherwise it closes with
    // accept().
    connect(ButtonCancel, &QPushButton::clicked, this, [this] {
        if (running_)
            cancelRequested_ = true;
        else
            accept();
    });
    UpdateRemaining(0, total);
    if (UltraHD4KMode) {
        ApplyLargeScreenMetrics(this, true);
        const LargeScreenMetrics m = LargeScreenMetricsFor(true);
        ButtonCancel->setFixedSize(m.dialogButtonWidth, m.dialogButtonHeight);
        Progress->setFixedHeight(m.checkRowHeight);
        resize(1360, 815);
    } else {
        resize(734, 393);
    }
}

// A dialog can be shown more than once, so started_ lets only the first show queue the run. The
// zero timer starts Run from the event loop rather than inside this handler, which Run would
// otherwise hold up until the last file.
void TFormCopyMoveGameFiles::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!started_) {
        started_ = true;
        QTimer::singleShot(0, this, [this] { Run(); });
    }
}

// Closing the window during the run is refused and turned into a cancel request, so the user is
// asked before anything stops.
void TFormCopyMoveGameFiles::closeEvent(QCloseEvent *event)
{
    if (running_) {
        cancelRequested_ = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape reaches a dialog through reject() without a close event, so the same guard is needed
// here.
void TFormCopyMoveGameFiles::reject()
{
    if (running_) {
        cancelRequested_ = true;
        return;
    }
    QDialog::reject();
}

// Takes the number of jobs already handled, not an index: with 5 jobs and processed 2 it shows 3
// files. At zero left the byte size is dropped.
void TFormCopyMoveGameFiles::UpdateRemaining(int processed, qint64 remainingBytes)
{
    const int left = int(jobs_.size()) - processed;
    LabelRemaining->setText(left < 1 ? QStringLiteral("Remaining 0 files")
                                     : QStringLiteral("Remaining ") + QLocale().toString(left) + QStringLiteral(" files (")
                                           + FormatByteSize(0, true, double(remainingBytes)) + u')');
}

// Only Yes aborts; any other answer lets the loop go on with the next file.
bool TFormCopyMoveGameFiles::AskCancel()
{
    PrepareMessageBox(false);
    AddMessageBoxText(QStringLiteral("    Not all files have been processed. You can restart this process in the previous "
                                     "screen.\r\nAre you sure you want to abort ?"));
    return ShowMessageBox(windowTitle(), QStringLiteral("Operation is still active."), -1, MessageIconQuestion, 0, 0)
           == MessageResultYes;
}

void TFormCopyMoveGameFiles::Run()
{
    // Makes the run happen once per dialog, and also stops a second entry from an event handled
    // inside the loop.
    if (running_ || finished_)
        return;
    running_ = true;
    // The partial copies a killed copy or move of this program left are of no use; those of
    // copies still running stay. The files are removed on a worker.
    if (operation_ != GameFilesOperation::Delete)
        StartSimpleThread(0, [](int) { RemoveLeftoverCopies(); });
    qint64 remaining = 0;
    for (const GameFilesJob &job : jobs_)
        remaining += job.Size;
    bool cancelled = false;
    const int total = int(jobs_.size());
    for (int i = 0; i < total && !cancelled; ++i) {
        const GameFilesJob &job = jobs_[size_t(i)];
        // A job with an empty header leaves the previous game's text and picture standing, so
        // following files of one game need not repeat them.
        if (!job.GameHeader.isEmpty()) {
            LabelGame->setText(job.GameHeader);
            LabelGame->show();
            ImageSystemIcon->setPixmap(job.SystemIcon);
            ImageSystemIcon->setVisible(!job.SystemIcon.isNull());
        }
        // A job without a type picture clears the label, or the previous file's picture would stay
        // beside this one.
        ImageFileType->setPixmap(job.TypeIcon.isEmpty() ? QPixmap() : InterfaceIcon(job.TypeIcon, RunPictureSide()));
        // Read before the file is acted on: a moved or deleted file has no date left to show.
        const QString date = GameFileDateText(job.Path);
        LabelFile->setText(job.TypeCaption + u'\n' + job.Path + u'\n' + QStringLiteral("Size: ")
                           + FormatByteSize(0, false, double(job.Size)).leftJustified(14)
                           + (date.isEmpty() ? QString() : QStringLiteral("  Date Modified: ") + date));
        // Subtracted before the outcome is known: the figure counts bytes not yet handled, so a
        // failed file leaves it too.
        remaining -= job.Size;
        GameFileActionResult result;
        const QString folder = GameFileTargetFolder(destination_, job.Target, addSystemFolder_);
        switch (operation_) {
        case GameFilesOperation::Delete: result = DeleteGameFile(job.Path); break;
        case GameFilesOperation::Copy: result = CopyGameFile(job.Path, folder, overwrite_); break;
        case GameFilesOperation::Move: result = MoveGameFile(job.Path, folder, overwrite_); break;
        }
        done_[size_t(i)] = result.Done;
        // Only a finished delete or move can mark a change, and only for a job that counts as one;
        // a copy leaves its source where it was.
        if (!result.Done)
            log_.AddError(result.LogLine);
        else if (operation_ != GameFilesOperation::Copy && job.CountsAsChange)
            changed_ = 1;   // a moved file has left the ROM folders as a deleted one has
        // Logged whatever the outcome, so a file that counts as done can still add lines to the
        // log.
        for (const QString &line : result.LeftOut)
            log_.AddError(line);
        UpdateRemaining(i + 1, remaining);
        // Progress goes by number of files, not bytes: after the third of 8 files it is 3 * 100 /
        // 8 = 37.
        if (total >= 2)
            Progress->setValue(std::max(Progress->value(), (i + 1) * 100 / total));
        // The loop holds the GUI thread, so this is where clicks and repaints get their turn;
        // without it a cancel request would not be seen before the end.
        QCoreApplication::processEvents();
        // After the last file there is nothing left to abort, so no question is asked: with 5
        // files, i is 4 and 5 < 5 fails. The request is cleared after the answer, or a No would
        // bring the question back after the next file.
        if (cancelRequested_ && i + 1 < total) {
            cancelled = AskCancel();
            cancelRequested_ = false;
        }
    }
    // Cleared before the button is renamed, since from here on a click or a close must really end
    // the dialog.
    running_ = false;
    finished_ = true;
    // Every file was processed: the bar shows it, whatever the count (one file never moves it).
    if (!cancelled && total > 0)
        Progress->setValue(100);
    MemoLog->setPlainText(log_.Text());
    ButtonCancel->setText(QStringLiteral("Close"));
    ButtonCancel->setToolTip(QStringLiteral("Close this dialog"));
    LabelResult->setText(log_.ResultText(cancelled));
    LabelResult->show();
    // A delete or move with no files closes by itself as accepted; an empty copy stays open with
    // its result until the user closes it.
    if (total == 0 && operation_ != GameFilesOperation::Copy)
        accept();
}

#include "moc_uCopyMoveGameFiles.cpp"
