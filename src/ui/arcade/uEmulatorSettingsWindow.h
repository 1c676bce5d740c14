#pragma once

#include "arcade/EmulatorSettingsFiles.h"
#include "ui/common/MameEditorParts.h"

#include <QDialog>
#include <QHash>
#include <QPixmap>
#include <QString>

#include <functional>

// What the openers hand to an emulator settings window.
struct EmulatorSettingsContext {
    int mode = 0;                 // 0 the emulator's defaults, 1 one game's or driver's file
    QString exePath;
    QString versionText;
    QString defaultsFile;         // the emulator's default settings file
    QString gameFile;             // mode 1: the game's or driver's file
    QString gameTitle;            // mode 1: the game's title, the header's title
    QString gameNameLine;         // mode 1: the main window's game name
    QString availabilityName;     // mode 1: the game's status
    QPixmap gameStatusIcon;       // mode 1: the game's icon in the list, the header's first picture
};

// The pattern the Supermodel, Daphne, ZiNc and SEGA Model 2 settings windows share: a header
// with the emulator's version and the file being edited, the settings body, and "Reload
// Settings", "Ok" and "Cancel" at the bottom. "Ok" saves (not while a folder name is being
// edited) and reports any file that could not be written; Esc and "Cancel" discard.
class TEmulatorSettingsWindow : public QDialog, public EditorControls {
    Q_OBJECT
public:
    TEmulatorSettingsWindow(const EmulatorSettingsContext &context, int system, QWidget *parent = nullptr);

    const EmulatorSettingsContext &Context() const { return context_; }
    // "Reload Settings": reads the files into the controls.
    virtual void ButtonReadFileClick() = 0;
    // Writes the controls' values; the opener then re-reads the ROM folders.
    virtual SettingsSaveResult SaveSettings() = 0;
    // Shows a failed save (its lines); the program's message box unless a test replaces it.
    std::function<void(const QStringList &errors)> ShowSaveErrors;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    // The header's bar in the emulator's tint of the mode, its texts readable on it, and its two
    // pictures: the emulator's and "info" for the defaults, the game's and the emulator's for a
    // game's file.
    void ColorHeader();
    // Called once before the first showing, after the body is built.
    virtual void FormShow();
    // The body's columns, left to right.
    QVBoxLayout *Column(int column);
    TEditEx *EditWithButton(QGroupBox *group, const QString &name, const QString &caption, const QString &button,
                            std::function<void()> click);
    TFolderListEditor *FolderList(QVBoxLayout *column, const QString &caption, bool withStates);
    // Per-game mode: the folder group is read only.
    void SetHeader(const QString &title, const QString &versionLine, const QString &fileLine, const QString &statusLine);
    // The large-screen layout: font size 16 and the window's size.
    void ApplyLargeLayout(int width, int height);

    TFolderListEditor *folders_ = nullptr;

private:
    EmulatorSettingsContext context_;
    int system_ = 0;
    QGridLayout *body_ = nullptr;
    QHash<int, QVBoxLayout *> columns_;
};
