// What the user does while the program cannot answer goes nowhere: not to the windows during a
// long pass or wait, and not to them afterwards either.

#include "platform/UserInputDuringWaits.h"

#include "common/RealInput.h"
#include "common/XvfbRun.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeySequence>
#include <QProcess>
#include <QRasterWindow>
#include <QShortcut>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// The counting window placed where a case needs it, a dialog of another window if it says so.
class CountingWindow : public InputCountingWindow {
public:
    explicit CountingWindow(const QRect &geometry, Qt::WindowType type = Qt::Window, QWindow *parent = nullptr)
    {
        setFlags(type);
        setTransientParent(parent);
        setGeometry(geometry);
    }
};

bool ShowAndWait(QWindow &window)
{
    window.show();
    return QTest::qWaitForWindowExposed(&window, 10000);
}

void Click(QWindow &window)
{
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
}

// Runs `pass` from the event loop, as a command runs, and returns once the loop has been back at
// its top after it.
void RunFromEventLoop(const std::function<void()> &pass)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&loop, &pass] {
        pass();
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
    });
    loop.exec();
}

// Pumps events every 20 ms for `ms` milliseconds, with no scope of its own: a reload's keep-alive.
void PumpFor(qint64 ms)
{
    QElapsedTimer pass;
    pass.start();
    while (pass.elapsed() < ms) {
        QThread::msleep(20);
        ProcessEventsDroppingInput();
    }
}

} // namespace

// During a wait the program's windows get no click, key or shortcut; afterwards they answer again.
TEST(UserInputDuringWaits, AWaitsWindowsGetNoClickKeyOrShortcut)
{
    CountingWindow window(QRect(50, 50, 200, 150));
    ASSERT_TRUE(ShowAndWait(window));
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10000));
    int shortcuts = 0;
    QShortcut shortcut(QKeySequence(QStringLiteral("Ctrl+K")), &window);
    QObject::connect(&shortcut, &QShortcut::activated, [&shortcuts] { ++shortcuts; });
    const auto act = [&window] {
        Click(window);
        QTest::keyClick(&window, Qt::Key_A);
        QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
    };
    {
        const DropUserInputScope wait;
        act();
        ProcessEventsDroppingInput();
    }
    EXPECT_EQ(window.Presses, 0);
    EXPECT_EQ(window.Keys, 0);
    EXPECT_EQ(shortcuts, 0);
    act();
    EXPECT_EQ(window.Presses, 1) << "the window answers again once the wait has ended";
    EXPECT_EQ(window.Keys, 1);
    EXPECT_EQ(shortcuts, 1);
}

// The window that reports the wait (named for it), a modal window the wait opens itself (a
// question it asks) and a pop-up keep answering; a modal window that was up when the wait began
// does not.
TEST(UserInputDuringWaits, TheStatusWindowAndTheWaitsOwnQuestionsKeepAnswering)
{
    CountingWindow main(QRect(0, 0, 300, 200));
    CountingWindow status(QRect(320, 0, 200, 100), Qt::Tool);
    ASSERT_TRUE(ShowAndWait(main));
    ASSERT_TRUE(ShowAndWait(status));
    KeepAnsweringDuringWaits(&status);
    {
        const DropUserInputScope wait;
        Click(main);
        Click(status);
        CountingWindow question(QRect(100, 100, 200, 100), Qt::Dialog, &main);
        question.setModality(Qt::ApplicationModal);
        ASSERT_TRUE(ShowAndWait(question));
        Click(question);
        CountingWindow popup(QRect(120, 120, 80, 80), Qt::Popup, &question);
        ASSERT_TRUE(ShowAndWait(popup));
        Click(popup);
        EXPECT_EQ(popup.Presses, 1);
        EXPECT_EQ(question.Presses, 1);
    }
    EXPECT_EQ(main.Presses, 0);
    EXPECT_EQ(status.Presses, 1);

    // A wait begun from a modal window (a scan started in a tool window): that window is the one
    // that cannot answer, the question the wait asks can.
    CountingWindow tool(QRect(40, 40, 250, 150), Qt::Dialog, &main);
    tool.setModality(Qt::ApplicationModal);
    ASSERT_TRUE(ShowAndWait(tool));
    {
        const DropUserInputScope wait;
        Click(tool);
        CountingWindow question(QRect(100, 100, 200, 100), Qt::Dialog, &tool);
        question.setModality(Qt::ApplicationModal);
        ASSERT_TRUE(ShowAndWait(question));
        Click(question);
        EXPECT_EQ(question.Presses, 1);
    }
    EXPECT_EQ(tool.Presses, 0);
    Click(tool);
    EXPECT_EQ(tool.Presses, 1);
}

// A pass of many short pumps with no scope around it is one wait, until the thread is back at its
// event loop: input the thread handles right after a long one (the rest of the batch a command
// came with) is dropped, after a short one it is answered; once the loop has been back at its top
// the windows answer, also after a pass that ended its own event loop.
TEST(UserInputDuringWaits, APassOfShortPumpsLastsUntilTheEventLoopsTop)
{
    CountingWindow window(QRect(50, 50, 200, 150));
    ASSERT_TRUE(ShowAndWait(window));
    struct Case {
        qint64 passMs;
        int rightAfter;   // clicks the window has answered right after the pass
    };
    for (const Case &c : {Case{1100, 0}, Case{100, 1}}) {
        // The short pass is short under a limit no pass reaches, however busy the machine; the long
        // one has lasted past the usual second by its own clock.
        std::optional<TypeAheadLimitScope> limit;
        if (c.passMs < 1000)
            limit.emplace(TypeAheadBeyondAnyWaitMs);
        window.Presses = 0;
        int rightAfter = -1;
        int atLoopTop = -1;
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            PumpFor(c.passMs);
            Click(window);
            rightAfter = window.Presses;
            // A timer's time out is handled only after the loop's next wait for events.
            QTimer::singleShot(20, &loop, [&] {
                Click(window);
                atLoopTop = window.Presses - rightAfter;
                loop.quit();
            });
        });
        loop.exec();
        EXPECT_EQ(rightAfter, c.rightAfter) << "a click right after a pass of " << c.passMs << " ms";
        EXPECT_EQ(atLoopTop, 1) << "a click once the event loop has been back at its top, after a pass of " << c.passMs << " ms";
    }

    window.Presses = 0;
    {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&loop] {
            PumpFor(1100);
            loop.quit();
        });
        loop.exec();
    }
    Click(window);
    EXPECT_EQ(window.Presses, 1) << "a click after a pass that ended its own event loop";
}

namespace {

constexpr const char *XInputChild = "ZV_INPUT_DURING_WAITS_CHILD";

// Presses Z and waits until the window has it: the window system hands input on in order, so
// whatever was still to come before it has come then.
bool AllHandedOn(CountingWindow &window)
{
    const int marks = window.Marks;
    if (!Xdotool({QStringLiteral("key"), QStringLiteral("z")}))
        return false;
    QElapsedTimer waited;
    waited.start();
    while (window.Marks == marks && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return window.Marks > marks;
}

// The real window system holds back what the user does while the window thread is busy, and Qt's
// own way of keeping a window alive without the user's input only defers it: clicks made during a
// long pass then ran as commands once it ended. Here the clicks are real X input (xdotool).
void CheckInputOfALongWaitIsNotReplayed()
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "xdotool is not installed";
    CountingWindow window(QRect(100, 100, 300, 200));
    ASSERT_TRUE(ShowAndWait(window));
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10000));
    const QPoint inside = window.mapToGlobal(QPoint(150, 100));
    ASSERT_TRUE(Xdotool({QStringLiteral("mousemove"), QString::number(inside.x()), QString::number(inside.y())}));
    ASSERT_TRUE(AllHandedOn(window)) << "keys do not reach the window";

    struct Case {
        const char *pass;
        std::function<void()> rest;   // the rest of the pass, after the user's click and key
    };
    const Case cases[] = {
        {"a pass that hands events on", [] {
             QElapsedTimer pass;
             pass.start();
             while (pass.elapsed() < 1500) {
                 QThread::msleep(20);
                 ProcessEventsDroppingInput();
             }
         }},
        {"a pass that holds the thread", [] { QThread::msleep(1200); }},
        {"a pass that hands events on at first only", [] {
             for (int i = 0; i < 10; ++i) {
                 QThread::msleep(20);
                 ProcessEventsDroppingInput();
             }
             QThread::msleep(1000);
         }},
    };
    for (const Case &c : cases) {
        window.Presses = window.Keys = 0;
        {
            const DropUserInputScope wait;
            ASSERT_TRUE(Xdotool({QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("key"), QStringLiteral("a")}));
            c.rest();
        }
        ASSERT_TRUE(AllHandedOn(window));
        EXPECT_EQ(window.Presses, 0) << c.pass;
        EXPECT_EQ(window.Keys, 0) << c.pass;
    }

    // Input of a short wait is typed ahead: answered once the wait ends.
    window.Presses = window.Keys = 0;
    ASSERT_TRUE(Xdotool({QStringLiteral("key"), QStringLiteral("b")}));
    {
        const DropUserInputScope wait;
        ProcessEventsDroppingInput();
    }
    ASSERT_TRUE(AllHandedOn(window));
    EXPECT_EQ(window.Keys, 1) << "a key pressed during a short wait";

    // With nothing running a click and a key reach the window, and nothing held back comes with
    // them.
    window.Presses = window.Keys = 0;
    ASSERT_TRUE(Xdotool({QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("key"), QStringLiteral("c")}));
    ASSERT_TRUE(AllHandedOn(window));
    EXPECT_EQ(window.Presses, 1);
    EXPECT_EQ(window.Keys, 1);
}

} // namespace

TEST(UserInputDuringWaits, InputOfALongWaitIsNotReplayedAfterIt)
{
    RunOnPrivateDesktop("UserInputDuringWaits.InputOfALongWaitIsNotReplayedAfterIt", XInputChild, XvfbOptions{},
                        CheckInputOfALongWaitIsNotReplayed);
}

namespace {

constexpr const char *PumpsChild = "ZV_INPUT_DURING_PUMPS_CHILD";

// A reload kept alive by short pumps with no scope around it (a view mode change, the load after a
// list's creation) let a click and a shortcut made seconds into it run once it ended: each pump was
// a wait of its own, far under a second. Here the pass runs from the event loop, as a command does,
// and the click, key and shortcut are real X input made during it.
void CheckPassesOfShortPumpsFollowTheRule()
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "xdotool is not installed";
    InputCountingWindow window;
    ASSERT_TRUE(ShowForRealInput(window, QRect(100, 100, 300, 200))) << "clicks and keys do not reach the window";
    int shortcuts = 0;
    QShortcut shortcut(QKeySequence(QStringLiteral("Ctrl+T")), &window);
    QObject::connect(&shortcut, &QShortcut::activated, [&shortcuts] { ++shortcuts; });
    const auto act = [] {
        return Xdotool({QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("key"), QStringLiteral("ctrl+t"),
                        QStringLiteral("key"), QStringLiteral("a")});
    };

    struct Case {
        const char *pass;
        std::function<void()> run;   // the pass, which makes the user's input on its way
    };
    const Case cases[] = {
        {"a reload of short pumps, the input 2.5 s into its 4 s", [&act] {
             PumpFor(2500);
             EXPECT_TRUE(act());
             PumpFor(1500);
         }},
        {"a scope, then the work its caller goes on with", [&act] {
             {
                 const DropUserInputScope load;
                 PumpFor(600);
             }
             PumpFor(400);
             EXPECT_TRUE(act());
             PumpFor(500);
         }},
    };
    for (const Case &c : cases) {
        window.Presses = window.Keys = shortcuts = 0;
        RunFromEventLoop(c.run);
        ASSERT_TRUE(AllHandedOn(window));
        EXPECT_EQ(window.Presses, 0) << c.pass;
        EXPECT_EQ(window.Keys, 0) << c.pass;
        EXPECT_EQ(shortcuts, 0) << c.pass;
    }

    // A short pass types its input ahead: answered once the thread is back at its loop.
    {
        const TypeAheadLimitScope shortPass(TypeAheadBeyondAnyWaitMs);
        window.Presses = window.Keys = shortcuts = 0;
        RunFromEventLoop([&act] {
            PumpFor(100);
            EXPECT_TRUE(act());
            PumpFor(100);
        });
        ASSERT_TRUE(AllHandedOn(window));
    }
    EXPECT_EQ(window.Presses, 1) << "a click made during a short pass";
    EXPECT_EQ(window.Keys, 1) << "a key pressed during a short pass";
    EXPECT_EQ(shortcuts, 1) << "a shortcut pressed during a short pass";
}

} // namespace

TEST(UserInputDuringWaits, PassesOfShortPumpsFollowTheRule)
{
    RunOnPrivateDesktop("UserInputDuringWaits.PassesOfShortPumpsFollowTheRule", PumpsChild, XvfbOptions{},
                        CheckPassesOfShortPumpsFollowTheRule);
}

namespace {

constexpr const char *QuestionChild = "ZV_INPUT_AFTER_QUESTION_CHILD";

// The pass is a scope, or pumps with none run from the event loop. It runs under a type-ahead limit
// no wait reaches and is made long by ageing it past that limit, so that the click after the
// question is typed ahead only because the answer made the wait count anew, however busy the machine.
void CheckInputAfterAQuestionOfALongPass(bool scoped)
{
    const TypeAheadLimitScope limit(TypeAheadBeyondAnyWaitMs);
    InputCountingWindow window;
    ASSERT_TRUE(ShowForRealInput(window, QRect(100, 100, 300, 200))) << "clicks and keys do not reach the window";
    bool answered = false;
    const auto pass = [&window, &answered] {
        PumpFor(100);   // the pumps with no scope begin their wait here
        AgeTheWait(2 * TypeAheadBeyondAnyWaitMs);
        EXPECT_TRUE(ClickAndKey());   // input of the long pass
        PumpFor(200);
        // The question, away from the pointer; Q answers it.
        InputCountingWindow question;
        question.setFlags(Qt::Dialog);
        question.setTransientParent(&window);
        question.setModality(Qt::ApplicationModal);
        question.setGeometry(600, 400, 200, 100);
        question.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&question, 10000));
        question.requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&question, 10000));
        QEventLoop asked;
        QTimer::singleShot(0, &question, [] { Xdotool({QStringLiteral("key"), QStringLiteral("q")}); });
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, &question, [&question, &asked] {
            if (question.Keys > 0) {
                question.hide();
                asked.quit();
            }
        });
        answer.start(10);
        asked.exec();
        answered = question.Keys > 0;
        window.requestActivate();   // as the program brings its window back
        for (int i = 0; i < 50 && !window.isActive(); ++i) {
            QThread::msleep(10);
            ProcessEventsDroppingInput();
        }
        // The user clicks the window at once; the rest of the pass is short.
        EXPECT_TRUE(Xdotool({QStringLiteral("click"), QStringLiteral("1")}));
        for (int i = 0; i < 3; ++i)
            ProcessEventsDroppingInput();
    };
    if (scoped) {
        const DropUserInputScope wait;
        pass();
    } else {
        RunFromEventLoop(pass);
    }
    EXPECT_TRUE(answered) << "the question got its key";
    EXPECT_TRUE(AllHandedOn(window));
    EXPECT_EQ(window.Presses, 1) << "a click made right after the question was answered, " << (scoped ? "a scope" : "pumps");
    EXPECT_EQ(window.Keys, 0) << "the key of the long pass, " << (scoped ? "a scope" : "pumps");
}

// A long pass that asks the user a question (a run's error box) gives the window back once the
// question is answered: a click made right after it, while the short rest of the pass runs, is
// answered when the pass ends, not dropped as input of the long pass.
void CheckInputAfterAQuestionOfALongPassIsAnswered()
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "xdotool is not installed";
    for (const bool scoped : {true, false})
        CheckInputAfterAQuestionOfALongPass(scoped);
}

} // namespace

TEST(UserInputDuringWaits, InputAfterAQuestionOfALongPassIsAnswered)
{
    RunOnPrivateDesktop("UserInputDuringWaits.InputAfterAQuestionOfALongPassIsAnswered", QuestionChild, XvfbOptions{},
                        CheckInputAfterAQuestionOfALongPassIsAnswered);
}

namespace {

constexpr const char *FirstSecondChild = "ZV_INPUT_FIRST_SECOND_CHILD";

// A click, a shortcut and a key made as a wait on an event loop begins (they wait in the window
// system's queue), then, once the wait is long, another click and key, and the wait ends. Within
// a TypeAheadFirstSecondScope the first ones are answered after the wait, the later ones dropped,
// whether the wait's own loop hands over what it held or a pump inside it does first (the busy
// notice shown at that second paints so); without the scope the rule drops both.
void CheckAWaitsFirstSecondIsTypedAheadWhereAskedFor()
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "xdotool is not installed";
    InputCountingWindow window;
    ASSERT_TRUE(ShowForRealInput(window, QRect(100, 100, 300, 200))) << "clicks and keys do not reach the window";
    int shortcuts = 0;
    QShortcut shortcut(QKeySequence(QStringLiteral("Ctrl+T")), &window);
    QObject::connect(&shortcut, &QShortcut::activated, [&shortcuts] { ++shortcuts; });
    const struct {
        const char *what;
        bool kept;
        bool pumpFirst;   // a pump in the wait hands over first; the wait made long by ageing it
    } rows[] = {
        {"kept, handed over by the wait's loop", true, false},
        {"kept, handed over by a pump in the wait", true, true},
        {"not kept", false, false},
    };
    for (const auto &r : rows) {
        window.Presses = window.Keys = shortcuts = 0;
        {
            std::optional<TypeAheadFirstSecondScope> firstSecond;
            if (r.kept)
                firstSecond.emplace();
            std::optional<TypeAheadLimitScope> limit;
            QEventLoop wait;
            if (r.pumpFirst) {
                limit.emplace(TypeAheadBeyondAnyWaitMs);
                QTimer::singleShot(0, &wait, [&wait] {
                    AgeTheWait(2 * TypeAheadBeyondAnyWaitMs);
                    ProcessEventsDroppingInput();
                    EXPECT_TRUE(ClickAndKey());
                    wait.quit();
                });
            } else {
                ClickAndKeyOnceTheWaitIsLong(&wait, [&wait] { wait.quit(); });
            }
            ASSERT_TRUE(Xdotool({QStringLiteral("click"), QStringLiteral("1"), QStringLiteral("key"), QStringLiteral("ctrl+t"),
                                 QStringLiteral("key"), QStringLiteral("b")}));
            RunWaitLoop(wait);
        }
        ASSERT_TRUE(AllHandedOn(window));
        EXPECT_EQ(window.Presses, r.kept ? 1 : 0) << r.what;
        EXPECT_EQ(window.Keys, r.kept ? 1 : 0) << r.what;
        EXPECT_EQ(shortcuts, r.kept ? 1 : 0) << r.what;
    }
}

} // namespace

TEST(UserInputDuringWaits, AWaitsFirstSecondIsTypedAheadWhereAskedFor)
{
    RunOnPrivateDesktop("UserInputDuringWaits.AWaitsFirstSecondIsTypedAheadWhereAskedFor", FirstSecondChild, XvfbOptions{},
                        CheckAWaitsFirstSecondIsTypedAheadWhereAskedFor);
}
