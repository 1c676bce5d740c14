#pragma once

#include "appearance/RaisedPageButtons.h"
#include "conscomp/ConsoleEmulatorsSetup.h"

#include <QDialog>

#include <array>
#include <functional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Console/Computer/Handheld Emulators Setup": up to four emulators per system with a title and
// the parameter templates of each media kind, and the virtual drive tool. The window edits a
// working copy; "Apply" writes it (see ConsoleEmulatorsSetupModel::Save).
class TFormConsCompEmulatorsSetup : public QDialog {
    Q_OBJECT
public:
    TFormConsCompEmulatorsSetup(ConsoleSystemSettings &settings, int firstSystem, QWidget *parent = nullptr);

    // "Select Games Folders": opens the game folders editor on the given system.
    std::function<void(int system)> OpenGamesFolders;
    // The file chooser of "Select" (tests answer it); unset: the open-file dialog.
    std::function<QString(const QString &title)> ChooseFile;

    ConsoleEmulatorsSetupModel Model;
    int CurrentSystem() const { return system_; }
    int CurrentPage() const { return page_; }
    void SelectSystem(int system);
    void ShowPage(int page);
    void ChooseEmulatorFile(const QString &path);   // as "Select" does with a chosen file
    void ButtonClearEmulatorClick();
    void ResetRow(int row);                         // the reset icon of a row
    QStringList SaveFailures;

    QListWidget *Systems = nullptr;
    QLabel *LabelSystemTitle = nullptr;
    QLabel *LabelSystemType = nullptr;
    QLabel *IconSystemType = nullptr;
    QLineEdit *EmulatorFile = nullptr;
    QLabel *EmuFileNotFoundIcon = nullptr;
    QLabel *EmuIcon = nullptr;            // the current emulator's picture
    QLabel *VirtualDriveIcon = nullptr;   // the virtual drive tool's picture
    QPushButton *ButtonSelectEmulator = nullptr;
    QLineEdit *EmuDescription = nullptr;
    QPushButton *ButtonClearEmulator = nullptr;
    std::array<QPushButton *, EmulatorSlotCount + 1> PageButtons{};
    std::array<QLabel *, ParameterRowCount> RowLabels{};
    std::array<QLineEdit *, ParameterRowCount> Param1{};
    std::array<QLineEdit *, ParameterRowCount> Param2{};
    std::array<QLabel *, ParameterRowCount> MediaIcons{};
    std::array<QPushButton *, ParameterRowCount> ResetIcons{};
    QLineEdit *DaemonToolsFile = nullptr;
    QLabel *VirtualDriveFileNotFoundIcon = nullptr;
    QPushButton *ButtonSelectDaemonTools = nullptr;
    QLineEdit *DaemonToolsMount = nullptr;
    QLineEdit *DaemonToolsUnmount = nullptr;
    QPushButton *ButtonDaemonToolsHelp = nullptr;
    QPushButton *ButtonSelectFolders = nullptr;
    QPushButton *ButtonInstructions = nullptr;
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonCancel = nullptr;

    void done(int result) override;

private:
    EmulatorSetupSlot &Slot() { return Model.Slots[size_t(system_)][size_t(page_)]; }
    void ShowSlot();
    void ShowFileIcon(QLabel *icon, const QString &path);
    void ShowHelp();
    void ShowDaemonToolsHelp();
    QString Choose(const QString &title);
    ConsoleSystemSettings &settings_;
    int system_ = -1;
    int page_ = 1;
    RaisedPageButtons raisedPages_;
    bool filling_ = false;
};
