#include "time/time_service.h"

#include <gtest/gtest.h>

#include <ostream>

#include <deque>

#include "time/sntp.h"

namespace mokuza {
namespace {

using std::chrono::milliseconds;
using platform::NetOutcome;

// A network that answers from a script and lets a fixed time pass on every
// call, recording what it was asked.
class ScriptedNetwork : public platform::Network {
public:
    explicit ScriptedNetwork(std::chrono::steady_clock::time_point& now) : now_(now) {}

    std::deque<platform::HttpReply> httpReplies;
    // Builds the datagram from the request, so replies can echo its tag.
    std::deque<std::function<platform::UdpReply(std::string_view request)>> udpReplies;
    milliseconds costPerCall{0};
    std::vector<std::pair<std::string, milliseconds>> httpCalls;
    std::vector<std::pair<std::string, milliseconds>> udpCalls;

    platform::HttpReply httpGet(std::string_view url, milliseconds timeout) override {
        httpCalls.emplace_back(std::string(url), timeout);
        now_ += costPerCall;
        if (httpReplies.empty()) return {NetOutcome::Unreachable, 0, "", "not scripted"};
        auto reply = httpReplies.front();
        httpReplies.pop_front();
        return reply;
    }
    platform::UdpReply udpExchange(std::string_view host, std::uint16_t port, std::string_view request,
                                   milliseconds timeout) override {
        udpCalls.emplace_back(std::string(host) + ":" + std::to_string(port), timeout);
        now_ += costPerCall;
        if (udpReplies.empty()) return {NetOutcome::Unreachable, "", "not scripted"};
        auto reply = udpReplies.front()(request);
        udpReplies.pop_front();
        return reply;
    }

private:
    std::chrono::steady_clock::time_point& now_;
};

// 2006-08-25 02:05:03.250 UTC in NTP seconds and fraction.
constexpr std::uint32_t kNtp2006 = 1156471503u + 2208988800u;
constexpr std::uint32_t kQuarterSecond = 0x4000'0000u;

// A server-mode reply echoing the request's transmit field.
std::function<platform::UdpReply(std::string_view)> NtpAnswer(std::uint32_t seconds, std::uint32_t fraction,
                                                              int stratum = 1) {
    return [=](std::string_view request) {
        std::string packet(kNtpPacketSize, '\0');
        packet[0] = static_cast<char>((4 << 3) | 4);
        packet[1] = static_cast<char>(stratum);
        packet.replace(24, 8, request.substr(40, 8));
        for (int i = 0; i < 4; ++i) {
            packet[40 + i] = static_cast<char>(seconds >> (24 - 8 * i));
            packet[44 + i] = static_cast<char>(fraction >> (24 - 8 * i));
        }
        return platform::UdpReply{NetOutcome::Ok, packet, ""};
    };
}

class TimeServiceTest : public ::testing::Test {
protected:
    std::chrono::steady_clock::time_point now{};
    ScriptedNetwork network{now};
    ProgramState state;
    TimeServiceConfig config;
    TimeServiceClock clock;

    void SetUp() override {
        clock.pcToday = [] { return std::chrono::year{2026} / 12 / 5; };
        clock.monotonicNow = [this] { return now; };
        clock.requestTag = [] { return std::uint64_t{0x0102030405060708}; };
        state.serviceDate = u"stale";
        state.serviceTime = u"stale";
    }
    TimeServiceResult Run() { return TimeService(state, network, config, clock); }
};

TEST_F(TimeServiceTest, NationalNtpByDefault) {
    network.udpReplies.push_back(NtpAnswer(kNtp2006, kQuarterSecond));
    const TimeServiceResult result = Run();
    EXPECT_EQ(result.source, TimeSource::Ntp);
    EXPECT_EQ(result.address, "ntp://ntp.nict.jp:123");
    EXPECT_EQ(state.serviceDate, u"2006/08/25");
    EXPECT_EQ(state.serviceTime, u"11:05:03");
    EXPECT_TRUE(network.httpCalls.empty());
    ASSERT_EQ(network.udpCalls.size(), 1u);
    EXPECT_EQ(network.udpCalls[0].first, "ntp.nict.jp:123");
    EXPECT_EQ(network.udpCalls[0].second, kTimeServiceDeadline);
}

TEST_F(TimeServiceTest, HalfTheRoundTripIsAddedToTheServerTime) {
    // 0.25 s past the second plus half of 600 ms gives 0.55 s: rounds up.
    network.costPerCall = milliseconds{600};
    network.udpReplies.push_back(NtpAnswer(kNtp2006, kQuarterSecond));
    ASSERT_TRUE(Run().answered());
    EXPECT_EQ(state.serviceTime, u"11:05:04");
}

TEST_F(TimeServiceTest, JsonEndpointAnswersFirst) {
    config.jsonUrl = "https://time.example.jp/cgi-bin/json";
    network.httpReplies.push_back({NetOutcome::Ok, 200, R"({"st": 1156471503.000})", ""});
    const TimeServiceResult result = Run();
    EXPECT_EQ(result.source, TimeSource::JsonService);
    EXPECT_EQ(result.address, config.jsonUrl);
    EXPECT_EQ(state.serviceDate, u"2006/08/25");
    EXPECT_EQ(state.serviceTime, u"11:05:03");
    EXPECT_TRUE(network.udpCalls.empty());
    // A third of the deadline stays back for the NTP server.
    ASSERT_EQ(network.httpCalls.size(), 1u);
    EXPECT_EQ(network.httpCalls[0].second, milliseconds{2000});
}

struct JsonFault {
    const char* name;
    platform::HttpReply reply;
    // Test logs name the case instead of dumping its bytes.
    friend void PrintTo(const JsonFault& c, std::ostream* os) { *os << c.name; }
};

const JsonFault kJsonFaults[] = {
    {"Refused", {NetOutcome::Unreachable, 0, "", "connection refused"}},
    {"TimedOut", {NetOutcome::TimedOut, 0, "", ""}},
    {"ErrorStatusWithDigits", {NetOutcome::Ok, 503, R"({"st": 1156471503})", ""}},
    {"NoSt", {NetOutcome::Ok, 200, R"({"time": 1156471503})", ""}},
    {"StInsideWord", {NetOutcome::Ok, 200, R"({"stamp": 1, "st": 1156471503})", ""}},
};

class JsonFaultTest : public TimeServiceTest, public ::testing::WithParamInterface<JsonFault> {};

TEST_P(JsonFaultTest, FallsBackToNtp) {
    config.jsonUrl = "https://time.example.jp/cgi-bin/json";
    network.costPerCall = milliseconds{500};
    network.httpReplies.push_back(GetParam().reply);
    network.udpReplies.push_back(NtpAnswer(kNtp2006, 0));
    const TimeServiceResult result = Run();
    EXPECT_EQ(result.source, TimeSource::Ntp);
    EXPECT_EQ(state.serviceDate, u"2006/08/25");
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].rfind(config.jsonUrl, 0), 0u) << result.failures[0];
    // NTP gets what the JSON attempt left of the deadline.
    ASSERT_EQ(network.udpCalls.size(), 1u);
    EXPECT_EQ(network.udpCalls[0].second, milliseconds{2500});
}

INSTANTIATE_TEST_SUITE_P(Faults, JsonFaultTest, ::testing::ValuesIn(kJsonFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeServiceTest, NoSourceGivesPcDateAndNineOClock) {
    config.jsonUrl = "https://time.example.jp/cgi-bin/json";
    network.httpReplies.push_back({NetOutcome::Unreachable, 0, "", "refused"});
    network.udpReplies.push_back([](std::string_view) { return platform::UdpReply{NetOutcome::TimedOut, "", ""}; });
    const TimeServiceResult result = Run();
    EXPECT_FALSE(result.answered());
    EXPECT_EQ(result.failures.size(), 2u);
    EXPECT_EQ(state.serviceDate, u"26/12/05");
    EXPECT_EQ(state.serviceTime, u"9:00:00");
}

TEST_F(TimeServiceTest, RefusedNtpRepliesAreNoAnswer) {
    network.udpReplies.push_back(NtpAnswer(kNtp2006, 0, /*stratum=*/0));
    const TimeServiceResult result = Run();
    EXPECT_FALSE(result.answered());
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_NE(result.failures[0].find("stratum"), std::string::npos);
    EXPECT_EQ(state.serviceDate, u"26/12/05");
}

TEST_F(TimeServiceTest, JsonHangingPastItsShareLeavesNtpTheRest) {
    config.jsonUrl = "http://time.example.jp/cgi-bin/json";
    network.costPerCall = milliseconds{2000};
    network.httpReplies.push_back({NetOutcome::TimedOut, 0, "", ""});
    network.udpReplies.push_back(NtpAnswer(kNtp2006, 0));
    EXPECT_EQ(Run().source, TimeSource::Ntp);
    EXPECT_EQ(network.udpCalls.at(0).second, milliseconds{1000});
}

TEST_F(TimeServiceTest, SpentDeadlineAsksNothingMore) {
    config.jsonUrl = "http://time.example.jp/cgi-bin/json";
    network.costPerCall = milliseconds{5000};  // a network call that overran its timeout
    network.httpReplies.push_back({NetOutcome::TimedOut, 0, "", ""});
    const TimeServiceResult result = Run();
    EXPECT_FALSE(result.answered());
    EXPECT_TRUE(network.udpCalls.empty());
    EXPECT_EQ(state.serviceTime, u"9:00:00");
}

TEST_F(TimeServiceTest, SuccessAfterFailureSetsBothFields) {
    EXPECT_FALSE(Run().answered());
    network.udpReplies.push_back(NtpAnswer(kNtp2006, 0));
    EXPECT_TRUE(Run().answered());
    EXPECT_EQ(state.serviceDate, u"2006/08/25");
    EXPECT_EQ(state.serviceTime, u"11:05:03");
}

TEST(PcFallbackDateTest, TwoDigitYearMonthDay) {
    EXPECT_EQ(PcFallbackDate(std::chrono::year{2006} / 8 / 25), u"06/08/25");
    EXPECT_EQ(PcFallbackDate(std::chrono::year{2100} / 1 / 2), u"00/01/02");
}

}  // namespace
}  // namespace mokuza
