#pragma once

// How long a need waits for an emulator's answer: within the time limit of a question, or not at
// all (a check that must not hold the window takes what is in and is told when the rest comes).
enum class EmulatorWait { WithinLimit, NotAtAll };
