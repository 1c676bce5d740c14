#pragma once

// The main window started as the program's own start does it, in the current program folder, and
// checks that run on a private desktop (Xvfb with openbox) of a given screen size.

#include "core/BusyGuard.h"
#include "core/DataPaths.h"
#include "core/Globals.h"
#include "mainwindow/Startup.h"
#include "mainwindow/uMain.h"

#include "common/TestFiles.h"
#include "common/XvfbRun.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <unistd.h>

// Waits with events running until the window manager has done what the window waits on (the
// window framed, and filling the screen's free area while maximised), no event posted to the
// program is left and the window has kept its size and place for a few rounds of events; a minute
// at most, which only a window manager that never does it takes. The rounds are short: what moves
// the window comes as events, and the window manager's own steps are checked for by what they do,
// not waited out.
inline void SettleWindow(QWidget *window)
{
    const auto placed = [window] {
        const QWindow *handle = window->windowHandle();
        if (!handle || !handle->isExposed() || window->frameGeometry() == window->geometry())
            return false;
        if (!window->isMaximized())
            return true;
        const QRect free = window->screen()->availableGeometry();
        return window->frameGeometry().width() >= free.width() && window->frameGeometry().height() >= free.height();
    };
    QRect last;
    int still = 0;
    const QDeadlineTimer deadline(60000);
    while (still < 3 && !deadline.hasExpired()) {
        QTest::qWait(20);
        QCoreApplication::sendPostedEvents();
        const QRect now = window->geometry();
        still = now == last && placed() ? still + 1 : 0;
        last = now;
    }
}

// A copy of the program's own icons and pictures, made once for the whole run: a program folder
// takes them as hard links (the program replaces a file, never writes into it), so that every
// start finds them without copying 6 MB again.
inline QString SharedProgramResources()
{
    static QTemporaryDir shared;
    static const bool copied = [] {
        CopyTestFolder(QStringLiteral(ZV_PROGRAM_DIR "/resources/"), shared.path() + QStringLiteral("/resources/"));
        return true;
    }();
    Q_UNUSED(copied);
    return shared.path() + QStringLiteral("/resources/");
}

// A program folder with the fixture games lists and the program's own icons and pictures, so
// that the tool bar's buttons have the sizes they have for the user.
inline void PrepareProgramFolder(const QString &root, bool withLists)
{
    const QString resources = SharedProgramResources();
    QDirIterator it(resources, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = root + QStringLiteral("resources/") + QDir(resources).relativeFilePath(file);
        QDir().mkpath(target.left(target.lastIndexOf(QLatin1Char('/'))));
        if (::link(QFile::encodeName(file).constData(), QFile::encodeName(target).constData()) != 0)
            QFile::copy(file, target);
    }
    if (withLists)
        CopyTestFolder(QStringLiteral(ZV_TEST_DATA_DIR "/lists/"), root);
}

// The program's start in ProgramFolder, until the window is past its start-up: the large-screen
// mode from the screen and the main INI, the colour sets and Night Mode, the window shown.
inline std::unique_ptr<TFormMain> StartProgram()
{
    NightModeEnabled = 1;   // until the main INI is read, as at the program's start
    UltraHD4KMode = UltraHD4KStartValue(GetMainIniFile(), QGuiApplication::primaryScreen()->size());
    auto main = std::make_unique<TFormMain>();
    LoadStartupLooks(*main);
    main->ShowMainWindow();
    const QDeadlineTimer deadline(60000);
    while (main->StartupInProgress && !deadline.hasExpired())
        QTest::qWait(20);
    EXPECT_FALSE(main->StartupInProgress) << "the start-up did not end";
    EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get(), 60000));
    SettleWindow(main.get());
    return main;
}

// Closes the window as "Exit" does (the settings are saved) and frees it.
inline void CloseProgram(std::unique_ptr<TFormMain> &main)
{
    main->close();
    main.reset();
    SetBusyEndedHook(nullptr);
}

// Runs `check` on a private desktop of that screen size with a window manager (RunOnPrivateDesktop);
// the process-wide mode flags the starts set are put back after it.
inline void RunOnDesktopOfSize(const char *test, const char *marker, QSize screen, const std::function<void()> &check)
{
    XvfbOptions options;
    options.Screen = screen;
    options.WindowManager = true;
    RunOnPrivateDesktop(test, marker, options, [&] {
        ASSERT_EQ(QGuiApplication::primaryScreen()->size(), screen);
        const quint8 was4K = UltraHD4KMode;
        const quint8 wasNight = NightModeEnabled;
        check();
        UltraHD4KMode = was4K;
        NightModeEnabled = wasNight;
    }, 400000);
}
