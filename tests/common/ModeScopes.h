/*
 * Each scope saves its global flag in the member initialiser, before the constructor body
 * overwrites it, and restores it in the destructor, so nested scopes have to end in reverse order,
 * as locals do.
 */
#pragma once

// The process-wide mode flags set for one test and put back after it.

#include "core/Globals.h"

class UltraHDModeScope {
public:
    explicit UltraHDModeScope(int mode) : was_(UltraHD4KMode) { UltraHD4KMode = quint8(mode); }
    ~UltraHDModeScope() { UltraHD4KMode = was_; }
    UltraHDModeScope(const UltraHDModeScope &) = delete;
    UltraHDModeScope &operator=(const UltraHDModeScope &) = delete;

private:
    quint8 was_;
};

class NightModeScope {
public:
    explicit NightModeScope(int night) : was_(NightModeEnabled) { NightModeEnabled = quint8(night); }
    ~NightModeScope() { NightModeEnabled = was_; }
    NightModeScope(const NightModeScope &) = delete;
    NightModeScope &operator=(const NightModeScope &) = delete;

private:
    quint8 was_;
};
