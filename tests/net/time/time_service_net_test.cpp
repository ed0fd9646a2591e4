/*
 * Tests the time service end to end through the real system network layer, against HTTP and NTP
 * servers on loopback. The fixture holds the network, the program state that the service writes
 * serviceDate and serviceTime into, the config naming the sources, and a clock whose PC date is
 * pinned. Each test points config.jsonUrl and/or config.ntp at a server, calls Run, then checks
 * which source answered, the strings left in state and the failure texts. Two tables drive
 * parameterised suites: JSON faults, where the NTP server behind must still answer, and NTP
 * faults, where the PC date is the result. The last two tests call SystemNetwork::httpGet
 * directly.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>

#include "net/time/loopback_servers.h"
#include "platform/net/system_network.h"
#include "time/time_service.h"

namespace mokuza {
namespace {

using std::chrono::milliseconds;
using test::LoopbackHttpServer;
using test::LoopbackNtpServer;
using test::NtpServerReply;

// 2006-08-25 02:05:03 UTC.
constexpr std::uint32_t kUnix2006 = 1156471503u;
// Shaped like a reply of the JSON service, with the time in "st"; its .250 fraction does not
// change the printed 11:05:03.
constexpr const char* kReply2006 = R"({"id": "ntp-a1.nict.go.jp", "it": 0.000, "st": 1156471503.250, "leap": 36})";
// Short enough that the silent cases finish quickly, long enough for loopback.
constexpr milliseconds kTestDeadline{900};

class TimeServiceNetTest : public ::testing::Test {
protected:
    platform::SystemNetwork network;
    ProgramState state;
    TimeServiceConfig config;
    // Starts from the system clock; SetUp replaces only the PC date.
    TimeServiceClock clock = SystemTimeServiceClock();

    void SetUp() override {
        config.deadline = kTestDeadline;
        // Pinned so the fallback date is known: 2026-12-05 prints as "26/12/05".
        clock.pcToday = [] { return std::chrono::year{2026} / 12 / 5; };
    }
    // An address literal, so no name lookup runs; NtpServerOverUdp gives a name instead.
    void UseNtp(const LoopbackNtpServer& server) { config.ntp = {"127.0.0.1", server.port()}; }
    // Each call writes its result into state, so checks on state come after Run.
    TimeServiceResult Run() { return TimeService(state, network, config, clock); }
};

TEST_F(TimeServiceNetTest, JsonServiceOverHttp) {
    LoopbackHttpServer http(200, kReply2006);
    config.jsonUrl = http.url();
    const TimeServiceResult result = Run();
    // On a wrong source, the first failure text is printed to show why.
    ASSERT_EQ(result.source, TimeSource::JsonService) << (result.failures.empty() ? "" : result.failures[0]);
    EXPECT_EQ(state.serviceDate, u"2006/08/25");
    EXPECT_EQ(state.serviceTime, u"11:05:03");
    ASSERT_EQ(http.requestLines().size(), 1u);
    // The JSON service is asked exactly once, with this request line.
    EXPECT_EQ(http.requestLines()[0], "GET /cgi-bin/json HTTP/1.1");
}

TEST_F(TimeServiceNetTest, NtpServerOverUdp) {
    // Midnight in Japan, with a quarter second that rounds away.
    LoopbackNtpServer ntp([](const std::string& request) { return NtpServerReply(request, 1156518000u, 0x4000'0000u); });
    config.ntp = {"localhost", ntp.port()};  // a name, so the lookup runs too
    const TimeServiceResult result = Run();
    ASSERT_EQ(result.source, TimeSource::Ntp) << (result.failures.empty() ? "" : result.failures[0]);
    // 1156518000 is 46497 seconds (12:54:57) after the 1156471503 that prints 11:05:03, which
    // lands on midnight of the next day, 2006/08/26; the hour prints without a leading zero.
    EXPECT_EQ(state.serviceDate, u"2006/08/26");
    EXPECT_EQ(state.serviceTime, u"0:00:00");
}

// JSON endpoints that give no time; the NTP server behind them answers.
struct JsonFault {
    const char* name;
    int status;  // 0: accepts and never answers; -1: nothing listening
    const char* body;
    const char* reason;  // in the failure text
    // Test logs name the case instead of dumping its bytes.
    friend void PrintTo(const JsonFault& c, std::ostream* os) { *os << c.name; }
};

// Each entry makes the JSON source fail with the given reason, after which the NTP server answers.
const JsonFault kJsonFaults[] = {
    {"ErrorStatus", 500, R"({"st": 1156471503})", "HTTP status 500"},
    {"NoSt", 200, R"({"time": 1156471503})", "no time"},
    {"StInsideWord", 200, R"({"stamp": 1, "st": 1156471503})", "no time"},
    {"Refused", -1, "", "unreachable"},
    {"NeverAnswers", 0, "", "timed out"},
};

class JsonFaultNetTest : public TimeServiceNetTest, public ::testing::WithParamInterface<JsonFault> {};

TEST_P(JsonFaultNetTest, FallsBackToNtp) {
    const JsonFault& fault = GetParam();
    std::unique_ptr<LoopbackHttpServer> http;
    // Status 0 still starts a server, one that accepts and stays silent; -1 aims at a closed TCP
    // port so the connection is refused.
    if (fault.status >= 0) {
        http = std::make_unique<LoopbackHttpServer>(fault.status, fault.body);
        config.jsonUrl = http->url();
    } else {
        config.jsonUrl = "http://127.0.0.1:" + std::to_string(test::ClosedPort(SOCK_STREAM)) + "/cgi-bin/json";
    }
    LoopbackNtpServer ntp([](const std::string& request) { return NtpServerReply(request, kUnix2006); });
    UseNtp(ntp);
    const TimeServiceResult result = Run();
    ASSERT_EQ(result.source, TimeSource::Ntp);
    EXPECT_EQ(state.serviceDate, u"2006/08/25");
    EXPECT_EQ(state.serviceTime, u"11:05:03");
    // Exactly one failure, the JSON source's, recorded before NTP answered.
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_NE(result.failures[0].find(fault.reason), std::string::npos) << result.failures[0];
}

// Names each instance after its table entry, for example
// Faults/JsonFaultNetTest.FallsBackToNtp/Refused.
INSTANTIATE_TEST_SUITE_P(Faults, JsonFaultNetTest, ::testing::ValuesIn(kJsonFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// NTP replies a careful client refuses; with nothing else, the PC's date.
struct NtpFault {
    const char* name;
    LoopbackNtpServer::Responder responder;
    const char* reason;
    // Test logs name the case instead of dumping its bytes.
    friend void PrintTo(const NtpFault& c, std::ostream* os) { *os << c.name; }
};

// Each responder starts from a good reply and differs only in the extra arguments to
// NtpServerReply or in edited bytes; reason is the text the failure must contain.
const NtpFault kNtpFaults[] = {
    {"ClientMode", [](const std::string& r) { return NtpServerReply(r, kUnix2006, 0, (4 << 3) | 3); }, "server mode"},
    {"Unsynchronised", [](const std::string& r) { return NtpServerReply(r, kUnix2006, 0, (3 << 6) | (4 << 3) | 4); },
     "not synchronised"},
    {"WrongOriginate",
     [](const std::string& r) {
         std::string reply = NtpServerReply(r, kUnix2006);
         // Byte 31 is the last byte of bytes 24 to 31 of the NTP header, the originate timestamp,
         // so the reply no longer echoes the request's transmit time.
         reply[31] = static_cast<char>(reply[31] ^ 1);
         return reply;
     },
     "does not answer"},
    {"KissOfDeath", [](const std::string& r) { return NtpServerReply(r, kUnix2006, 0, (4 << 3) | 4, 0); }, "stratum"},
    {"NeverAnswers", nullptr, "timed out"},
};

class NtpFaultNetTest : public TimeServiceNetTest, public ::testing::WithParamInterface<NtpFault> {};

// No JSON URL is set and one failure is expected, so NTP is the only source; when it is refused,
// the PC date and 9:00:00 are used.
TEST_P(NtpFaultNetTest, NoSourceGivesPcDate) {
    LoopbackNtpServer ntp(GetParam().responder);
    UseNtp(ntp);
    const TimeServiceResult result = Run();
    EXPECT_FALSE(result.answered());
    EXPECT_EQ(state.serviceDate, u"26/12/05");
    EXPECT_EQ(state.serviceTime, u"9:00:00");
    // One request seen: a refused or missing reply is not retried.
    EXPECT_EQ(ntp.requestsSeen(), 1);
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_NE(result.failures[0].find(GetParam().reason), std::string::npos) << result.failures[0];
}

INSTANTIATE_TEST_SUITE_P(Faults, NtpFaultNetTest, ::testing::ValuesIn(kNtpFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// Both sources stay silent; failures keep the order they were tried in, JSON first, then NTP.
TEST_F(TimeServiceNetTest, EverySourceSilentEndsInFallback) {
    LoopbackHttpServer http(0, "");
    LoopbackNtpServer ntp(nullptr);
    config.jsonUrl = http.url();
    UseNtp(ntp);
    const TimeServiceResult result = Run();
    EXPECT_FALSE(result.answered());
    ASSERT_EQ(result.failures.size(), 2u);
    EXPECT_NE(result.failures[0].find("timed out"), std::string::npos) << result.failures[0];
    EXPECT_NE(result.failures[1].find("timed out"), std::string::npos) << result.failures[1];
    EXPECT_EQ(state.serviceDate, u"26/12/05");
    EXPECT_EQ(state.serviceTime, u"9:00:00");
}

TEST_F(TimeServiceNetTest, NtpPortClosedIsUnreachable) {
    // A UDP port with nothing bound; the failure must read unreachable, not timed out.
    config.ntp = {"127.0.0.1", test::ClosedPort(SOCK_DGRAM)};
    const TimeServiceResult result = Run();
    EXPECT_FALSE(result.answered());
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_NE(result.failures[0].find("unreachable"), std::string::npos) << result.failures[0];
}

// A TLS handshake against a plain HTTP server fails, and nothing of the server's plain reply
// reaches body.
TEST(SystemNetworkTest, HttpsToAPlainServerIsRefusedNotRead) {
    LoopbackHttpServer http(200, kReply2006);
    platform::SystemNetwork network;
    const std::string url = "https://127.0.0.1:" + std::to_string(http.port()) + "/cgi-bin/json";
    const platform::HttpReply reply = network.httpGet(url, milliseconds{500});
    EXPECT_NE(reply.outcome, platform::NetOutcome::Ok);
    EXPECT_TRUE(reply.body.empty());
}

TEST(SystemNetworkTest, HttpGoesThroughTheProxyFromTheEnvironment) {
    LoopbackHttpServer proxy(200, kReply2006);
    ::setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(proxy.port())).c_str(), 1);
    platform::SystemNetwork network;
    // The host is under .invalid, which never resolves, so an Ok reply shows the request went to
    // the proxy.
    const platform::HttpReply reply = network.httpGet("http://time.example.invalid/cgi-bin/json", milliseconds{2000});
    ::unsetenv("http_proxy");
    ASSERT_EQ(reply.outcome, platform::NetOutcome::Ok) << reply.reason;
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, kReply2006);
    ASSERT_EQ(proxy.requestLines().size(), 1u);
    // Through a proxy the request line carries the whole URL, not only the path.
    EXPECT_EQ(proxy.requestLines()[0], "GET http://time.example.invalid/cgi-bin/json HTTP/1.1");
}

}  // namespace
}  // namespace mokuza
