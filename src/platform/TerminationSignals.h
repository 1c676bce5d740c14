#pragma once

#include <functional>

// SIGTERM, SIGINT and SIGHUP (a desktop logging out, kill, Ctrl+C in a terminal, the terminal the
// program was started from closed) become a close request handled on the user-interface thread,
// like the window's close button: the settings are saved and the children ended instead of the
// process dying on the spot. One that was ignored when the program started (nohup) stays ignored.
// Install once, after the application object exists; a second signal while the first is handled
// is the same request.
void InstallTerminationSignals(std::function<void()> closeRequest);
