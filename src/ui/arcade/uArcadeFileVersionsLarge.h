#pragma once

#include "core/ArcadeEmulatorRegistry.h"

#include <QDialog>
#include <QList>

// One panel of "MAME and Arcade Files Versions".
struct FileVersionsPanel {
    int system = 0;
    QString title;            // the emulator's long name
    QString executable;
    QString versionLines;     // "Emulator   : ..." and "Games List: ..."
};

// The text from the first " v" on without the blank ("MAME v0.251" -> "v0.251"); the whole text
// when there is none.
QString VersionFromV(const QString &text);
// The panels, one per system with an existing executable and a games list, in system order.
QList<FileVersionsPanel> FileVersionsPanels(const ArcadeEmulatorRegistry &registry);

// "MAME and Arcade Files Versions": the executable, its version and the games list's version of
// every configured emulator.
class TFormArcadeFileVersionsLarge : public QDialog {
    Q_OBJECT
public:
    // The panels' spacing, and in the large-screen mode their width and the margin the window
    // adds around them.
    static constexpr int PanelGap = 4;
    static constexpr int LargePanelWidth = 750;
    static constexpr int LargeScreenMargin = 16;

    TFormArcadeFileVersionsLarge(const QList<FileVersionsPanel> &panels, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// "Arcade Files Versions": opens the window when there is something to show.
void MenuViewFilesVersionsClick(const ArcadeEmulatorRegistry &registry, QWidget *parent);
