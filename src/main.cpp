#include "app/Startup.h"
#include "browser/WebPanel.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    PrepareWebEngine();
    QApplication app(argc, argv);
    return RunProgram(app);
}
