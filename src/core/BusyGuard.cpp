#include "core/BusyGuard.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
int busyDepth = 0;
bool closePending = false;
std::function<void()> deferredClose;
std::function<void()> busyEndedHook;

void RunBusyEndedHook()
{
    if (busyDepth == 0 && busyEndedHook)
        busyEndedHook();
}

void RunDeferredClose()
{
    if (!closePending || busyDepth > 0)
        return;   // new work started meanwhile: its guard runs the close when it ends
    closePending = false;
    std::function<void()> close = std::move(deferredClose);
    deferredClose = nullptr;
    if (close)
        close();
}
}

BusyGuard::BusyGuard()
{
    ++busyDepth;
    drops_.emplace();
}

BusyGuard::~BusyGuard()
{
    // Still busy while the input of the work's time is dropped: nothing it reaches starts work.
    drops_.reset();
    if (--busyDepth > 0)
        return;
    // From the event loop, after the work's own stack has unwound.
    if (closePending)
        QTimer::singleShot(0, QCoreApplication::instance(), &RunDeferredClose);
    else if (busyEndedHook)
        QTimer::singleShot(0, QCoreApplication::instance(), &RunBusyEndedHook);
}

void SetBusyEndedHook(std::function<void()> hook)
{
    busyEndedHook = std::move(hook);
}

bool IsBusy()
{
    return busyDepth > 0;
}

bool DeferCloseWhileBusy(std::function<void()> close)
{
    if (busyDepth == 0) {
        if (close)
            close();
        return false;
    }
    deferredClose = std::move(close);
    closePending = true;
    return true;
}

bool IsCloseDeferred()
{
    return closePending;
}
