#pragma once

// Real input of the window system (xdotool on the display the test runs on, see XvfbRun.h), for
// what synthesised events cannot show: Qt hands those to the window at once, while the window
// system's own input waits in its queue for the event loop, as the user's does.

#include "common/ChildProcessChecks.h"
#include "platform/UserInputDuringWaits.h"

#include <QKeyEvent>
#include <QProcess>
#include <QRasterWindow>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>

// A window that counts the clicks and keys that reach it.
class InputCountingWindow : public QRasterWindow {
public:
    int Presses = 0;
    int Keys = 0;
    int Marks = 0;   // Z: the tests' mark that everything sent before it has been handed on

protected:
    void mousePressEvent(QMouseEvent *) override { ++Presses; }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Modifiers pressed on their own are no key of the user's.
        if (event->key() == Qt::Key_Z)
            ++Marks;
        else if (event->key() != Qt::Key_Control && event->key() != Qt::Key_Shift && event->key() != Qt::Key_Alt)
            ++Keys;
    }
};

// Runs xdotool on this display and waits for it.
inline bool Xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(30000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// Presses Z and waits until the window has it: the window system hands input on in order, so
// whatever was still to come before it has come then.
inline bool AllHandedOn(InputCountingWindow &window)
{
    const int marks = window.Marks;
    return Xdotool({QStringLiteral("key"), QStringLiteral("z")})
        && ChildProcessChecks::WaitFor([&window, marks] { return window.Marks > marks; });
}

// Shows the window active with the pointer over it, where xdotool's clicks and keys reach it.
inline bool ShowForRealInput(InputCountingWindow &window, const QRect &geometry)
{
    window.setGeometry(geometry);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, 10000))
        return false;
    window.requestActivate();
    if (!QTest::qWaitForWindowActive(&window, 10000))
        return false;
    const QPoint inside = window.mapToGlobal(QPoint(geometry.width() / 2, geometry.height() / 2));
    return Xdotool({QStringLiteral("mousemove"), QString::number(inside.x()), QString::number(inside.y())}) && AllHandedOn(window);
}

// Clicks where the pointer is and presses A.
inline bool ClickAndKey()
{
    return Xdotool({QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("key"), QStringLiteral("a")});
}

// Another type-ahead limit of waits while it lives (SetTypeAheadLimit), so that a test makes a
// wait short or long whatever the machine's speed; the usual second afterwards.
class TypeAheadLimitScope {
public:
    explicit TypeAheadLimitScope(qint64 ms) { SetTypeAheadLimit(ms); }
    ~TypeAheadLimitScope() { SetTypeAheadLimit(-1); }
    TypeAheadLimitScope(const TypeAheadLimitScope &) = delete;
    TypeAheadLimitScope &operator=(const TypeAheadLimitScope &) = delete;
};

// A type-ahead limit that no wait of a test reaches: every wait under it is a short one.
inline constexpr qint64 TypeAheadBeyondAnyWaitMs = 3600 * 1000;

// Runs a wait that ends by itself, with a click and a key made as it begins, as a short wait
// however busy the machine is (under a type-ahead limit no wait reaches). False when the input
// could not be made or did not come.
inline bool ShortWaitWithInput(InputCountingWindow &window, const std::function<void()> &wait)
{
    const TypeAheadLimitScope shortWait(TypeAheadBeyondAnyWaitMs);
    window.Presses = window.Keys = 0;
    if (!ClickAndKey())
        return false;
    wait();
    return AllHandedOn(window);
}

// Set up before a wait: clicks and presses A once the wait has lasted past the usual type-ahead
// second, then runs `end`, which ends it. The first turn of events comes inside the wait, after its
// start, and the input is made more than a second after that turn.
inline void ClickAndKeyOnceTheWaitIsLong(QObject *context, const std::function<void()> &end)
{
    QTimer::singleShot(0, context, [context, end] {
        QTimer::singleShot(1200, Qt::PreciseTimer, context, [end] {
            ClickAndKey();
            end();
        });
    });
}
