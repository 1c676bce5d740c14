#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

// Modal results of the setup guide.
inline constexpr int GuideResultContinue = 1;
inline constexpr int GuideResultQuit = 2;
inline constexpr int GuideResultSkip = 5;

// The "Setup Guide" of a fresh installation: it only collects the user's choices; the main
// window carries them out.
class TFormCleanInstallGuide : public QDialog {
    Q_OBJECT
public:
    explicit TFormCleanInstallGuide(QWidget *parent = nullptr);

    QCheckBox *Option_SelectArcadeEmulators = nullptr;
    QCheckBox *Option_CreateArcadeGamesList = nullptr;
    QCheckBox *Option_SelectConsoleComputerEmulators = nullptr;
    QCheckBox *Option_SelectConsoleComputerGamesFolders = nullptr;
    QCheckBox *Option_CreateConsoleComputerGamesList = nullptr;
    QCheckBox *NightMode = nullptr;
    QCheckBox *UseAlternateFrontendIcons = nullptr;
    QLabel *LabelOption_SelectArcadeEmulators_FileStatus = nullptr;
    QLabel *LabelOption_SelectConsoleComputerGamesFolders_FileStatus = nullptr;
    QLabel *LabelQuickSetupGuide = nullptr;
    // The quick-setup link under the mouse or not: its colours, and on a large screen its text.
    void SetQuickSetupGuideLook(bool hovered);
    QPushButton *ButtonSkip = nullptr;
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonCancel = nullptr;

    // Marks a settings file as missing: " not found" in the warning colours.
    static void MarkFileNotFound(QLabel *label);
    static void ColorNotFoundLabel(QLabel *label);

    // Runs the guide modally; tests replace the runner to answer for the user.
    int Run();
    static std::function<int(TFormCleanInstallGuide &)> &Runner();

    void LabelQuickSetupGuideClick();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void NightModeClick();
    void ApplyModeLook();   // the palette of the current mode
    void ButtonCancelClick();
    quint8 keptNightMode_ = 0;
    quint8 keptUltraHD4K_ = 0;
    bool programChange_ = false;
    bool large_ = false;   // laid out for a large screen
};
