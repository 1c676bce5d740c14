#include "platform/UserInputDuringWaits.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <climits>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Input made during a wait shorter than this is typed ahead: answered once the wait has ended, as
// a quick program would. A longer wait drops it.
constexpr qint64 TypeAheadMs = 1000;
qint64 g_typeAheadLimit = TypeAheadMs;

struct InputDrops {
    int depth = 0;   // the scopes, an open pass included
    // The outermost wait is a pass that no scope holds any more (begun by a pump outside any scope,
    // or a scope that ended while its caller went on): it lasts until an event loop comes back to
    // its top, that is until the thread answers the user again.
    bool openPass = false;
    QElapsedTimer since;   // the outermost wait's start
    qint64 aged = 0;       // added to its age by a test (AgeTheWait)
    // Per scope, innermost last: the modal window that was up when it began, which keeps no answer.
    std::vector<QPointer<QWindow>> modalAtStart;
    QList<QPointer<QWindow>> answering;
    QPointer<QObject> filter;
    bool filterInstalled = false;
    bool loopWatched = false;
    // What the user did before the outermost wait had lasted its first second, held back until
    // then: within a TypeAheadFirstSecondScope it is kept as it is handed over (keeping), and
    // answered once the wait ends.
    int firstSecondScopes = 0;       // the scopes alive
    bool keepsFirstSecond = false;   // the outermost wait began in one, or one began in it
    bool handedOver = false;         // what it held back in its first second has been handed over
    bool keeping = false;
    struct KeptInput {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };
    std::vector<KeptInput> typedAhead;
};

InputDrops &Drops()
{
    static InputDrops drops;
    return drops;
}

// Input that processing without the user's input held back is handed on only once the event
// loop is woken (by a new event of the window system or a posted one): woken now, it goes at the
// next processing.
void WakeForHeldInput()
{
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
}

qint64 WaitAge()
{
    const InputDrops &drops = Drops();
    return drops.since.elapsed() + drops.aged;
}

bool WaitIsLong()
{
    const InputDrops &drops = Drops();
    return drops.depth > 0 && drops.since.isValid() && WaitAge() >= g_typeAheadLimit;
}

// Input that reaches the windows during a wait belongs to it, with one exception: while only an open
// pass is left, what comes is what the thread handles after the pass's own work returned (the
// rest of a batch of input a command was run from), typed ahead unless the wait has been long.
// An open pass whose event loop has ended keeps none (EndOpenPassWithoutLoop ends it).
bool InputOfTheWait()
{
    const InputDrops &drops = Drops();
    if (drops.openPass && drops.depth == 1)
        return WaitIsLong() && QThread::currentThread()->loopLevel() > 0;
    return true;
}

// What the user does to a window; what the program itself sends (paints, moves, closes) goes on.
constexpr QEvent::Type UserInputEvents[] = {
    QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick, QEvent::MouseMove,
    QEvent::NonClientAreaMouseButtonPress, QEvent::NonClientAreaMouseButtonRelease, QEvent::NonClientAreaMouseButtonDblClick,
    QEvent::Wheel, QEvent::KeyPress, QEvent::KeyRelease, QEvent::ShortcutOverride, QEvent::Shortcut, QEvent::InputMethod,
    QEvent::ContextMenu, QEvent::TouchBegin, QEvent::TouchUpdate, QEvent::TouchEnd, QEvent::TouchCancel, QEvent::TabletPress,
    QEvent::TabletMove, QEvent::TabletRelease, QEvent::NativeGesture, QEvent::DragEnter, QEvent::DragMove, QEvent::Drop,
};

bool IsUserInputEvent(QEvent::Type type)
{
    return std::find(std::begin(UserInputEvents), std::end(UserInputEvents), type) != std::end(UserInputEvents);
}

// The input that a wait's first second types ahead: keys (as text, shortcuts or input methods)
// and the mouse. A drag's data and a touch's state do not outlast their moment.
constexpr QEvent::Type TypedAheadEvents[] = {
    QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick, QEvent::MouseMove, QEvent::Wheel,
    QEvent::KeyPress, QEvent::KeyRelease, QEvent::Shortcut, QEvent::InputMethod,
};

bool IsTypedAheadEvent(QEvent::Type type)
{
    return std::find(std::begin(TypedAheadEvents), std::end(TypedAheadEvents), type) != std::end(TypedAheadEvents);
}

bool WindowAnswers(const QWindow *window)
{
    const InputDrops &drops = Drops();
    const QWindow *modal = QGuiApplication::modalWindow();
    const bool modalOfTheWait = modal && (drops.modalAtStart.empty() || modal != drops.modalAtStart.back());
    for (const QWindow *w = window; w; w = w->transientParent() ? w->transientParent() : w->parent()) {
        // A pop-up holds the mouse and the keys while it shows: one that could not be answered
        // could not be closed either.
        if (w->type() == Qt::Popup || (modalOfTheWait && w == modal))
            return true;
        for (const QPointer<QWindow> &kept : drops.answering)
            if (kept == w)
                return true;
    }
    return false;
}

// A question the wait asked (a modal window of its own, a run's error box) has been answered: the
// user had the program's answer until now, so the time the windows cannot answer counts from here.
// Input made right after the box closed is typed ahead when the rest of the wait is short.
void QuestionClosed(const QWindow *window)
{
    InputDrops &drops = Drops();
    if (drops.depth > 0 && window->modality() != Qt::NonModal
        && (drops.modalAtStart.empty() || window != drops.modalAtStart.back())) {
        drops.since.start();
        drops.aged = 0;
        drops.handedOver = false;
    }
}

// Installed on the application while a scope lives: input first reaches a window (the widgets
// get it from there), and shortcuts and input methods go by the window with the focus.
class InputDropFilter : public QObject {
public:
    explicit InputDropFilter(QObject *parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && receiver->isWindowType())
            QuestionClosed(static_cast<QWindow *>(receiver));
        if (!IsUserInputEvent(event->type()) || !InputOfTheWait())
            return false;
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Kept input goes on to be a key or a shortcut, either of which is kept.
            if (Drops().keeping)
                return false;
            [[fallthrough]];
        case QEvent::Shortcut:
        case QEvent::InputMethod:
            return !WindowAnswers(QGuiApplication::focusWindow()) && Withhold(receiver, event);
        default:
            break;
        }
        if (!receiver->isWindowType())
            return false;   // passed on by its window, which was asked already
        return !WindowAnswers(static_cast<QWindow *>(receiver)) && Withhold(receiver, event);
    }

private:
    // Input that no window answers now goes no further: kept for the wait's end while its first
    // second's input is handed over, else dropped. True either way.
    static bool Withhold(QObject *receiver, const QEvent *event)
    {
        InputDrops &drops = Drops();
        if (drops.keeping && IsTypedAheadEvent(event->type()))
            drops.typedAhead.push_back({receiver, std::unique_ptr<QEvent>(event->clone())});
        return true;
    }
};

bool OnWindowThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// Whether an event loop runs on this thread: only one can come back to its top and so end an open
// pass. Before any runs (the program's first steps), a wait lasts as long as its scope or call.
bool EventLoopRuns()
{
    return QThread::currentThread()->loopLevel() > 0;
}

void BeginWait()
{
    InputDrops &drops = Drops();
    drops.modalAtStart.emplace_back(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::modalWindow()
                                                                                                  : nullptr);
    if (drops.depth++ > 0)
        return;
    drops.since.start();
    drops.aged = 0;
    drops.keepsFirstSecond = drops.firstSecondScopes > 0;
    drops.handedOver = false;
    if (!drops.filter)
        drops.filter = new InputDropFilter(QCoreApplication::instance());
    if (!drops.filterInstalled) {
        QCoreApplication::instance()->installEventFilter(drops.filter);
        drops.filterInstalled = true;
    }
}

// Whether this hand-over of held input is the first since the wait became long, within a
// TypeAheadFirstSecondScope: what it hands over is then kept (keeping) until it ends.
bool BeginFirstSecondsHandOver()
{
    InputDrops &drops = Drops();
    if (!drops.keepsFirstSecond || drops.handedOver)
        return false;
    drops.handedOver = true;
    drops.keeping = true;
    return true;
}

// The wait is long: what the window system held back for its end goes to the windows now, to be
// dropped, or, the first time within a TypeAheadFirstSecondScope, kept. Within `ms` when given.
void HandOverHeldInput(int ms = -1)
{
    const bool firstSeconds = BeginFirstSecondsHandOver();
    WakeForHeldInput();
    if (ms < 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    else
        QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
    if (firstSeconds)
        Drops().keeping = false;
}

void EndWait()
{
    InputDrops &drops = Drops();
    if (drops.depth == 1) {
        drops.openPass = false;   // ending: the processing below is no loop top of it
        // What the user did while nothing answered still waits in the window system's queue
        // (processing without the user's input leaves it there): handed over now, and dropped
        // (or kept, as the first hand-over of a long wait within a TypeAheadFirstSecondScope).
        if (WaitIsLong())
            HandOverHeldInput(100);
        else
            WakeForHeldInput();
        if (drops.filter && drops.filterInstalled && QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(drops.filter);
        drops.filterInstalled = false;
        drops.since.invalidate();
        drops.keepsFirstSecond = false;
        drops.keeping = false;
        // What a first second kept is answered now, in the order it came, after what the wait
        // itself left to do and before anything the user does from here.
        for (InputDrops::KeptInput &kept : drops.typedAhead)
            if (kept.receiver)
                QCoreApplication::postEvent(kept.receiver, kept.event.release());
        drops.typedAhead.clear();
    }
    --drops.depth;
    drops.modalAtStart.pop_back();
}

// An open pass with no scope inside it ends when an event loop comes back to its top: the one the
// pass ran under once the pass has returned, or one of a window the pass opened (a question, a
// menu), which answers the user. An event loop of a wait (RunWaitLoop) runs inside a scope.
void EndOpenPassAtLoopTop()
{
    const InputDrops &drops = Drops();
    if (drops.openPass && drops.depth == 1)
        EndWait();
}

// An open pass whose event loop has ended while no other runs (the program's first steps, a
// question shown before the main loop) has no loop top to wait for: it ends at the next
// processing of events.
void EndOpenPassWithoutLoop()
{
    const InputDrops &drops = Drops();
    if (drops.openPass && drops.depth == 1 && !EventLoopRuns())
        EndWait();
}

void WatchEventLoops()
{
    InputDrops &drops = Drops();
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (drops.loopWatched || !dispatcher)
        return;
    drops.loopWatched = true;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, &EndOpenPassAtLoopTop);
    QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher, &EndOpenPassWithoutLoop);
}

// The outermost wait goes on as an open pass: the thread has not come back to its event loop.
void KeepWaitOpen()
{
    WatchEventLoops();
    Drops().openPass = true;
}

} // namespace

DropUserInputScope::DropUserInputScope() : active_(OnWindowThread())
{
    if (!active_)
        return;
    EndOpenPassWithoutLoop();
    BeginWait();
}

DropUserInputScope::~DropUserInputScope()
{
    if (!active_)
        return;
    // The outermost scope's caller still runs on the window thread: the wait lasts until the thread
    // is back at its event loop (a reload's sorting and filtering after its scope included).
    if (Drops().depth == 1 && EventLoopRuns()) {
        KeepWaitOpen();
        return;
    }
    EndWait();
}

void RunWaitLoop(QEventLoop &loop)
{
    const DropUserInputScope scope;
    if (!OnWindowThread()) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    // Until the wait is long the input is held back for its end; from then on it goes now, to be
    // dropped. The loop is left for that switch with a code no caller quits it with.
    constexpr int BecameLong = INT_MIN + 73;
    if (!WaitIsLong()) {
        QTimer becameLong;
        becameLong.setSingleShot(true);
        QObject::connect(&becameLong, &QTimer::timeout, &loop, [&loop] {
            if (loop.isRunning())
                loop.exit(BecameLong);
        });
        becameLong.start(int(std::clamp<qint64>(g_typeAheadLimit - WaitAge(), 0, INT_MAX)));
        if (loop.exec(QEventLoop::ExcludeUserInputEvents) != BecameLong)
            return;
    }
    // What it held back is handed over at the loop's first turn: when it is to be kept, in a pass
    // made inside the loop, so that a quit of the loop meanwhile is not lost.
    if (BeginFirstSecondsHandOver())
        QTimer::singleShot(0, &loop, [] {
            if (!Drops().keeping)
                return;
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            Drops().keeping = false;
        });
    WakeForHeldInput();
    loop.exec(QEventLoop::AllEvents);
    // Quit before that pass, it handed nothing over: that is still to come.
    InputDrops &drops = Drops();
    if (drops.keeping) {
        drops.keeping = false;
        drops.handedOver = false;
    }
}

void ProcessEventsDroppingInput()
{
    if (!OnWindowThread()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    EndOpenPassWithoutLoop();
    // A pump outside any scope belongs to a pass of many short pumps: the pass lasts until the
    // thread is back at its event loop, so that its input follows the rule of the whole pass, not
    // of one pump. Before any event loop runs, the call is the wait.
    std::optional<DropUserInputScope> call;
    if (Drops().depth == 0) {
        if (EventLoopRuns()) {
            BeginWait();
            KeepWaitOpen();
        } else {
            call.emplace();
        }
    }
    // Early in a wait the input is held back for its end; once the wait is long it goes now.
    if (!WaitIsLong()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    HandOverHeldInput();
}

TypeAheadFirstSecondScope::TypeAheadFirstSecondScope() : active_(OnWindowThread())
{
    if (!active_)
        return;
    InputDrops &drops = Drops();
    ++drops.firstSecondScopes;
    if (drops.depth > 0)
        drops.keepsFirstSecond = true;
}

TypeAheadFirstSecondScope::~TypeAheadFirstSecondScope()
{
    if (active_)
        --Drops().firstSecondScopes;
}

void SetTypeAheadLimit(qint64 ms)
{
    g_typeAheadLimit = ms < 0 ? TypeAheadMs : ms;
}

void AgeTheWait(qint64 ms)
{
    InputDrops &drops = Drops();
    if (drops.depth > 0)
        drops.aged += ms;
}

void KeepAnsweringDuringWaits(QWindow *window)
{
    InputDrops &drops = Drops();
    drops.answering.removeAll(nullptr);
    if (window && !drops.answering.contains(window))
        drops.answering.append(window);
}

BusyCursor::BusyCursor()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    shown_ = true;
}

BusyCursor::~BusyCursor()
{
    Release();
}

void BusyCursor::Release()
{
    if (!shown_)
        return;
    shown_ = false;
    QGuiApplication::restoreOverrideCursor();
}
