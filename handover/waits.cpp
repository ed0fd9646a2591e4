#include "handover/waits.h"

#include <algorithm>

namespace mokuza::handover {

namespace {

using Clock = std::chrono::steady_clock;

// How long idle may sleep: up to the wait's end, rounded up so that one
// sleep usually reaches it, and never zero (a zero sleep would spin).
std::chrono::milliseconds IdleFor(Clock::duration remaining) {
    return std::max(kShortestIdle, std::chrono::ceil<std::chrono::milliseconds>(remaining));
}

}  // namespace

void WaitCentis(platform::Platform& platform, int n) {
    const Clock::time_point start = platform.now();
    const std::chrono::milliseconds length = kOneCenti * n;
    for (;;) {
        platform.processEvents();
        const Clock::duration passed = platform.now() - start;
        if (passed > length) return;
        platform.idle(IdleFor(length - passed));
    }
}

void WaitMillis(platform::Platform& platform, int n) {
    const Clock::time_point start = platform.now();
    const std::chrono::milliseconds length{n};
    if (platform.now() - start >= length) return;
    for (;;) {
        platform.processEvents();
        const Clock::duration passed = platform.now() - start;
        if (passed >= length) return;
        platform.idle(IdleFor(length - passed));
    }
}

void Wait(platform::Platform& platform, Pause pause) {
    switch (pause.unit) {
        case Pause::Unit::Centis: WaitCentis(platform, pause.count); return;
        case Pause::Unit::Millis: WaitMillis(platform, pause.count); return;
    }
}

}  // namespace mokuza::handover
