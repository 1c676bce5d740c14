#pragma once

#include "arcade/SupermodelEditorState.h"
#include "ui/arcade/uEmulatorSettingsWindow.h"

// "Emulator Settings" of Supermodel: the defaults file and the ROM folders (mode 0), or one
// game's file on top of the defaults (mode 1). The network group shows, read only, what the
// emulator's own configuration file holds.
class TFormSupermodelSettings : public TEmulatorSettingsWindow {
    Q_OBJECT
public:
    explicit TFormSupermodelSettings(const EmulatorSettingsContext &context, QWidget *parent = nullptr);

    SupermodelEditorState State;
    SupermodelNetworkSettings Network;

    void ButtonReadFileClick() override;
    SettingsSaveResult SaveSettings() override;
    void StateToControls();
    void ControlsToState();
    // "Config": starts the emulator's input configuration for the chosen input system.
    void InputSystemConfigButtonClick();

protected:
    void FormShow() override;

private:
    void UpdateLevelLabel(int level);
    void UpdateFrequencyLabels();
    void NetworkToControls();
};
