#include "mainwindow/Startup.h"
#include "mainwindow/uMainWebPanel.h"
#include "platform/PlatformServices.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    PinLocalTimeZone();
    PrepareWebEngine();
    QApplication app(argc, argv);
    return RunProgram(app);
}
