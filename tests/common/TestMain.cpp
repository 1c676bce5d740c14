// One main for every test program. Each program gets the application object its layer needs:
// logic tests a QGuiApplication (pictures and fonts, no widgets), window tests a QApplication.
#ifdef ZV_TEST_WEBENGINE
#include "mainwindow/uMainWebPanel.h"
#endif
#ifdef ZV_TEST_ICONS
#include "media/icons/ProgramIcons.h"
#endif
#ifdef ZV_TEST_MESSAGE_BOX
#include "ui/common/uMessageBox.h"
#endif

#ifdef ZV_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef ZV_TEST_WEBENGINE
    PrepareWebEngine();
#endif
    TestApplication app(argc, argv);
#ifdef ZV_TEST_MESSAGE_BOX
    // Window tests see logic's messages in the program's message box, as the program does.
    InstallUserMessageReporters();
#endif
#ifdef ZV_TEST_ICONS
    // Test program folders hold no interface icons: the report of missing icon files is dropped.
    MissingFilesReportHook() = [](const QString &) {};
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
