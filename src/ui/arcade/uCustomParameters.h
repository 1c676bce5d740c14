#pragma once

#include "core/EmulatorProbe.h"
#include "ui/arcade/ArcadeGameLauncher.h"

#include <QDialog>
#include <QPixmap>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QRadioButton;
class QTextEdit;
class QTreeWidget;
class TPanelEx;
class QWidget;


// What MAME answered the Run Command button's question.
struct SlotsCommandAnswer {
    enum Kind {
        Answered,
        NotAnsweredYet,        // not within the time limit of a question: its answer is awaited
        StillAwaited,          // asked before (an earlier press) and not answered yet: still awaited
        NoAnswerBefore,        // it gave no answer to an earlier question: not asked again
        EarlierQuestionOpen,   // an earlier question to it is still awaited: this one is asked after it
        NotStarted,            // it could not be started
    };
    Kind kind = Answered;
    QString output;   // its console output, when it answered
    QString startError;   // why it could not be started
};
// Asks MAME (program with arguments, in its own folder) as a question to an emulator: waited for
// within the time limit of a question, the busy notice up once the wait lasts a second. An answer
// that comes later is kept for the next press and told to the window. A MAME that gave no answer
// (EmulatorGaveNoAnswer) is not asked until its file changes; while its answer to an earlier
// question is awaited, this one is asked after it. The wait ends early once `stopped` says so.
SlotsCommandAnswer AskMameSlotsCommand(const QString &program, const QStringList &arguments,
                                       const std::function<bool()> &stopped = {});

// What the Custom Parameters window shows and edits.
struct CustomParametersRequest {
    int scope = 0;                // CustomParametersScope
    QString folder;               // the MAME custom parameters folder
    QString relativeName;         // the file, relative to the folder
    QString captionPrefix;        // "Game ", "Clone Game ", "Software List ", "Machine "
    QString title;                // the game's (list's, machine's) title
    QString headerText;           // the name lines under the title
    bool softwareListGame = false;
    QString softwareList;         // name and title of the list of a software-list game
    QString softwareListTitle;
    // The header: the system's picture and the game's (a software list's media kind), and the
    // availability whose colours the bar takes (-1 none).
    QPixmap systemIcon;
    QPixmap gameIcon;
    int availability = -1;
    QString preselectedMachine;   // the bold, selected row
    QList<MachineChoice> machines;
    QString slotsFile;            // MAME's -listslots and -listmedia output as the program keeps it
    QString mediaFile;
    QString executable;           // the MAME that the Run Command button asks
    // The machines panel's state: kept in the main INI (read on show, written on close) and in
    // the program's settings; a missing main INI shows the panel.
    QString mainIniFile;
    int *machinesPanelSetting = nullptr;
    // Runs the executable with the arguments (AskMameSlotsCommand); its wait ends once `stopped`
    // says so.
    std::function<SlotsCommandAnswer(const QString &program, const QStringList &arguments, const std::function<bool()> &stopped)>
        runCommand;
    // Reports a failed write.
    std::function<void(const QString &error)> reportError;
};

// "Custom Parameters": edits the one line of MAME command-line text of a game, its parent, a
// software list or a machine, with worked samples and the slots and media of the machines that
// can run the game.
class TFormCustomParameters : public QDialog {
    Q_OBJECT
public:
    explicit TFormCustomParameters(const CustomParametersRequest &request, QWidget *parent = nullptr);

    QLabel *SystemIcon = nullptr;
    QLabel *GameIcon = nullptr;
    QLabel *LabelGameTitle = nullptr;
    QLabel *LabelEmulatorVersion = nullptr;
    QLabel *LabelCustomParamFile = nullptr;
    QTextEdit *SamplesBox = nullptr;
    QLineEdit *CustomParameters_Edit = nullptr;
    QPushButton *ButtonReload = nullptr;
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonCancel = nullptr;
    QPushButton *ButtonMachinesPanelShowHide = nullptr;
    QWidget *PanelMachineSlotsGroupBox = nullptr;
    QTreeWidget *MachinesListView = nullptr;
    QRadioButton *MachinesSlotsRadioButton = nullptr;
    QRadioButton *MachinesMediaRadioButton = nullptr;
    QLineEdit *MachineSlotsRunCommand = nullptr;
    QPushButton *MachineSlotsRunCommandButtonRun = nullptr;
    QLabel *MachineSlotsInfoTitleLabel = nullptr;
    QTextEdit *MachineSlotsInfo = nullptr;

    QString FullPath() const { return request_.folder + request_.relativeName; }
    QString SelectedMachine() const;
    bool MachinesPanelShown() const { return panelShown_; }

    void ButtonReloadClick();
    // Saves and closes; an empty text flashes the box and keeps the window open.
    void ButtonOkClick();
    void ShowSlotsMediaInfo(const QString &machine);
    void MachineSlotsRunCommandButtonRunClick();
    void ButtonMachinesPanelShowHideClick();
    // The panel's state in the main INI: read hides a panel stored as hidden and centres the
    // narrowed window; write keeps the state.
    void LoadSaveMachinesPanelState(bool write);
    // The large-screen arrangement, and the fit of the normal one to a small screen.
    void LayoutCustomParametersLarge();
    void FitCustomParametersToScreen(int screenWidth);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    // Shows MAME's answer; one not in yet is told in a box when `tell`, else left as it is. The
    // arguments are its own copy: the awaited command it may be given is cleared on the way.
    void ShowSlotsCommandAnswer(QStringList arguments, bool tell);
    // What the slots and media box shows, in a sentence for a message; empty when nothing.
    QString ShownInfoText() const;
    void FillParameterSamples();
    void FillCompatibleMachines();
    void UpdateSlotsRunCommand();
    CustomParametersRequest request_;
    QString shownMachine_;
    bool panelShown_ = true;
    bool shownOnce_ = false;
    int panelWidth_ = 0;       // the panel's width while shown, given back when shown again
    TPanelEx *topBar_ = nullptr;
    QWidget *bottomPanel_ = nullptr;
    QWidget *parametersBox_ = nullptr;
    QStringList awaited_;   // the arguments of the command whose answer is still to come
    // MAME is asked; a close meanwhile ends the wait, and the window closes with the result it
    // asked for once the wait has returned.
    bool waiting_ = false;
    std::optional<int> closeAfterWait_;
    // What the slots and media box shows: a machine's section of the list kept of MAME's
    // -listslots or -listmedia output, or MAME's answer to a command (its arguments).
    struct ShownSlotsInfo {
        enum Source { Nothing, KeptList, Answer };
        Source source = Nothing;
        QString machine;
        bool media = false;
        QStringList command;
    };
    ShownSlotsInfo shownInfo_;
    std::unique_ptr<EmulatorAnswerListener> answers_;
};

// Shows the window modally; returns whether the text was saved.
bool ShowCustomParametersWindow(QWidget *parent, CustomParametersRequest &request);
