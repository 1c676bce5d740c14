#pragma once

#include <functional>

class QWindow;

// The window system's request to close a window that a modal window blocks (the user closed the
// main window as a box came up over it, or as a dialog was still going away) never reaches the
// window: Qt drops it. For each such request to close the window that `window` gives (null while
// there is none), `requested` is called from the event loop, so that the close can be made once the
// box is answered. Only the X11 platform reports these requests; elsewhere nothing is called.
// Install once, after the application object exists.
void WatchBlockedCloseRequests(std::function<QWindow *()> window, std::function<void()> requested);
