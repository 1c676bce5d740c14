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
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Waits with events running until the window stops changing size and place.
inline void SettleWindow(QWidget *window)
{
    QRect last;
    const QDeadlineTimer deadline(5000);
    int still = 0;
    while (still < 3 && !deadline.hasExpired()) {
        QTest::qWait(100);
        const QRect now = window->geometry();
        still = now == last ? still + 1 : 0;
        last = now;
    }
}

// A program folder with the fixture games lists and the program's own icons and pictures, so
// that the tool bar's buttons have the sizes they have for the user.
inline void PrepareProgramFolder(const QString &root, bool withLists)
{
    CopyTestFolder(QStringLiteral(ZV_PROGRAM_DIR "/resources/"), root + QStringLiteral("resources/"));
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
    EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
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
