#include "mainwindow/Startup.h"
#include "mainwindow/uMainWebPanel.h"
#include "platform/ChildProcesses.h"
#include "platform/PlatformServices.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // The watch that ends the emulators' process groups with the program is made while the
    // program is still small and has no other thread.
    StartProcessGroupWatch();
    PinLocalTimeZone();
    PrepareWebEngine();
    QApplication app(argc, argv);
    return RunProgram(app);
}
