/*
 * Checks that KeySender hands a key batch to the platform as one run per call, with the records in
 * slot order. Every record takes its scan code from the platform's own mapping for its virtual
 * key. The count argument picks the leading slots of a batch and is capped at the batch size.
 * SendChord sends the press batch, pauses, sends the release batch and pauses again. FakePlatform
 * records each run and the time it was sent, and KeyTrace turns a run into the text the cases
 * compare against.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

#include "platform/fake/fake_platform.h"
#include "handover/key_batch.h"
#include "handover/key_sender.h"

namespace mokuza::handover {
namespace {

using platform::FakeEventKind;
using platform::FakePlatform;
using platform::KeyTrace;
using namespace std::chrono_literals;

// One parameter case: a chord and the traces its press batch and its release batch must give, in
// slot order.
struct ChordCase {
    const char* name;
    KeyChord chord;
    const char* press;
    const char* release;
};

// Every chord has six slots, and the traces show each slot going down or up, so press and release
// differ only in the slots that press a key.
const ChordCase kChords[] = {
    {"Paste", PasteKeys, "Home up, Home up, Ctrl down, V down, End up, Shift up",
     "Home up, Home up, Ctrl up, V up, End up, Shift up"},
    {"Copy", CopyKeys, "Home up, Home up, Ctrl down, C down, End up, Shift up",
     "Home up, Home up, Ctrl up, C up, End up, Shift up"},
    {"Cut", CutKeys, "Home up, Home up, Ctrl down, X down, End up, Shift up",
     "Home up, Home up, Ctrl up, X up, End up, Shift up"},
    {"SelectAll", SelectAllKeys, "Home up, Home up, Ctrl down, A down, End up, Shift up",
     "Home up, Home up, Ctrl up, A up, End up, Shift up"},
    // Enter never presses V, Up never presses Ctrl: those slots only release.
    {"Enter", EnterKeys, "Home up, Home up, Enter down, V up, End up, Shift up",
     "Home up, Home up, Enter up, V up, End up, Shift up"},
    {"UpArrow", UpArrowKeys, "Home up, Home up, Ctrl up, Up down, End up, Shift up",
     "Home up, Home up, Ctrl up, Up up, End up, Shift up"},
};

// Lets the test output show a case by its name instead of dumping the struct's bytes.
void PrintTo(const ChordCase& c, std::ostream* out) { *out << c.name; }

class ChordTest : public ::testing::TestWithParam<ChordCase> {};

// Two KeySender calls must give exactly two runs, so a batch is never split into several sends.
TEST_P(ChordTest, EachBatchReachesThePlatformAsOneRunInSlotOrder) {
    FakePlatform platform;
    KeySender(platform, kWholeBatch, GetParam().chord.press);
    KeySender(platform, kWholeBatch, GetParam().chord.release);

    const auto runs = platform.keyRuns();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(KeyTrace(runs[0]), GetParam().press);
    EXPECT_EQ(KeyTrace(runs[1]), GetParam().release);
    for (const auto& run : runs) {
        for (const platform::KeyInput& record : run) {
            // The streamed trace names the key that failed.
            EXPECT_EQ(record.scanCode, platform.scanCodeOf(record.virtualKey)) << KeyTrace({record});
            // Only the two flag values 1 and 3 may appear in any record of any chord.
            EXPECT_TRUE(record.flags == 1u || record.flags == 3u) << record.flags;
        }
    }
}

// Test names come from the case names, so each appears as AllChords/ChordTest.….../Paste, Copy and
// so on.
INSTANTIATE_TEST_SUITE_P(AllChords, ChordTest, ::testing::ValuesIn(kChords),
                         [](const auto& info) { return std::string(info.param.name); });

// In the press run only the two pressed slots, Ctrl and V at indices 2 and 3, carry flag 1, and
// every released slot carries 3. The release run is 3 throughout.
TEST(KeySender, PasteRecordsCarryTheExtendedFlagOnEveryKey) {
    FakePlatform platform;
    KeySender(platform, kWholeBatch, PasteKeys.press);
    KeySender(platform, kWholeBatch, PasteKeys.release);

    const auto runs = platform.keyRuns();
    ASSERT_EQ(runs.size(), 2u);
    std::vector<std::uint32_t> pressFlags, releaseFlags;
    for (const auto& r : runs[0]) pressFlags.push_back(r.flags);
    for (const auto& r : runs[1]) releaseFlags.push_back(r.flags);
    EXPECT_EQ(pressFlags, (std::vector<std::uint32_t>{3, 3, 1, 1, 3, 3}));
    EXPECT_EQ(releaseFlags, (std::vector<std::uint32_t>{3, 3, 3, 3, 3, 3}));
    // Index 3 is the V slot, the fourth entry in the trace.
    EXPECT_EQ(runs[0][3].virtualKey, 0x56);
    EXPECT_EQ(runs[0][3].scanCode, 0x2F);  // V on a PC keyboard
}

// Slot 2 is the Ctrl slot. Setting its marker to 0xFFFF turns "Ctrl down" into "Ctrl up", so the
// code must test for non-zero and not for one particular value.
TEST(KeySender, AnyNonZeroMarkerReleases) {
    KeyBatch batch = PasteKeys.press;
    batch.markers[2] = 0xFFFF;
    FakePlatform platform;
    KeySender(platform, kWholeBatch, batch);
    EXPECT_EQ(KeyTrace(platform.keyRuns().at(0)), "Home up, Home up, Ctrl up, V down, End up, Shift up");
}

// A count of 3 sends the first three slots. Counts of 7 and 1000 are cut down to the six slots.
// Zero and -1 send no run at all, not an empty run.
TEST(KeySender, CountSelectsLeadingSlotsAndIsHeldToTheBatch) {
    struct Case {
        std::int32_t count;
        std::size_t sent;
    };
    for (Case c : {Case{3, 3}, Case{6, 6}, Case{7, 6}, Case{1000, 6}}) {
        FakePlatform platform;
        KeySender(platform, c.count, CopyKeys.press);
        // Exactly one KeysSent event per call, whatever the count.
        ASSERT_EQ(platform.count(FakeEventKind::KeysSent), 1u) << c.count;
        EXPECT_EQ(platform.keyRuns()[0].size(), c.sent) << c.count;
    }
    for (std::int32_t nothing : {0, -1}) {
        FakePlatform platform;
        KeySender(platform, nothing, CopyKeys.press);
        EXPECT_EQ(platform.count(FakeEventKind::KeysSent), 0u) << nothing;
    }
}

// The press goes out at the start time, the release at least 20 ms later. The 5-hundredth pause
// after the release must pass strictly more than 50 ms, because a centisecond wait only returns
// once its time is exceeded.
TEST(SendChord, PausesAfterEachBatch) {
    FakePlatform platform;
    const auto start = platform.now();
    SendChord(platform, PasteKeys, Millis(20), Centis(5));

    const auto sent = platform.events(FakeEventKind::KeysSent);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].at, start);
    EXPECT_GE(sent[1].at - sent[0].at, 20ms);
    EXPECT_GT(platform.now() - sent[1].at, 50ms);
    // The second sent run is the release batch.
    EXPECT_EQ(KeyTrace(sent[1].keys), "Home up, Home up, Ctrl up, V up, End up, Shift up");
}

}  // namespace
}  // namespace mokuza::handover
