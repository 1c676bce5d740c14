#pragma once

#include <functional>

// SIGTERM and SIGINT (a desktop logging out, kill, Ctrl+C in a terminal) become a close request
// handled on the user-interface thread, like the window's close button: the settings are saved
// and the children ended instead of the process dying on the spot. Install once, after the
// application object exists; a second signal while the first is handled is the same request.
void InstallTerminationSignals(std::function<void()> closeRequest);
