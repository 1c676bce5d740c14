/*
 * Checks small services the rest of the program leans on: name checks, user messages and busy
 * notices, deferred closing, and work handed to another thread. The message handlers and the busy
 * state are shared by the whole process, so the tests put back what they replace and let their
 * guards run out. Closing and worker results are delivered through the Qt event loop, so those
 * tests have to pump events before they look at the outcome.
 */
#include "core/BusyGuard.h"
#include "core/SafeName.h"
#include "core/SimpleThread.h"
#include "core/UserMessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

TEST(SafeName, NamesThatStayInsideTheirFolder)
{
    struct Case { const char16_t *name; bool safe; };
    const Case cases[] = {
        {u"puckman", true},
        {u"sf2ce.zip", true},
        {u"", false},
        {u"..", false},
        {u".", false},
        {u".hidden", true},
        {u"../etc", false},
        {u"a/b", false},
        {u"a\\b", false},
        {u"Game..bin", true},   // a user's console game file
        {u"Wait... (USA).nes", true},
        {u"nul\0", false},
    };
    for (const Case &c : cases) {
        // A view built from a bare pointer ends at the first NUL, which would turn the last row
        // into the harmless name "nul". The explicit length of 4 keeps the NUL inside the name, so
        // that the check sees it.
        const QStringView name = c.name[0] == u'n' && c.name[1] == u'u' ? QStringView(c.name, 4) : QStringView(c.name);
        EXPECT_EQ(IsSafeName(name), c.safe) << name.toString().toStdString();
    }
}

TEST(UserMessages, WithoutAReporterNothingShowsAndTheAnswerIsAClosedBox)
{
    // The setters return the handler they replace. It is kept here and put back at the end, since
    // the handlers outlive this test.
    UserMessageReporter saved = SetUserMessageReporter({});
    BusyNoticeHooks savedBusy = SetBusyNoticeHooks({});
    const struct {
        int mode;
        int answer;
    } cases[] = {{MessageModeClose, MessageResultClosed}, {0, MessageResultNo}, {1, MessageResultNo}};
    // Without a reporter the answer depends on the mode: MessageModeClose gives
    // MessageResultClosed, while modes 0 and 1 give MessageResultNo, so an unseen question is
    // never taken as a yes.
    for (const auto &c : cases) {
        UserMessage message{.Caption = "Caption", .Title = "Title", .IconKind = MessageIconQuestion, .Mode = c.mode};
        message.Add("Body");
        EXPECT_EQ(ReportUserMessage(message), c.answer) << "mode " << c.mode;
    }
    // With empty hooks both calls must simply return; there is no result to compare.
    ShowBusyNotice("Title", "Message", true);
    CloseBusyNotice();

    int shown = 0;
    SetUserMessageReporter([&shown](const UserMessage &) {
        ++shown;
        return MessageResultYes;
    });
    EXPECT_EQ(ReportUserMessage({}), MessageResultYes) << "an installed reporter's answer comes back";
    EXPECT_EQ(shown, 1);
    SetUserMessageReporter(std::move(saved));
    SetBusyNoticeHooks(std::move(savedBusy));
}

TEST(SafeName, SetNamesTheListLinesCanHold)
{
    struct Case { const char16_t *name; bool usable; };
    // Brackets matter by position: "a[b]" is fine, but a leading "[" would read as a section line.
    // The byte order mark is refused in the middle of a name as well as at its start.
    const Case cases[] = {
        {u"puckman", true},
        {u"a[b]", true},
        {u"[section", false},
        {u";comment", false},
        {u" lead", false},
        {u"trail ", false},
        {u"key=value", false},
        {u"tab\tin", false},
        {u"\x7f", false},
        {u"\uFEFFbom", false},
        {u"mid\uFEFFbom", false},
        {u"../up", false},
        {u".", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsUsableSetName(QStringView(c.name)), c.usable) << QStringView(c.name).toString().toStdString();
}

TEST(BusyGuard, CloseRequestWaitsForTheLastGuard)
{
    int closes = 0;
    EXPECT_FALSE(IsBusy());
    EXPECT_FALSE(DeferCloseWhileBusy([&] { ++closes; }));
    EXPECT_EQ(closes, 1) << "not busy: closes at once";
    {
        BusyGuard outer;
        {
            BusyGuard inner;
            EXPECT_TRUE(IsBusy());
            // A true result means the close was put off, so the action is kept and the counter
            // stays at 1 for now.
            EXPECT_TRUE(DeferCloseWhileBusy([&] { ++closes; }));
        }
        EXPECT_TRUE(IsBusy());
        // Pumping events here shows that the end of the inner guard did not queue the close while
        // the outer one still counts.
        QCoreApplication::processEvents();
        EXPECT_EQ(closes, 1) << "the outer job still runs";
    }
    EXPECT_FALSE(IsBusy());
    // The end of the last guard does not run the action itself. It stays pending until the event
    // loop turns, and then the counter goes from 1 to 2.
    EXPECT_TRUE(IsCloseDeferred());
    QCoreApplication::processEvents();
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(IsCloseDeferred());
}

TEST(SimpleThread, ResultsComeBackOnTheUserInterfaceThread)
{
    QObject receiver;
    QThread *uiThread = QThread::currentThread();
    QThread *workerThread = nullptr;
    int result = 0;
    bool onUiThread = false;
    RunInWorker(&receiver, 21, [&](int arg) { workerThread = QThread::currentThread(); return arg * 2; },
                [&](int r) { result = r; onUiThread = QThread::currentThread() == uiThread; });
    QElapsedTimer timer;
    timer.start();
    // The result arrives as an event, so the loop must keep pumping. Zero can mean "not yet"
    // because 21 * 2 is not zero, and the five seconds keep a lost result from hanging the test.
    while (result == 0 && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(result, 42);
    EXPECT_TRUE(onUiThread);
    EXPECT_NE(workerThread, uiThread);

    // A receiver deleted before the result arrives gets nothing.
    auto *gone = new QObject;
    bool called = false;
    RunInWorker(gone, 1, [](int arg) { QThread::msleep(20); return arg; }, [&](int) { called = true; });
    delete gone;
    // The worker must finish before the test returns, because the callback refers to a local
    // variable. The events pumped afterwards would expose a result still queued for the deleted
    // receiver.
    ASSERT_TRUE(WaitForSimpleThreads(5000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}
