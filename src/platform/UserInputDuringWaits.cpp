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
#include <vector>

namespace {

// Input made during a wait shorter than this is typed ahead: answered once the wait has ended, as
// a quick program would. A longer wait drops it.
constexpr qint64 TypeAheadMs = 1000;

struct InputDrops {
    int depth = 0;
    QElapsedTimer since;   // the outermost scope's start
    // Per scope, innermost last: the modal window that was up when it began, which keeps no answer.
    std::vector<QPointer<QWindow>> modalAtStart;
    QList<QPointer<QWindow>> answering;
    QObject *filter = nullptr;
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

bool WaitIsLong()
{
    const InputDrops &drops = Drops();
    return drops.depth > 0 && drops.since.isValid() && drops.since.elapsed() >= TypeAheadMs;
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
        && (drops.modalAtStart.empty() || window != drops.modalAtStart.back()))
        drops.since.start();
}

// Installed on the application while a scope lives: input first reaches a window (the widgets
// get it from there), and shortcuts and input methods go by the window with the focus.
class InputDropFilter : public QObject {
protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && receiver->isWindowType())
            QuestionClosed(static_cast<QWindow *>(receiver));
        if (!IsUserInputEvent(event->type()))
            return false;
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
            return !WindowAnswers(QGuiApplication::focusWindow());
        default:
            break;
        }
        if (!receiver->isWindowType())
            return false;   // passed on by its window, which was asked already
        return !WindowAnswers(static_cast<QWindow *>(receiver));
    }
};

bool OnWindowThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

} // namespace

DropUserInputScope::DropUserInputScope() : active_(OnWindowThread())
{
    if (!active_)
        return;
    InputDrops &drops = Drops();
    drops.modalAtStart.emplace_back(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::modalWindow()
                                                                                                  : nullptr);
    if (drops.depth++ == 0) {
        drops.since.start();
        drops.filter = new InputDropFilter;
        QCoreApplication::instance()->installEventFilter(drops.filter);
    }
}

DropUserInputScope::~DropUserInputScope()
{
    if (!active_)
        return;
    InputDrops &drops = Drops();
    if (drops.depth == 1 && drops.filter) {
        // What the user did while nothing answered still waits in the window system's queue
        // (processing without the user's input leaves it there): handed over now, and dropped.
        WakeForHeldInput();
        if (WaitIsLong())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(drops.filter);
        delete drops.filter;
        drops.filter = nullptr;
        drops.since.invalidate();
    }
    --drops.depth;
    drops.modalAtStart.pop_back();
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
        becameLong.start(int(std::max<qint64>(0, TypeAheadMs - Drops().since.elapsed())));
        if (loop.exec(QEventLoop::ExcludeUserInputEvents) != BecameLong)
            return;
    }
    WakeForHeldInput();
    loop.exec(QEventLoop::AllEvents);
}

void ProcessEventsDroppingInput()
{
    if (!OnWindowThread()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    const DropUserInputScope scope;
    // Early in a wait the input is held back for its end; once the wait is long it goes now.
    if (!WaitIsLong()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    WakeForHeldInput();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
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
