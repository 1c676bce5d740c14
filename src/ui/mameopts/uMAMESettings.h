#pragma once

#include "ui/mameopts/MameEditorControls.h"

#include <QDialog>

#include <functional>

class QStackedWidget;
class QTreeWidget;

// "Emulator Settings": the full editor of MAME's options, on the main option file (Tag 0) or one
// custom option file of the chain (Tag 1). Its controls are named as the options' controls; the
// pages show and change `State`, which the reader fills and the writer saves on "Ok".
class TFormMAMESettings : public QDialog, public MameEditorControls {
    Q_OBJECT
public:
    explicit TFormMAMESettings(QWidget *parent = nullptr);

    // The game manuals folder, a setting of the program shown on the Folders page.
    QString ManualsFolder() const;
    void SetManualsFolder(const QString &folder);

    // The pages: 1 Folders .. 8 SDL.
    int CurrentPage() const { return page_; }
    void ShowPage(int page);
    void ShowEffectsPage(int subPage);
    // Loads everything (value lists, available options, files) as the window is shown.
    void FormShow();
    // "Reload Settings" and "Reset to Default".
    void ButtonReadFileClick();
    void ButtonResetToDefaultClick();
    // Copies between the controls and State.
    void StateToControls();
    void ControlsToState();
    // "Ok": saves; false when the window must stay open (a folder row is being edited).
    bool SaveAndClose();
    // The screen page's selector and boxes.
    void ScreensSelectorSelect();
    // The large-screen arrangement (4K mode).
    void LayoutMameSettingsLarge();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildForm();
    QWidget *BuildFoldersPage();
    QWidget *BuildVideoPage();
    QWidget *BuildVideo2Page();
    QWidget *BuildVideo3Page();
    QWidget *BuildLuaPage();
    QWidget *BuildInputPage();
    QWidget *BuildMiscPage();
    QWidget *BuildSdlPage();

    // Control makers beside those of MameEditorControls: each registers the control under its
    // object name. A gauge comes with its label and the option's range.
    TGaugeBar2 *Gauge(QWidget *group, const QString &name);
    TEditEx *Edit(QWidget *group, const QString &name, const QString &caption);
    TBitBtnEx *Button(QWidget *group, const QString &name, const QString &caption, std::function<void()> click);
    // An edit with buttons beside it on one row.
    TEditEx *EditRow(QWidget *group, const QString &name, const QString &caption,
                     std::initializer_list<std::pair<QString, std::function<void()>>> buttons);
    QTreeWidget *RowList(QWidget *group, const QString &name, const QStringList &headers);
    void MappingRows(QVBoxLayout *column, const QString &groupName, const QString &caption, const QString &stem);

    void SelectFile(const QString &edit, const QString &filter, const QString &title, int kind);
    void SelectMameFile(const QString &edit, int kind);
    void UpdateGaugeLabel(const QString &control) override;
    void ScreenBoxSelect(int field);
    void ApplyEnabledStates();
    void FillRowLists();
    void VideoOutputModeHelp();

    QStackedWidget *pages_ = nullptr;
    QList<TSpeedButtonEx *> pageButtons_;
    QList<TSpeedButtonEx *> effectButtons_;
    QWidget *panelVideo3b_ = nullptr;
    QWidget *panelVideo3c_ = nullptr;
    QTreeWidget *plugins_ = nullptr;
    QTreeWidget *chains_ = nullptr;
    QTreeWidget *bios_ = nullptr;
    QTreeWidget *languages_ = nullptr;
    QLabel *debuggerFont_ = nullptr;
    int page_ = 1;
    bool activated_ = false;
    bool filling_ = false;
    QString loadedChains_;
};
