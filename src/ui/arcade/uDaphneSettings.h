#pragma once

#include "arcade/DaphneSettings.h"
#include "ui/arcade/uEmulatorSettingsWindow.h"

// The Daphne settings window: edits "daphne_zv.ini", which the launcher turns into Daphne's
// arguments.
class TFormDaphneSettings : public TEmulatorSettingsWindow {
    Q_OBJECT
public:
    explicit TFormDaphneSettings(const EmulatorSettingsContext &context, QWidget *parent = nullptr);

    DaphneSettingsState State;

    void ButtonReadFileClick() override;
    SettingsSaveResult SaveSettings() override;
    void StateToControls();
    void ControlsToState();
    // "Idle Exit [00:30 sec]", "Idle Exit [01:30 min]".
    static QString IdleExitCaption(int seconds);
    // "Virtual Laser Disc Player Volume [Auto]", "[Muted]" or the number.
    static QString VolumeCaption(int volume);

protected:
    void FormShow() override;
};
