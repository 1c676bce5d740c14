#pragma once

class QEventLoop;
class QWindow;

// While the window thread runs a long pass or waits (a list made, an audit, a game run, an answer
// of another program), the program cannot answer the user. One rule holds for every such wait:
// what the user does to its windows (clicks, keys, the wheel, shortcuts, context menus, drops)
// during a wait that ends within a second is typed ahead, answered once the wait has ended, as a
// quick program would; once the wait has lasted a second it is dropped, what came before that
// included, and never runs as commands when the wait ends (Qt's own way, processing events without
// the user's input, only holds input back). Two kinds of window keep answering: the ones named
// with KeepAnsweringDuringWaits (the status window) and the modal windows the pass or wait opens
// itself (a question it asks); once such a question is answered, the wait counts anew from there.
// A wait lasts until the thread is back at its event loop: a pass made of many short pumps with no
// scope around it is one wait from its first pump, and the work a caller goes on with after its
// scope belongs to the scope's wait (a reload's sorting and filtering). It ends when an event loop
// comes back to its top: the one the pass ran under, or one of a window the pass opened (a
// question, a menu), which answers the user. Window thread only; elsewhere a scope does nothing.
class DropUserInputScope {
public:
    DropUserInputScope();
    // The outermost scope of a long wait first hands over what the window system still holds of
    // the input made meanwhile, and drops it too.
    ~DropUserInputScope();
    DropUserInputScope(const DropUserInputScope &) = delete;
    DropUserInputScope &operator=(const DropUserInputScope &) = delete;

private:
    bool active_ = false;
};

// While one lives, a wait that lasts over a second still answers, once it ends, what the user did
// in its first second (while nothing said the program was busy: the busy notice shows at that
// second), as a short wait does; only what comes later is dropped. For a wait the user starts in a
// window they go on typing in, its answer awaited there; not for one after which the user's
// earlier keys and clicks would meet another state (a game's end).
class TypeAheadFirstSecondScope {
public:
    TypeAheadFirstSecondScope();
    ~TypeAheadFirstSecondScope();
    TypeAheadFirstSecondScope(const TypeAheadFirstSecondScope &) = delete;
    TypeAheadFirstSecondScope &operator=(const TypeAheadFirstSecondScope &) = delete;

private:
    bool active_ = false;
};

// Runs the loop until it is quit, as a wait under the rule above: the windows paint, timers and
// queued results run. Off the window thread it runs without the user's input.
void RunWaitLoop(QEventLoop &loop);

// Keeps the windows painted and the timers and queued results running during a pass; the user's
// input follows the rule above. Outside any scope, the pass it belongs to is the wait; before any
// event loop runs (the program's first steps), the call is.
void ProcessEventsDroppingInput();

// For tests, so that a test makes its waits short or long whatever the machine's speed: how long a
// wait types its input ahead, in milliseconds (a negative value goes back to the second), and the
// wait under way made older by `ms`, as if it had begun that much earlier.
void SetTypeAheadLimit(qint64 ms);
void AgeTheWait(qint64 ms);

// A window that answers the user during passes and waits too (with its transient windows).
void KeepAnsweringDuringWaits(QWindow *window);

// The busy cursor over the program's windows while the object lives: for a wait that the user
// started and that may last (a window being made, the desktop opening a document).
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    // Ends the busy sign before the object does (once).
    void Release();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    bool shown_ = false;
};
