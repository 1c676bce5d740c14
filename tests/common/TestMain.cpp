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

#include <string>

namespace {

// GoogleTest's patterns: "*" any text, "?" any one character.
bool MatchesTestPattern(const char *name, const char *pattern)
{
    if (*pattern == '\0')
        return *name == '\0';
    if (*pattern == '*')
        return MatchesTestPattern(name, pattern + 1) || (*name != '\0' && MatchesTestPattern(name + 1, pattern));
    return *name != '\0' && (*pattern == '?' || *pattern == *name) && MatchesTestPattern(name + 1, pattern + 1);
}

bool MatchesAnyTestPattern(const std::string &name, const std::string &patterns)
{
    size_t from = 0;
    while (from <= patterns.size()) {
        const size_t end = std::min(patterns.find(':', from), patterns.size());
        if (MatchesTestPattern(name.c_str(), patterns.substr(from, end - from).c_str()))
            return true;
        from = end + 1;
    }
    return false;
}

// A ctest entry's share of the program (ZV_TEST_ONLY: these tests alone; ZV_TEST_LEAVE_OUT: all
// but these; names joined with ":"), within the filter the run was given ("positive-negative").
std::string NarrowedTestFilter(const std::string &filter, const std::string &only, const std::string &leaveOut)
{
    const size_t dash = filter.find('-');
    std::string positive = filter.substr(0, dash);
    std::string negative = dash == std::string::npos ? std::string() : filter.substr(dash + 1);
    if (positive.empty())
        positive = "*";
    if (!only.empty()) {
        std::string kept;
        size_t from = 0;
        while (from <= only.size()) {
            const size_t end = std::min(only.find(':', from), only.size());
            const std::string name = only.substr(from, end - from);
            if (!name.empty() && MatchesAnyTestPattern(name, positive))
                kept += (kept.empty() ? "" : ":") + name;
            from = end + 1;
        }
        positive = kept.empty() ? std::string("*") : kept;
        if (kept.empty())
            negative = "*";   // none of them is asked for: nothing runs
    }
    if (!leaveOut.empty())
        negative += (negative.empty() ? "" : ":") + leaveOut;
    return negative.empty() ? positive : positive + "-" + negative;
}

}   // namespace

int main(int argc, char **argv)
{
    // A run for named tests (a test starting its own program again as a helper, or a developer's
    // choice) runs them whole, not the share of a sharded run or ctest entry it inherits through
    // the environment.
    for (int i = 1; i < argc; ++i)
        if (qstrncmp(argv[i], "--gtest_filter=", 15) == 0) {
            qunsetenv("GTEST_TOTAL_SHARDS");
            qunsetenv("GTEST_SHARD_INDEX");
            qunsetenv("ZV_TEST_ONLY");
            qunsetenv("ZV_TEST_LEAVE_OUT");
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
    const QByteArray only = qgetenv("ZV_TEST_ONLY"), leaveOut = qgetenv("ZV_TEST_LEAVE_OUT");
    if (!only.isEmpty() || !leaveOut.isEmpty())
        GTEST_FLAG_SET(filter, NarrowedTestFilter(GTEST_FLAG_GET(filter), only.toStdString(), leaveOut.toStdString()));
    return RUN_ALL_TESTS();
}
