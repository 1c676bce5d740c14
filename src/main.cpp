#include "mainwindow/Startup.h"
#include "mainwindow/uMainWebPanel.h"
#include "platform/ChildProcesses.h"
#include "platform/PassOnOutput.h"
#include "platform/PlatformServices.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Started without a standard descriptor (as some launchers do), the program would otherwise
    // write its output into whatever took that number next: the window system's connection.
    OpenClosedStandardDescriptors();
    // Neither Qt's warnings nor the program's own ever wait for an output nobody reads.
    InstallOwnMessageHandler();
    // A write to an output whose reader has gone (a closed terminal, a parent that stopped reading)
    // fails instead of ending the program.
    IgnoreBrokenPipes();
    // The watch that ends the emulators' runs with the program, however it ends.
    StartRunWatch();
    PinLocalTimeZone();
    // No file of Qt's follows a HOME that gives no home into the system's files.
    KeepQtFilesInUsersFolders();
    PrepareWebEngine();
    // Nothing another user may have put into the program's folder is loaded as a plugin.
    KeepPluginsOutOfProgramFolder();
    QApplication app(argc, argv);
    const int code = RunProgram(app);
    // The last warnings may still wait for their output.
    WriteOutWhatWaits(500);
    return code;
}
