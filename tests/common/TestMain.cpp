#include "media/documents/WebPanel.h"
#include "media/icons/ProgramIcons.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test executable gets a QApplication, so widget tests and QtCore tests share one main.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareWebEngine();
    QApplication app(argc, argv);
    // Test program folders hold no interface icons: the report of missing icon files is dropped.
    MissingFilesReportHook() = [](const QString &) {};
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
