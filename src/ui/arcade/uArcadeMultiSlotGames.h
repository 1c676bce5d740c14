#pragma once

#include "arcade/ArcadeCommandLine.h"
#include "arcade/ArcadeMultiSlot.h"

#include <QDialog>
#include <QIcon>

#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// Orders the selected games of a multi-slot machine into its cartridge slots and, for the
// Neo-Geo, chooses the Neo-Geo machine. "Confirm" closes with 1, "Abort" with 2.
class TFormArcadeMultiSlotGames : public QDialog {
    Q_OBJECT
public:
    explicit TFormArcadeMultiSlotGames(QWidget *parent = nullptr);

    QLabel *LabelHelpText = nullptr;
    QTreeWidget *GamesList = nullptr;
    QWidget *PanelNeoGeoMVS = nullptr;
    QLabel *LabelMultiSlotMachines = nullptr;
    QPushButton *ButtonChangePanelNeoGeoMVS = nullptr;
    QWidget *PanelMultiSlotMachines = nullptr;
    QTreeWidget *MultiSlotMachines = nullptr;
    QPushButton *ButtonOkMultiSlotMachines = nullptr;
    QPushButton *ButtonCancelMultiSlotMachines = nullptr;
    QPushButton *ButtonUp = nullptr;
    QPushButton *ButtonDown = nullptr;
    QPushButton *ButtonRemoveFromList = nullptr;
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonNo = nullptr;
    QWidget *PanelBottom = nullptr;

    // The machine ("neogeo" ...) and its slots; the Neo-Geo machines offered by "Change".
    void SetMachine(const QString &machine, int slotCount);
    void SetNeoGeoMachines(const QList<MultiSlotMachineInfo> &machines, const QString &lastUsed,
                           const std::function<QIcon(const QString &)> &machineIcon = {});
    void AddGame(const GameRecord &game, const QIcon &icon = QIcon(), const QIcon &statusPicture = QIcon());
    int GameCount() const;

    // Slots in use (the chosen Neo-Geo machine's), and the machine that runs them.
    int SlotCount() const { return slotCount_; }
    QString ChosenMachine() const { return chosenMachine_; }
    // Set names and titles of the games that take a slot, in slot order.
    QStringList SlotSets() const;
    QStringList SlotTitles() const;

    // "Move Up" (-1) and "Move Down" (1) with exactly one selected game; "Remove".
    void MoveSelected(int delta);
    void RemoveSelected();
    // "Change", "Ok" and "Cancel" of the Neo-Geo machine panel.
    void ShowMachinePanel();
    void AcceptMachine();
    void CancelMachine();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void LayoutLargeScreen();
    void ApplyMachine(const MultiSlotMachineInfo &machine);
    void CloseMachinePanel();
    void Renumber();
    // Name, clone, played, players and year fitted to what they hold (never narrower than their
    // least widths); the title takes what the list has left.
    void FitGamesColumns();
    void FitMachinesColumns();
    // The help line names the slots of the machine in use.
    void ShowSlotCount();
    QString machine_;
    int slotCount_ = 0;
    QString chosenMachine_;
    QList<MultiSlotMachineInfo> neoGeoMachines_;
};

// What a run needs to offer the window.
struct MultiSlotRequest {
    int arcadeSystem = 1;
    QString machine;                 // "neogeo", "megatech", "playch10", "stv"
    QString buildText;               // the stored build of the emulator ("0.251")
    QList<GameRecord> selected;      // the games list's selected games, in selection order
    QString machinesFile;            // empty: the emulator's "_multislot_machines.txt"
    // A game's status icon, as the games list shows it; unset, the titles have none.
    std::function<QIcon(const GameRecord &)> gameIcon;
    // A Neo-Geo machine's status icon by its set name; none for a machine the list does not hold.
    std::function<QIcon(const QString &)> machineIcon;
    // A game's driver status picture (the last column); unset, the column stays empty.
    std::function<QIcon(const GameRecord &)> statusPicture;
    // The cartridge slots MAME gives the machine word of the run ("stvbios" for the ST-V); 0 when
    // it has none, -1 when MAME does not tell (then the machine's own count holds). Unset: -1.
    std::function<int(const QString &machineWord)> cartridgeSlots;
};

// Offers the window when the machine takes several cartridges, at least two selected games
// qualify, the build takes the switches and MAME gives the machine cartridge slots (when it
// gives none, the user is told so and the game runs alone); "Confirm" gives the machine word and
// the slots, "Abort" ends the run. `exec` stands in for showing the window (tests).
MultiSlotChoice SelectMultiSlotGames(QWidget *parent, const MultiSlotRequest &request,
                                     const std::function<int(TFormArcadeMultiSlotGames &)> &exec = {});
