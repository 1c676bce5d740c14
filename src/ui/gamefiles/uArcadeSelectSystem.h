#pragma once

#include "core/ArcadeSystems.h"
#include "ui/common/SmallDialogs.h"

#include <QDialog>

#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
struct ArcadeEmulatorRegistry;
struct MainIniSettings;

// What the arcade-system chooser is opened for; it decides the caption, which emulators can be
// chosen and which option boxes show.
enum SelectSystemPurpose {
    SelectSystemImageTools = 0,
    SelectSystemCreateGamesLists = 1,
    SelectSystemDefaultSettings = 2,
    SelectSystemRomsPaths = 3,
    SelectSystemScanGames = 4,
    SelectSystemScanMissing = 5,
    SelectSystemSoftwareLists = 6,
};

// What is known of each arcade system (index 1..8) when the chooser opens.
struct SelectSystemFacts {
    std::array<bool, ArcadeSystemCount> HasEmulator{};    // executable set and present
    std::array<bool, ArcadeSystemCount> HasGamesList{};   // its list files are there, not empty
    std::array<bool, ArcadeSystemCount> HasMissFile{};    // a non-empty missing-files record
    // Systems whose lists this build can create; the others are greyed for list creation.
    std::array<bool, ArcadeSystemCount> CanCreateList{};
    std::array<QString, ArcadeSystemCount> Titles;        // long titles (the UME title included)
};
SelectSystemFacts CollectSelectSystemFacts(const ArcadeEmulatorRegistry &registry);

// The text the purpose adds to the caption as " [text]"; empty for purpose 0.
QString SelectSystemPurposeText(int purpose);
// Several rows can be chosen for list creation and the two scans.
bool SelectSystemAllowsSeveral(int purpose);
// Whether the purpose offers the system (1..8); purpose 6 offers only the opener's emulator.
bool SelectSystemOffers(int purpose, int system, int opener, const SelectSystemFacts &facts);

// The choices of the option boxes, and what the chooser answered.
struct SelectSystemChoices {
    int ScanMode = 0;             // 0 Full, 1 Quick, 2 Force
    bool ForThisTaskOnly = false;
    int ScanSetsModeMAME = 0;     // 0 all sets, 1 arcade/machines, 2 software-list games
    int SoftwareListMode = 1;     // 0 disable, 1 update, 2 overwrite
    bool AddDeviceSets = false;
};

// Scan settings parked for one task ("For This Task Only"); -1 when none is parked.
struct ScanTaskParking {
    int ScanMode = -1;
    int ScanSetsModeMAME = -1;
};

// After OK: the visible boxes' choices go into the settings; for list creation, the scans and
// software lists the scan mode is taken, and with "For This Task Only" the old values are parked
// to be put back when the task ends.
void TakeSelectSystemChoices(int purpose, const SelectSystemChoices &choices, MainIniSettings &settings,
                             ScanTaskParking &parking);
// The option boxes the chooser and the scan mode window share: the scan modes (holding the MAME
// sets box and, in the chooser, "For This Task Only"), the software-list modes and the device
// sets check box. The chosen radio button of each box is shown bold.
struct ScanChoiceBoxes {
    QGroupBox *ScanModeBox = nullptr;
    QCheckBox *ScanModeCurrentTaskOnly = nullptr;
    QGroupBox *ScanMAMESetsBox = nullptr;
    QGroupBox *MAMESoftwareListBox = nullptr;
    QCheckBox *AddMAMEDeviceSetWithNoROMs = nullptr;
    QButtonGroup *ScanModes = nullptr;   // ids are the modes
    QButtonGroup *SetModes = nullptr;
    QButtonGroup *ListModes = nullptr;
    SelectSystemChoices Choices() const;
};
ScanChoiceBoxes MakeScanChoiceBoxes(const SelectSystemChoices &start, bool withTaskOnly);
// What the software-list box's "?" button and its customise link do; the main window sets them.
struct SoftwareListBoxActions {
    std::function<void()> ShowHelp;
    std::function<void()> Customize;
};
SoftwareListBoxActions &SoftwareListBoxHooks();

// When the task ends: parked values go back into the settings and are cleared.
void RestoreParkedScanSettings(MainIniSettings &settings, ScanTaskParking &parking);
// The hint of "Select Scan Mode" for a scan mode.
QString ScanModeHint(int scanMode);

// The chooser: "Select One or More Systems" with the emulators as large icons and the scan and
// software-list option boxes of the purpose.
class TFormArcadeSelectSystem : public QDialog {
    Q_OBJECT
public:
    TFormArcadeSelectSystem(int purpose, int opener, const SelectSystemFacts &facts, const SelectSystemChoices &start,
                            QWidget *parent = nullptr);

    QListWidget *SystemsListView = nullptr;
    QLabel *LabelSystemTitle = nullptr;
    QLabel *LabelMultiSelect = nullptr;
    QGroupBox *ScanModeBox = nullptr;
    QCheckBox *ScanModeCurrentTaskOnly = nullptr;
    QGroupBox *ScanMAMESetsBox = nullptr;
    QGroupBox *MAMESoftwareListBox = nullptr;
    QCheckBox *AddMAMEDeviceSetWithNoROMs = nullptr;
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonCancel = nullptr;

    // The rows in list order with their selection.
    QList<SystemChoiceItem> Items() const;
    SelectSystemChoices Choices() const;
    // -1 unless a row is chosen; otherwise as SystemChoiceResult.
    int Result() const;
    bool OkAllowed() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SelectionChanged();
    void PressOk();

    int purpose_;
    ScanChoiceBoxes boxes_;
    SelectSystemFacts facts_;
};

// Runs the chooser for a purpose; on OK takes its choices into the settings (see above) and
// returns the chosen system, or the digits of the chosen systems as one number; -1 when cancelled.
int RunSelectSystemDialog(int purpose, int opener, const SelectSystemFacts &facts, MainIniSettings &settings,
                          ScanTaskParking &parking, QWidget *parent);
