#pragma once
// The pauses of the keystroke handover. Both waits keep handling the
// program's window events while they wait, so buttons of visible windows can
// fire inside a wait (the commands hide the windows that could start another
// command). Between passes they give the processor up with Platform::idle
// instead of spinning.
//
// Both run on the platform's monotonic clock: a wait across local midnight
// or across the wrap of a 32-bit millisecond counter still lasts its time.

#include <chrono>

#include "platform/platform.h"

namespace mokuza::handover {

inline constexpr std::chrono::milliseconds kOneCenti{10};
// The shortest yield: used when a wait has reached its time but, being
// strict, must still see some time pass.
inline constexpr std::chrono::milliseconds kShortestIdle{1};

// Returns once strictly more than n hundredths of a second have passed.
// Handles pending events at least once, even for n <= 0.
void WaitCentis(platform::Platform& platform, int n);

// Returns once at least n milliseconds have passed; for n <= 0 at once,
// without handling events.
void WaitMillis(platform::Platform& platform, int n);

// One pause of a handover script: WaitCentis(count) or WaitMillis(count).
struct Pause {
    enum class Unit { Centis, Millis };
    Unit unit = Unit::Millis;
    int count = 0;
};
constexpr Pause Centis(int n) { return {Pause::Unit::Centis, n}; }
constexpr Pause Millis(int n) { return {Pause::Unit::Millis, n}; }

void Wait(platform::Platform& platform, Pause pause);

}  // namespace mokuza::handover
