#include "mainwindow/Startup.h"
#include "mainwindow/uMainWebPanel.h"
#include "platform/ChildProcesses.h"
#include "platform/PlatformServices.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // A write to an output whose reader has gone (a closed terminal, a parent that stopped reading)
    // fails instead of ending the program.
    IgnoreBrokenPipes();
    // The watch that ends the emulators' runs with the program, however it ends.
    StartRunWatch();
    PinLocalTimeZone();
    KeepNoCacheWithoutAHome();
    PrepareWebEngine();
    QApplication app(argc, argv);
    return RunProgram(app);
}
