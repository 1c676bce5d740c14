#pragma once

#include "arcade/ZiNcSettings.h"
#include "ui/arcade/uEmulatorSettingsWindow.h"

// The ZiNc settings window: the default argument file and the ROM folders (mode 0), or a game's
// or driver's argument file (mode 1, read over the default one), and the renderer plug-in's
// configuration file.
class TFormZiNcSettings : public TEmulatorSettingsWindow {
    Q_OBJECT
public:
    explicit TFormZiNcSettings(const EmulatorSettingsContext &context, QWidget *parent = nullptr);

    ZiNcSettingsState State;

    void ButtonReadFileClick() override;
    SettingsSaveResult SaveSettings() override;
    void StateToControls();
    void ControlsToState();
    // A chosen plug-in or configuration file inside ZiNc's folder is kept as its bare name.
    QString PluginName(const QString &chosen) const;

protected:
    void FormShow() override;

private:
    void SelectPluginFile(const QString &edit, int kind, const QString &title);
};
