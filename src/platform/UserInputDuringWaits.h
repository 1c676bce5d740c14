#pragma once

class QWindow;

// While the window thread runs a long pass or waits (a list made, an audit, a game run), the
// program cannot answer the user. What the user does to its windows meanwhile (clicks, keys, the
// wheel, shortcuts, context menus, drops) is dropped once the wait has lasted a second: Qt's own
// way, processing events without the user's input, only holds that input back, and it then runs
// as commands once the pass has ended. Input of a shorter wait is typed ahead, answered when the
// wait ends. Two kinds of window keep answering: the ones named with KeepAnsweringDuringWaits
// (the status window) and the modal windows the pass or wait opens itself (a question it asks).
// Window thread only.
class DropUserInputScope {
public:
    DropUserInputScope();
    // The outermost scope first hands over what the window system still holds of the input made
    // meanwhile, and drops it too.
    ~DropUserInputScope();
    DropUserInputScope(const DropUserInputScope &) = delete;
    DropUserInputScope &operator=(const DropUserInputScope &) = delete;
};

// Keeps the windows painted and the timers and queued results running during a pass or a wait;
// the user's input goes nowhere (as above). Outside any scope, one lasts for the call.
void ProcessEventsDroppingInput();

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
