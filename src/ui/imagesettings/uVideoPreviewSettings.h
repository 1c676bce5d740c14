#pragma once

#include "core/DisplaySettings.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
struct TEasyGameInfo;

// "Video Preview Settings: Watch Game Videos With a Media Player": a video folder per system, the
// media player with its parameters, the dummy video's parameters and the four switches. Works on
// a copy; the opener takes Result() after "Ok".
class TFormVideoPreviewSettings : public QDialog {
    Q_OBJECT
public:
    TFormVideoPreviewSettings(const VideoPreviewSettings &settings, const TEasyGameInfo *selectedGame,
                              QWidget *parent = nullptr);

    // The settings as the window shows them.
    VideoPreviewSettings Result() const;
    // The parameters saved for a player (read when another player is chosen).
    std::function<QString(const QString &player)> SavedParameters;
    std::function<QString(const QString &prompt)> ChooseFolder;
    std::function<QString()> ChoosePlayer;

    void SelectSystem(bool arcade, int system);

    QListWidget *SystemsVideoPreview = nullptr;
    QLabel *LabelSystemType = nullptr;
    QLabel *LabelSystemTitle = nullptr;
    QLabel *LabelSystemNotAvailable = nullptr;
    QLineEdit *VideoPreviewFolder = nullptr;
    QLineEdit *VideoPreviewMediaPlayerExecutable = nullptr;
    QLineEdit *VideoPreviewMediaPlayerParameters = nullptr;
    QLineEdit *VideoPreviewDummyVideoParameters = nullptr;
    QCheckBox *VideoPreviewEnabled = nullptr;
    QCheckBox *VideoPreviewParentGameVideo = nullptr;
    QCheckBox *VideoPreviewAutoPlay = nullptr;
    QCheckBox *VideoPreviewPlayDummyVideo = nullptr;
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonCancel = nullptr;

private:
    QString *CurrentFolder();
    VideoPreviewSettings saved_;
    VideoPreviewSettings work_;
    bool arcade_ = true;
    int system_ = -1;
    bool settingUp_ = true;
};
