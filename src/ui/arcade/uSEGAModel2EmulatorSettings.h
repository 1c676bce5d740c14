#pragma once

#include "arcade/Model2Settings.h"
#include "ui/arcade/uEmulatorSettingsWindow.h"

// The SEGA Model 2 emulator's settings window: edits the emulator's own "emulator.ini" in place
// (its ROM folders, active or not, and the option keys it holds).
class TFormSEGAModel2EmulatorSettings : public TEmulatorSettingsWindow {
    Q_OBJECT
public:
    explicit TFormSEGAModel2EmulatorSettings(const EmulatorSettingsContext &context, QWidget *parent = nullptr);

    Model2SettingsState State;

    void ButtonReadFileClick() override;
    SettingsSaveResult SaveSettings() override;
    void StateToControls();
    void ControlsToState();

protected:
    void FormShow() override;
};
