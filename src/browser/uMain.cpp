#include "browser/uMain.h"

#include "app/Globals.h"
#include "app/Startup.h"
#include "app/uStatus.h"

#include <QGuiApplication>
#include <QTimer>

TFormMain::TFormMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QString::fromLatin1(ApplicationTitle) + QLatin1Char(' ') + VersionText);
    Runner.Window = this;
    if (UltraHD4KMode)
        resize(2300, 1200);
    else
        resize(1130, 570);
}

void TFormMain::ShowMainWindow() { show(); }

void TFormMain::MinimizeWindow() { showMinimized(); }

void TFormMain::RestoreWindow() { showNormal(); }

void TFormMain::BringToFrontAndFocus()
{
    raise();
    activateWindow();
    setFocus();
}

void TFormMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (StartupInProgress)
        QTimer::singleShot(0, this, &TFormMain::FirstActivation);
}

void TFormMain::FirstActivation()
{
    if (!StartupInProgress)
        return;
    StartupInProgress = false;
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    if (FormStatus) {
        FormStatus->StopStatusTimer(true);
        FormStatus->CloseStatus();
    }
    raise();
    activateWindow();
}
