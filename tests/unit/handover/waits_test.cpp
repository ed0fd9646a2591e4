/*
 * Checks the two wait loops against a fake clock. WaitMillis returns at exactly its time, and
 * returns at once for zero or less. WaitCentis handles events at least once and returns only after
 * strictly more than its hundredths have passed, idling for the rest of the time instead of
 * spinning. Events handled during a wait may start nested waits, and both loops measure time
 * correctly from starts near a day boundary or a 32-bit counter wrap. Wait picks the loop from the
 * unit of its argument.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/fake/fake_platform.h"
#include "handover/waits.h"

namespace mokuza::handover {
namespace {

using platform::FakePlatform;
using namespace std::chrono_literals;

// Neither zero nor a negative count may touch the event loop, the idle call or the clock.
TEST(WaitMillis, ZeroOrLessReturnsAtOnceWithoutHandlingEvents) {
    for (int n : {0, -5}) {
        FakePlatform platform;
        WaitMillis(platform, n);
        EXPECT_EQ(platform.processEventsCount(), 0) << n;
        EXPECT_EQ(platform.idleCount(), 0) << n;
        EXPECT_EQ(platform.elapsed(), 0ms) << n;
    }
}

// Elapsed time must be exactly 20 ms, not more, and events must have been handled at least once on
// the way.
TEST(WaitMillis, ReturnsAsSoonAsExactlyItsTimeHasPassed) {
    FakePlatform platform;
    WaitMillis(platform, 20);
    EXPECT_EQ(platform.elapsed(), 20ms);
    EXPECT_GE(platform.processEventsCount(), 1);
}

// With each event pass costing 1 ns, the first pass already leaves more than 0 hundredths passed,
// so the wait returns after one pass and never idles.
TEST(WaitCentis, ZeroHandlesEventsOnceAndReturnsWhenAnyTimeHasPassed) {
    FakePlatform platform;
    platform.setProcessEventsCost(1ns);
    WaitCentis(platform, 0);
    EXPECT_EQ(platform.processEventsCount(), 1);
    EXPECT_EQ(platform.idleCount(), 0);
}

// With no cost set, the first pass leaves no time passed, which is not more than zero, so the loop
// goes round a second time before it returns.
TEST(WaitCentis, ZeroWithNoTimePassingKeepsWaiting) {
    FakePlatform platform;
    WaitCentis(platform, 0);
    EXPECT_GT(platform.elapsed(), 0ms);
    EXPECT_EQ(platform.processEventsCount(), 2);
}

TEST(WaitCentis, NeverReturnsAtExactlyItsTime) {
    // Each pass of event handling takes exactly one hundredth, so after the
    // first pass exactly n hundredths have passed: not enough.
    FakePlatform platform;
    platform.setProcessEventsCost(10ms);
    WaitCentis(platform, 1);
    EXPECT_GT(platform.elapsed(), 10ms);
    EXPECT_EQ(platform.processEventsCount(), 2);
}

// 150 hundredths is 1500 ms. The first idle request asks for all 1500 ms at once, the wait ends
// within 10 ms past that, and there are at most two idle calls.
TEST(WaitCentis, YieldsForTheRemainingTimeInsteadOfSpinning) {
    FakePlatform platform;
    WaitCentis(platform, 150);
    EXPECT_GT(platform.elapsed(), 1500ms);
    EXPECT_LT(platform.elapsed(), 1510ms);
    ASSERT_FALSE(platform.idleRequests().empty());
    EXPECT_EQ(platform.idleRequests().front(), 1500ms);
    EXPECT_LE(platform.idleCount(), 2);
}

TEST(Waits, HandleEventsThatArriveDuringTheWait) {
    FakePlatform platform;
    int pressed = 0;
    bool nestedFinished = false;
    // Scheduled callbacks run from inside event handling once the fake clock reaches 30 ms and 60
    // ms.
    platform.scheduleDuringEvents(30ms, [&] { ++pressed; });
    // A button handler that itself waits, as a command started inside a wait would.
    platform.scheduleDuringEvents(60ms, [&] {
        // The nested 100 ms wait starts at 60 ms, so the outer 100 ms wait can only return once
        // the nested one has finished, at 160 ms or later.
        WaitMillis(platform, 100);
        nestedFinished = true;
    });
    WaitCentis(platform, 10);
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(nestedFinished);
    EXPECT_GE(platform.elapsed(), 160ms);
}

// Each start sits just before a point where a clock that counts from midnight, or a 32-bit
// millisecond counter, would restart. A wait must still last its full time when it crosses that
// point.
TEST(Waits, EndAfterTheirTimeAcrossMidnightAndCounterWrap) {
    using Clock = std::chrono::steady_clock;
    struct Case {
        const char* where;
        Clock::time_point start;
    };
    const Case cases[] = {
        // 15 ms before a day boundary: a seconds-since-midnight clock restarts at 0.
        {"midnight", Clock::time_point(std::chrono::days(20000) - 15ms)},
        // 5 ms before a 32-bit millisecond counter wraps.
        {"32-bit wrap", Clock::time_point(std::chrono::milliseconds(0xFFFFFFFFLL - 5))},
    };
    for (const Case& c : cases) {
        FakePlatform millis;
        millis.setNow(c.start);
        WaitMillis(millis, 20);
        // The millisecond wait lasts exactly 20 ms from either start.
        EXPECT_EQ(millis.now() - c.start, 20ms) << c.where;

        FakePlatform centis;
        centis.setNow(c.start);
        WaitCentis(centis, 10);
        // The 10-hundredth wait passes strictly more than 100 ms but ends within 10 ms after that.
        EXPECT_GT(centis.now() - c.start, 100ms) << c.where;
        EXPECT_LT(centis.now() - c.start, 110ms) << c.where;
    }
}

// Millis(20) gives exactly 20 ms. Centis(2) then adds strictly more than 20 ms, so the total goes
// past 40 ms.
TEST(Wait, DispatchesByUnit) {
    FakePlatform platform;
    Wait(platform, Millis(20));
    EXPECT_EQ(platform.elapsed(), 20ms);
    Wait(platform, Centis(2));
    EXPECT_GT(platform.elapsed(), 40ms);
}

}  // namespace
}  // namespace mokuza::handover
