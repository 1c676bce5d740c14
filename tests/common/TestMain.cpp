// One main for every test program. Each program gets the application object its layer needs:
// logic tests a QGuiApplication (pictures and fonts, no widgets), window tests a QApplication.
#ifdef ZV_TEST_WEBENGINE
#include "mainwindow/uMainWebPanel.h"
#endif
#include "platform/PlatformServices.h"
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
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // A run for named tests (a test starting its own program again as a helper, or a developer's
    // choice) runs them whole, not the share of a sharded run it inherits through the environment.
    for (int i = 1; i < argc; ++i)
        if (qstrncmp(argv[i], "--gtest_filter=", 15) == 0) {
            qunsetenv("GTEST_TOTAL_SHARDS");
            qunsetenv("GTEST_SHARD_INDEX");
        }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the program's start: Qt's own files stay out of folders that are not the user's.
    KeepQtFilesInUsersFolders();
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
    // No test opens a document or address with the desktop's applications: the desktop's opener is
    // one of the tests' own, which notes each target in a log ($ZV_TEST_OPENED_LOG) and succeeds.
    QTemporaryDir opener;
    if (opener.isValid()) {
        QFile script(opener.filePath(QStringLiteral("xdg-open")));
        if (script.open(QIODevice::WriteOnly)) {
            script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/opened.log\"\nexit 0\n");
            script.close();
            script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        }
        qputenv("PATH", opener.path().toLocal8Bit() + ':' + qgetenv("PATH"));
        qputenv("ZV_TEST_OPENED_LOG", opener.filePath(QStringLiteral("opened.log")).toLocal8Bit());
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
