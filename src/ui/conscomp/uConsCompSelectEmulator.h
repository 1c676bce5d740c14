#pragma once

#include "conscomp/SystemSettings.h"

#include <QDialog>

#include <array>
#include <vector>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The systems offered for a choice: those with two or more configured emulators, sorted by name
// with the related systems kept together, each with its configured slots in slot order.
struct EmulatorChoiceGroup {
    int System = 0;
    std::vector<int> Slots;
};
std::vector<EmulatorChoiceGroup> EmulatorChoiceGroups(const ConsoleSystemSettings &settings);

// "Select Emulator To Be Used For Each System (Console/Computer/Handheld)": the emulator in use of
// every system that has more than one. "Apply" stores the choices and writes only them.
class TFormConsCompSelectEmulator : public QDialog {
    Q_OBJECT
public:
    TFormConsCompSelectEmulator(ConsoleSystemSettings &settings, int selectedGameSystem, bool smallIcons, QWidget *parent = nullptr);

    std::array<int, ConsoleSystemCount + 1> Working{};   // the slot in use per system
    QTreeWidget *EmulatorsList = nullptr;
    QLabel *LabelTips = nullptr;
    QCheckBox *UseSmallIcons = nullptr;
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonCancel = nullptr;
    bool SaveFailed = false;

    QTreeWidgetItem *ItemOf(int system, int slot) const;
    // The system pictures of the group headings, 128 pixels or, with "Small Icons", 32.
    void ShowSystemPictures(bool small);
    void done(int result) override;

protected:
    // Enter and Esc close the window without saving.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ItemChanged(QTreeWidgetItem *item);
    ConsoleSystemSettings &settings_;
    bool filling_ = false;
};
