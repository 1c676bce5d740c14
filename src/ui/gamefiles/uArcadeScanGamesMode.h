#pragma once

#include "ui/gamefiles/uArcadeSelectSystem.h"

#include <QDialog>

class QPushButton;
struct MainIniSettings;

// "Scan Games Mode (MAME and Arcade only)": the scan mode, the MAME sets to scan, the software-list
// creation mode and the device sets option, kept in the settings.
class TFormArcadeScanGamesMode : public QDialog {
    Q_OBJECT
public:
    explicit TFormArcadeScanGamesMode(const SelectSystemChoices &start, QWidget *parent = nullptr);

    ScanChoiceBoxes Boxes;
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonCancel = nullptr;
};

// Shows the window with the settings' values; OK puts the choices back. True on OK.
bool RunScanGamesModeDialog(MainIniSettings &settings, QWidget *parent);
