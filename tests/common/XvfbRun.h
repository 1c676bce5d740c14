#pragma once

// Runs one test of the running test program again inside an X server of its own (Xvfb), for what
// only a real window system shows: the offscreen platform the tests use composes no window.

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

struct XvfbRun {
    bool Skipped = false;   // no Xvfb, or the test skipped itself there: Output says why
    bool Passed = false;
    QString Output;
};

// Runs the test named "Suite.Name" under a new Xvfb with the xcb platform; the X server ends
// with the run.
inline XvfbRun RunTestUnderXvfb(const QString &testName, int timeoutMs = 240000)
{
    XvfbRun run;
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        run.Skipped = true;
        run.Output = QStringLiteral("Xvfb is not installed (Debian's xvfb): this needs a real X server");
        return run;
    }
    QProcess server;
    // -displayfd picks a free display and writes its number to standard output.
    server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QByteArray display;
    while (server.waitForReadyRead(15000)) {
        display += server.readAllStandardOutput();
        if (display.contains('\n'))
            break;
    }
    display = display.trimmed();
    if (display.isEmpty()) {
        server.kill();
        server.waitForFinished();
        run.Output = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(server.readAllStandardError());
        return run;
    }
    QProcess test;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(display));
    test.setProcessEnvironment(env);
    test.setProcessChannelMode(QProcess::MergedChannels);
    test.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + testName});
    if (!test.waitForFinished(timeoutMs)) {
        test.kill();
        test.waitForFinished();
        run.Output = QStringLiteral("the run under Xvfb took too long\n");
    }
    run.Output += QString::fromLocal8Bit(test.readAll());
    run.Passed = test.exitStatus() == QProcess::NormalExit && test.exitCode() == 0
        && run.Output.contains(QLatin1String("[  PASSED  ] 1 test"));
    run.Skipped = run.Output.contains(QLatin1String("[  SKIPPED ] 1 test"));
    server.terminate();
    if (!server.waitForFinished(10000)) {
        server.kill();
        server.waitForFinished();
    }
    return run;
}
