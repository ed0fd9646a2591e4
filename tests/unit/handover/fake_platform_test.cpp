// The fake stands in for the operating system in every command test; these
// pin down the behaviours those tests lean on.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/fake/fake_platform.h"

namespace mokuza::platform {
namespace {

using namespace std::chrono_literals;

// putClipboard replaces the text set before it, and the formats come back in the order they were
// put. clipboardText is nullopt when only non-text formats are held. While the clipboard is
// unavailable, clearClipboard fails and the contents survive.
TEST(FakePlatform, ClipboardBehavesLikeOneSharedClipboard) {
    FakePlatform platform;
    platform.setClipboardText(u"文書の本文");
    EXPECT_EQ(platform.clipboardText(), u"文書の本文");

    // The WMF bytes contain a NUL, so the explicit length 6 keeps all of them.
    ASSERT_TRUE(platform.putClipboard({{"image/x-wmf", std::string("\xD7\xCD\xC6\x9A\0\x01", 6)},
                                       {"image/png", "png"}}));
    EXPECT_EQ(platform.clipboardFormats(), (std::vector<std::string>{"image/x-wmf", "image/png"}));
    EXPECT_EQ(platform.clipboardData("image/x-wmf"), std::string("\xD7\xCD\xC6\x9A\0\x01", 6));
    EXPECT_EQ(platform.clipboardText(), std::nullopt);

    platform.setClipboardAvailable(false);
    EXPECT_FALSE(platform.clearClipboard());
    EXPECT_TRUE(platform.clipboardData("image/png").has_value());
    platform.setClipboardAvailable(true);
    EXPECT_TRUE(platform.clearClipboard());
    EXPECT_EQ(platform.clipboardData("image/png"), std::nullopt);
}

// Each askText takes the next queued answer. A queued nullopt and an empty queue both mean cancel.
// All three asks are journaled with their prompt and masked flag, including the one asked after
// the queue ran out.
TEST(FakePlatform, AskTextAnswersFromTheQueueThenCancels) {
    FakePlatform platform;
    platform.queueTextAnswer(u"pass");
    platform.queueTextAnswer(std::nullopt);
    EXPECT_EQ(platform.askText(u"パスワード", u"MokuzaEX", true), u"pass");
    EXPECT_EQ(platform.askText(u"パスワード", u"MokuzaEX", true), std::nullopt);
    EXPECT_EQ(platform.askText(u"パスワード", u"MokuzaEX", true), std::nullopt);
    const auto asked = platform.events(FakeEventKind::TextAsked);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_TRUE(asked[0].masked);
    EXPECT_EQ(asked[0].text, u"パスワード");
}

// idle advances the fake clock only to the next scheduled event, 30ms of the 100ms asked for.
TEST(FakePlatform, IdleWakesForTheNextScheduledEvent) {
    FakePlatform platform;
    bool ran = false;
    platform.scheduleDuringEvents(30ms, [&] { ran = true; });
    platform.idle(100ms);
    EXPECT_EQ(platform.elapsed(), 30ms);
    EXPECT_FALSE(ran);  // events run in processEvents, not in idle
    platform.processEvents();
    EXPECT_TRUE(ran);
}

// The onKeysSent callback runs inside sendKeys, after the batch is journaled. So the clipboard is
// already set when sendKeys returns, and the journal's first entry is the KeysSent event.
TEST(FakePlatform, HostSeesEachBatchAfterItIsJournaled) {
    FakePlatform platform;
    platform.onKeysSent([&](const std::vector<KeyInput>& keys) {
        if (!keys.empty() && !keys[0].isRelease()) platform.setClipboardText(u"copied");
    });
    platform.sendKeys({{'C', 0x2E, kKeyFlagsPress}});
    EXPECT_EQ(platform.clipboardText(), u"copied");
    EXPECT_EQ(platform.journal().front().kind, FakeEventKind::KeysSent);
}

// Each scripted body answers one HTTP request and advances the clock by its delay. Once the script
// runs out, both HTTP and UDP report Unreachable. Every request is recorded, failed ones included.
TEST(FakeNetwork, RepliesFromTheScriptThenUnreachable) {
    FakePlatform platform;
    platform.fakeNetwork().scriptHttpBody("{}", 250ms);
    HttpReply first = platform.network().httpGet("https://example.test/t", 5s);
    EXPECT_EQ(first.outcome, NetOutcome::Ok);
    EXPECT_EQ(first.body, "{}");
    EXPECT_EQ(platform.elapsed(), 250ms);
    EXPECT_EQ(platform.network().httpGet("https://example.test/t", 5s).outcome, NetOutcome::Unreachable);
    EXPECT_EQ(platform.network().udpExchange("ntp.test", 123, "q", 1s).outcome, NetOutcome::Unreachable);
    ASSERT_EQ(platform.fakeNetwork().httpRequests().size(), 2u);
    EXPECT_EQ(platform.fakeNetwork().udpRequests().at(0).port, 123);
}

}  // namespace
}  // namespace mokuza::platform
