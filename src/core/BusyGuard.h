#pragma once

#include "platform/UserInputDuringWaits.h"

#include <functional>
#include <optional>

// Long work (creating, loading, filtering, scanning lists, a game run) holds a BusyGuard while it
// runs. Commands that would start another long job, reload the lists or run a game ask IsBusy()
// first and do nothing while one runs. A close request that arrives meanwhile is kept and acted
// on when the last guard ends. While the guard lives the windows cannot answer: what the user does
// to them follows the rule of waits (see DropUserInputScope: typed ahead when the work ends within
// a second, dropped after). User-interface thread only.
class BusyGuard {
public:
    BusyGuard();
    ~BusyGuard();
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;

private:
    std::optional<DropUserInputScope> drops_;
};

bool IsBusy();

// When nothing is busy, runs close at once and returns false. Otherwise keeps close (replacing an
// earlier request) and returns true: the caller refuses the close for now, and close runs, from
// the event loop, once the last guard has ended.
bool DeferCloseWhileBusy(std::function<void()> close);
bool IsCloseDeferred();

// Runs from the event loop each time the last guard has ended (work held back while busy, such as
// a filter pass, runs then). One hook; a later call replaces it.
void SetBusyEndedHook(std::function<void()> hook);
