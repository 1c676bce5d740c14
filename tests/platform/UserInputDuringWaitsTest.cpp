// What the user does while the program cannot answer goes nowhere: not to the windows during a
// long pass or wait, and not to them afterwards either.

#include "platform/UserInputDuringWaits.h"

#include "common/RealInput.h"
#include "common/XvfbRun.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeySequence>
#include <QProcess>
#include <QRasterWindow>
#include <QShortcut>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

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

constexpr const char *QuestionChild = "ZV_INPUT_AFTER_QUESTION_CHILD";

// One try: false when the click left xdotool later than the answered question's type-ahead
// second allows (a busy machine), which makes it input of a long wait by the rule.
bool TryInputAfterAQuestionOfALongPass()
{
    InputCountingWindow window;
    EXPECT_TRUE(ShowForRealInput(window, QRect(100, 100, 300, 200))) << "clicks and keys do not reach the window";
    bool answered = false;
    bool timely = false;
    {
        const DropUserInputScope pass;
        EXPECT_TRUE(ClickAndKey());   // input of the long pass
        QElapsedTimer took;
        took.start();
        while (took.elapsed() < 1200) {
            QThread::msleep(20);
            ProcessEventsDroppingInput();
        }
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
        QElapsedTimer sinceAnswer;
        QObject::connect(&answer, &QTimer::timeout, &question, [&question, &asked, &sinceAnswer] {
            if (question.Keys > 0) {
                question.hide();
                sinceAnswer.start();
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
        timely = sinceAnswer.elapsed() < 800;
        for (int i = 0; i < 3; ++i)
            ProcessEventsDroppingInput();
    }
    if (!timely)
        return false;
    EXPECT_TRUE(answered) << "the question got its key";
    EXPECT_TRUE(AllHandedOn(window));
    EXPECT_EQ(window.Presses, 1) << "a click made right after the question was answered";
    EXPECT_EQ(window.Keys, 0) << "the key of the long pass";
    return true;
}

// A long pass that asks the user a question (a run's error box) gives the window back once the
// question is answered: a click made right after it, while the short rest of the pass runs, is
// answered when the pass ends, not dropped as input of the long pass. A try whose click came too
// late is made again, a few times at most.
void CheckInputAfterAQuestionOfALongPassIsAnswered()
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "xdotool is not installed";
    bool tried = false;
    for (int attempt = 0; attempt < 5 && !tried && !::testing::Test::HasFailure(); ++attempt)
        tried = TryInputAfterAQuestionOfALongPass();
    EXPECT_TRUE(tried) << "no try clicked within the second after the answer";
}

} // namespace

TEST(UserInputDuringWaits, InputAfterAQuestionOfALongPassIsAnswered)
{
    RunOnPrivateDesktop("UserInputDuringWaits.InputAfterAQuestionOfALongPassIsAnswered", QuestionChild, XvfbOptions{},
                        CheckInputAfterAQuestionOfALongPassIsAnswered);
}
