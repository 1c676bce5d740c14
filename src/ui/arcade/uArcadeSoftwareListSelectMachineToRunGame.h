#pragma once

#include "ui/arcade/ArcadeGameLauncher.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TPanelEx;

// Lets the user pick the machine that runs a software-list game (or a console item run with
// MAME). The caller fills the machines, shows the window and takes the selected machine when it
// returns 6 ("Confirm").
class TFormArcadeSoftwareListMachineToRunGame : public QDialog {
    Q_OBJECT
public:
    explicit TFormArcadeSoftwareListMachineToRunGame(QWidget *parent = nullptr, const QString &extrasIniFile = QString());

    TPanelEx *TopBar = nullptr;
    QLabel *GameIcon = nullptr;        // the game's status picture
    QLabel *IconMediaType = nullptr;   // the picture of its media kind
    QLabel *LabelGameTitle = nullptr;
    QLabel *LabelGameName = nullptr;
    QLabel *LabelSoftwarelistTitleW = nullptr;
    QLabel *LabelTotalMachines = nullptr;
    QTreeWidget *MachinesListView = nullptr;
    QCheckBox *ShowAvailableMachinesOnly = nullptr;
    QCheckBox *HidePreliminaryMachines = nullptr;
    QPushButton *ButtonResetToCurrent = nullptr;
    QPushButton *ButtonYes = nullptr;
    QPushButton *ButtonNo = nullptr;
    QWidget *PanelBottom = nullptr;

    QString CurrentMachine;   // the machine stored before, kept visible and shown bold
    // The main window's browse mode (an arcade controller chosen): "S" accepts and "Q" aborts
    // instead of Enter and Esc.
    bool BrowseMode = false;

    // The header: texts, the selected game's pictures and the colours of its availability.
    void SetGame(const ArcadeGameInfo &game, const QString &gameNameLine, const QString &consoleHeader);
    void AddMachine(const MachineChoice &machine);
    // Sorting, the stored options, the current machine and the filter, as showing does.
    void Prepare();
    void ApplyFilter();
    void SelectMachine(const QString &name);
    QString SelectedMachine() const;
    // The selection bar's colours follow the current machine's availability.
    void UpdateSelectionColors(bool force);
    int VisibleCount() const;

    // Closing in any way keeps the two options (in an existing "zv_extras.ini").
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void LayoutLargeScreen();
    // The accept and abort keys of the mode; true when the key was one of them.
    bool HandleFormKey(const QKeyEvent *event);
    bool firstColumnFitted_ = false;
    QString extrasIniFile_;
    bool filling_ = true;
};

// A machine's refresh rate as the chooser's "Hz" column shows it: whole hertz ("60 Hz"), the full
// value in the large-screen mode ("59.923246 Hz"); a text that is no number is shown as it is.
// Empty for no rate.
QString MachineChooserRateText(const QString &rate);

// Shows the chooser for a software-list game; stores and returns the chosen machine (empty when
// none was chosen). With one compatible machine it is taken at once; with none the user is told.
QString SelectMachineForSoftwareListGame(QWidget *parent, const ArcadeGameInfo &game, const QList<MachineChoice> &machines,
                                         const QString &gameNameLine, bool informSingle);

// The same for a console or computer system run with MAME: the machine is kept per system and
// media kind ("_machines_customgames.ini"); the previous choice when the user aborts.
QString SelectMAMEMachineForGame(QWidget *parent, const ArcadeGameInfo &game, const QList<MachineChoice> &machines,
                                 bool informSingle);
