#pragma once

#include "appearance/RaisedPageButtons.h"
#include "arcade/RunExtraOptions.h"
#include "catalogue/GameRecord.h"

#include <QDialog>
#include <QString>

#include <array>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

// What the window needs of the run.
struct RunExtraRequest {
    int arcadeSystem = 1;
    QString executable;
    QString machine;              // the machine the game runs with (software lists, slots); empty otherwise
    GameRecord game;
    QString gameNameLine;         // the status bar's name line
    QString versionText;          // the emulator's version text
    QString machineTitle;
    int machineSaveState = 255;   // the machine's save-state flag (software-list games)
    int mameVersion = -1;
    QStringList optionFiles;      // the main option file, then the game's custom files in order
    QString memcardSupportFile;
    QString memcardLastUsedFile;
    QString memcardSection;       // the support file's section (machine, "neogeo" or set name)
    MameSwitchList switches;      // the options the emulator lists; unknown: all offered
    bool greyIcons = false;       // games with missing files show grey icons
    int infoAlignment = 2;        // the message box's info lines: 0 left, 2 centred
};

// "Run with Extra Parameters": for one run, play back or record an input file, load a save
// state, insert memory cards, or record the run to an AVI, MNG or WAV file. Supermodel shows
// only the save-state page. "Confirm" closes with 6 once the options could be built, "Abort"
// with 7. Nothing closes it while a file of a list is being renamed.
class TFormArcadeRunGameExtraMAME : public QDialog {
    Q_OBJECT
public:
    explicit TFormArcadeRunGameExtraMAME(const RunExtraRequest &request, QWidget *parent = nullptr);

    QLabel *GameIcon = nullptr;
    QLabel *SystemIcon = nullptr;
    QLabel *LabelGameTitle = nullptr;
    QLabel *LabelGameName = nullptr;
    std::array<QPushButton *, 4> PageButtons{};
    // Per page: the folder of the selected row (a blank and the folder), empty without one.
    std::array<QLabel *, 4> FolderLabels{};
    QStackedWidget *NotebookPages = nullptr;
    QCheckBox *Enabled_PlaybackRecordInput = nullptr;
    QCheckBox *Enabled_LoadSaveState = nullptr;
    QCheckBox *Enabled_InsertMemoryCard = nullptr;
    QCheckBox *Enabled_RecordMovie = nullptr;
    QRadioButton *InputPlayback = nullptr;
    QRadioButton *InputRecord = nullptr;
    QTreeWidget *InputListView = nullptr;
    QLineEdit *InputFileName = nullptr;
    QCheckBox *InputExitEmulatorAfterInputPlayback = nullptr;
    QCheckBox *InputRecordTimecodeFile = nullptr;
    QTreeWidget *SaveStateListView = nullptr;
    QCheckBox *AutoSaveState = nullptr;
    QLabel *LabelLoadSaveStateNotSupportedMsg = nullptr;
    std::array<QLineEdit *, 4> SlotBoxes{};
    QTreeWidget *MemoryCardListView = nullptr;
    std::array<QRadioButton *, 3> MovieKinds{};
    QTreeWidget *RecordMovieListView = nullptr;
    QLineEdit *RecordMovieFileName = nullptr;
    QLabel *LabelRecordMovieRootFolder = nullptr;
    QPushButton *ButtonYes = nullptr;
    QPushButton *ButtonNo = nullptr;
    QWidget *PanelBottom = nullptr;

    // The options of the last successful confirmation, one argument each.
    const QStringList &ExtraRunParameters() const { return result_; }
    // Builds the options; false (a message shown) when a name is missing.
    bool Confirm();
    void ShowPage(int page);
    void SetMovieKind(int kind);
    // File actions on the list of the current page.
    void DeleteSelectedFile();
    void RenameSelectedFile(const QString &newName);
    void AssignMemoryCardToSlot(int slot);   // -1: by the rule of the card's extension
    // Opens the name of the list's selected row for editing; the window's buttons wait until the
    // edit ends.
    void StartExtraFileRename(QTreeWidget *list);
    bool IsRenaming() const { return renamingList_ != nullptr; }
    // The large-screen arrangement: window, fonts, page buttons, rows, columns and boxes.
    void LayoutRunExtraLarge();

public Q_SLOTS:
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTreeWidget *ListOfPage(int page) const;
    ExtraFileKind KindOfPage(int page) const;
    QList<ExtraFileRow> &RowsOf(QTreeWidget *list);
    void FillPage(int page);
    void ShowRows(QTreeWidget *list);
    int SelectedRow(QTreeWidget *list) const;
    void SelectRow(QTreeWidget *list, int row);
    void PageEnabledChanged(int page);
    void InputModeChanged();
    void SaveLastUsedMemoryCards();
    void ShowProblem(const QString &title, const QString &text);
    void EndExtraFileRename();
    void RenameListFile(QTreeWidget *list, const QString &newName);
    // What choosing a row shows: the name boxes and the remembered names.
    void RowChosen(QTreeWidget *list, int row);
    RunExtraRequest request_;
    RunExtraDefaults defaults_;
    MemoryCardSupport cards_;
    QString inputRoot_, stateRoot_, memcardRoot_, movieRoot_, snapshotRoot_;
    QString machinePart_, listPart_;
    QList<ExtraFileRow> inputRows_, stateRows_, cardRows_, movieRows_;
    std::array<QWidget *, 4> covers_{};
    RaisedPageButtons raisedPages_;
    // The "Enabled" box's text colour: checked or not, by day or at night.
    void ApplyEnabledCheckColor(QCheckBox *box);
    std::array<QString, 3> movieNames_;
    QString recordName_, playbackPath_;
    int movieKind_ = 0;
    int sortColumn_ = 2;
    bool sortDescending_ = true;
    QStringList result_;
    QTreeWidget *renamingList_ = nullptr;
    std::array<QPushButton *, 2> inputResets_{};   // "Reset to Title", "Reset"
    std::array<QPushButton *, 2> movieResets_{};
};

// Shows the window; the options, or nullopt when the user aborted.
std::optional<QStringList> AskExtraRunParametersWindow(QWidget *parent, const RunExtraRequest &request);
