#pragma once

#include "core/ArcadeEmulatorRegistry.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// "MAME and Arcade ROMs Folders": the ROM folders the program uses for each arcade emulator.
class TFormArcadeROMsFolders : public QDialog {
    Q_OBJECT
public:
    TFormArcadeROMsFolders(const ArcadeEmulatorRegistry &registry, QWidget *parent = nullptr,
                           const QString &extrasIniFile = QString());

    QListWidget *SystemSelector = nullptr;
    QLabel *LabelSystemTitle = nullptr;
    QPlainTextEdit *FoldersList = nullptr;
    QLabel *LabelWhereChanged = nullptr;
    QCheckBox *UseLargeIcons = nullptr;
    QPushButton *ButtonCancel = nullptr;

    void SystemSelectorItemSelectionChanged();

protected:
    void done(int result) override;

private:
    void ApplyIconSize();
    void LayoutLargeScreen();

    const ArcadeEmulatorRegistry &registry_;
    QString extrasIniFile_;
};

// The folders shown for a system: its ROM folder list without empty entries.
QStringList ArcadeRomFoldersText(const ArcadeEmulatorRegistry &registry, int system);

// Where a system's ROM folders come from and where the user changes them: the window only shows
// them.
QString ArcadeRomFoldersSourceText(int system);
