#pragma once

// Runs one test of the running test program again inside an X server of its own (Xvfb), for what
// only a real window system shows: the offscreen platform the tests use composes no window. A
// window manager (openbox) joins it where stacking, frames or maximising matter.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

struct XvfbRun {
    bool Skipped = false;   // Xvfb or openbox not installed, or the test skipped itself there: Output says why
    bool Passed = false;
    QString Output;
};

struct XvfbOptions {
    QSize Screen{1280, 1024};
    bool WindowManager = false;     // openbox on the display before the test starts
    QProcessEnvironment ExtraEnv;   // added to the test's environment
};

// The screen of the display this test runs on has a window manager.
// `answer` gets what xprop printed, for a message when it never says so.
inline bool DisplayHasWindowManager(const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
                                    QByteArray *answer = nullptr)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
        return false;
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    const bool finished = p.waitForFinished(10000);
    const QByteArray output = p.readAll();
    if (answer)
        *answer = finished ? output : "xprop had not finished after 10 s: " + output;
    return finished && output.contains("window id");
}

// An X server of its own (with openbox when asked), ended with the object.
class PrivateDesktop {
public:
    // False with *why set when the tools are missing or did not start.
    bool Start(const XvfbOptions &options, QString *why)
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (xvfb.isEmpty()) {
            *why = QStringLiteral("Xvfb is not installed (Debian's xvfb): this needs a real X server");
            return false;
        }
        if (options.WindowManager && (openbox.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())) {
            *why = QStringLiteral("no window manager (openbox and xprop are needed)");
            return false;
        }
        // -displayfd picks a free display and writes its number to standard output. No lock file
        // and no socket file: the server leaves nothing outside the test's folder. What the
        // server and the window manager print goes to files: a pipe that nobody reads while the
        // test runs would stop them once full. -noreset: the server starts anew each time its
        // last client leaves, and the check whether the window manager is there (a client that
        // comes and goes) would then reset a window manager that was still connecting.
        server_.setStandardErrorFile(home_.filePath(QStringLiteral("Xvfb.log")));
        server_.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"), QStringLiteral("-nolock"),
                             QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-nolisten"),
                             QStringLiteral("unix"), QStringLiteral("-screen"), QStringLiteral("0"),
                             QStringLiteral("%1x%2x24").arg(options.Screen.width()).arg(options.Screen.height())});
        QByteArray display;
        const QDeadlineTimer serverDeadline(120000);
        while (!display.contains('\n') && server_.state() != QProcess::NotRunning && !serverDeadline.hasExpired()) {
            server_.waitForReadyRead(1000);
            display += server_.readAllStandardOutput();
        }
        display = display.trimmed();
        if (display.isEmpty()) {
            *why = QStringLiteral("Xvfb did not start: ") + LogOf(QStringLiteral("Xvfb.log"));
            return false;
        }
        Display = QStringLiteral(":") + QString::fromLatin1(display);
        Env = QProcessEnvironment::systemEnvironment();
        Env.insert(QStringLiteral("DISPLAY"), Display);
        if (!options.WindowManager)
            return true;
        // openbox keeps its session and cache files in the temporary folder.
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
            Env.insert(QString::fromLatin1(name), home_.path());
        wm_.setProcessEnvironment(Env);
        wm_.setProcessChannelMode(QProcess::MergedChannels);
        wm_.setStandardOutputFile(home_.filePath(QStringLiteral("openbox.log")));
        wm_.start(openbox, {});
        // A busy machine may take its time to start it: only a window manager that has ended, or
        // one still not there after two minutes, did not start.
        QElapsedTimer waited;
        waited.start();
        const QDeadlineTimer deadline(120000);
        QByteArray answer;
        while (!DisplayHasWindowManager(Env, &answer)) {
            if (deadline.hasExpired() || wm_.state() == QProcess::NotRunning) {
                *why = QStringLiteral("openbox did not start (%1 after %2 ms; xprop said: %3; openbox printed: %4)")
                           .arg(wm_.state() == QProcess::NotRunning ? QStringLiteral("it ended") : QStringLiteral("still running"))
                           .arg(waited.elapsed())
                           .arg(QString::fromLocal8Bit(answer.trimmed()), LogOf(QStringLiteral("openbox.log")));
                return false;
            }
            wm_.waitForFinished(100);   // notes its end, which only a wait on it does here
        }
        return true;
    }
    ~PrivateDesktop()
    {
        for (QProcess *p : {&wm_, &server_}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(3000))
                p->kill();
            p->waitForFinished(3000);
        }
    }
    QString Display;
    QProcessEnvironment Env;

private:
    QString LogOf(const QString &name) const
    {
        QFile file(home_.filePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll().trimmed()) : QString();
    }

    QTemporaryDir home_;
    QProcess server_;
    QProcess wm_;
};

// Runs the test named "Suite.Name" on a new X server with the xcb platform; the X server (and
// its window manager) ends with the run.
inline XvfbRun RunTestUnderXvfb(const QString &testName, int timeoutMs = 240000, const XvfbOptions &options = {})
{
    XvfbRun run;
    PrivateDesktop desktop;
    if (!desktop.Start(options, &run.Output)) {
        // Only a machine without the tools skips; a server or window manager that did not come
        // up, on a busy machine too, fails instead of leaving the checks unmade.
        run.Skipped = !run.Output.startsWith(QLatin1String("Xvfb did not start"))
            && !run.Output.startsWith(QLatin1String("openbox did not start"));
        return run;
    }
    QProcess test;
    QProcessEnvironment env = desktop.Env;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const QString &key : options.ExtraEnv.keys())
        env.insert(key, options.ExtraEnv.value(key));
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
    return run;
}

// Runs `check` in a child process of this test program on a private desktop (`options`); `test`
// is the running test's full name, `marker` an environment variable that tells the child it is
// one. No desktop to run on is a skip; the check skipping itself there is a failure.
inline void RunOnPrivateDesktop(const char *test, const char *marker, XvfbOptions options, const std::function<void()> &check,
                                int timeoutMs = 120000)
{
    if (qEnvironmentVariableIsSet(marker)) {
        if (QGuiApplication::platformName() != QLatin1String("xcb") || (options.WindowManager && !DisplayHasWindowManager()))
            GTEST_SKIP() << "no window manager on this display";
        check();
        return;
    }
    options.ExtraEnv.insert(QString::fromLatin1(marker), QStringLiteral("1"));
    const XvfbRun run = RunTestUnderXvfb(QString::fromLatin1(test), timeoutMs, options);
    if (run.Skipped && !run.Output.contains(QLatin1String("[  SKIPPED ]")))
        GTEST_SKIP() << run.Output.toStdString();
    EXPECT_TRUE(run.Passed && !run.Skipped) << run.Output.toStdString();
}
