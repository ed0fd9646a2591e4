/*
 * Gets the current time in Japan Standard Time into ProgramState, asking the JSON endpoint first
 * when one is set, then the NTP server, and falling back to the PC's date. Every attempt shares
 * one Deadline built from config.deadline on the injected clock, and each failed attempt adds one
 * line to result.failures. TimeServiceClock supplies today's date, monotonic time and request tags
 * as functions, so tests can drive them. The first source that answers stores its date and time in
 * state and is named in the result.
 */
#include "time/time_service.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>
#include <random>

#include "core/local_time.h"
#include "time/sntp.h"
#include "time/time_reply.h"

namespace mokuza {
namespace {

using std::chrono::milliseconds;

// Only status 200 counts as the service's reply.
constexpr long kHttpOk = 200;
// When the JSON endpoint is asked first, this part of the deadline is kept
// back for the NTP server, so a JSON host that hangs still leaves time for
// the national service.
constexpr int kNtpShareDivisor = 3;

std::string_view OutcomeText(platform::NetOutcome outcome) {
    switch (outcome) {
        case platform::NetOutcome::Ok: return "ok";
        case platform::NetOutcome::Unreachable: return "unreachable";
        case platform::NetOutcome::TimedOut: return "timed out";
        case platform::NetOutcome::Failed: return "failed";
    }
    // Reached only for a value outside the enumerators.
    return "failed";
}

std::string NetFailure(std::string_view source, platform::NetOutcome outcome, const std::string& reason) {
    std::string text = std::string(source) + ": " + std::string(OutcomeText(outcome));
    if (!reason.empty()) text += " (" + reason + ")";
    return text;
}

void Store(ProgramState& state, const JstReading& reading) {
    state.serviceDate = reading.date;
    state.serviceTime = reading.time;
}

// The end is fixed at construction; remaining() counts down on the injected clock and never goes
// below zero.
class Deadline {
public:
    Deadline(const TimeServiceClock& clock, milliseconds total)
        : clock_(clock), end_(clock.monotonicNow() + total) {}
    milliseconds remaining() const {
        return std::max(milliseconds{0}, std::chrono::duration_cast<milliseconds>(end_ - clock_.monotonicNow()));
    }

private:
    // Held by reference, so the clock must outlive the Deadline; in TimeService both live for the
    // whole call.
    const TimeServiceClock& clock_;
    std::chrono::steady_clock::time_point end_;
};

std::optional<JstReading> AskJsonService(platform::Network& network, const std::string& url, milliseconds budget,
                                         std::vector<std::string>& failures) {
    // With no time left no request is made, and the skip is recorded as a failure.
    if (budget <= milliseconds{0}) {
        failures.push_back(url + ": no time left");
        return std::nullopt;
    }
    const platform::HttpReply reply = network.httpGet(url, budget);
    if (reply.outcome != platform::NetOutcome::Ok) {
        failures.push_back(NetFailure(url, reply.outcome, reply.reason));
        return std::nullopt;
    }
    // An error page is not the service's reply, whatever digits it holds.
    if (reply.status != kHttpOk) {
        failures.push_back(url + ": HTTP status " + std::to_string(reply.status));
        return std::nullopt;
    }
    JstReading reading = ParseTimeReply(reply.body);
    // A body without a number at the expected place reads as 1970/01/01, which IsServiceAnswer
    // refuses.
    if (!IsServiceAnswer(reading)) {
        failures.push_back(url + ": reply carries no time");
        return std::nullopt;
    }
    return reading;
}

std::optional<JstReading> AskNtpServer(platform::Network& network, const NtpServer& server,
                                       const TimeServiceClock& clock, milliseconds budget,
                                       std::vector<std::string>& failures) {
    const std::string name = NtpSourceName(server);
    if (budget <= milliseconds{0}) {
        failures.push_back(name + ": no time left");
        return std::nullopt;
    }
    std::uint64_t tag = clock.requestTag();
    if (tag == 0) tag = 1;  // zero would mean "no timestamp" to the server
    // High 32 bits of the tag become the seconds word, low 32 bits the fraction.
    const NtpTimestamp transmit{static_cast<std::uint32_t>(tag >> 32), static_cast<std::uint32_t>(tag)};

    // Monotonic stamps taken around the exchange measure the round trip.
    const auto sentAt = clock.monotonicNow();
    const platform::UdpReply reply = network.udpExchange(server.host, server.port, BuildSntpRequest(transmit), budget);
    const auto receivedAt = clock.monotonicNow();
    if (reply.outcome != platform::NetOutcome::Ok) {
        failures.push_back(NetFailure(name, reply.outcome, reply.reason));
        return std::nullopt;
    }
    const SntpReading sntp = ReadSntpReply(reply.datagram, transmit);
    if (sntp.verdict != SntpVerdict::Accepted) {
        failures.push_back(name + ": " + std::string(Describe(sntp.verdict)));
        return std::nullopt;
    }
    // The server stamped its reply about half a round trip before it came in.
    const auto halfRoundTrip = std::chrono::duration_cast<milliseconds>(receivedAt - sentAt) / 2;
    // Half the round trip is added before rounding: server time at .400 s with a 300 ms round trip
    // becomes .550 s and rounds up to the next second.
    JstReading reading = ToJst(RoundToSecond(sntp.unixMillis + halfRoundTrip.count()));
    if (!IsServiceAnswer(reading)) {
        failures.push_back(name + ": reply carries no time");
        return std::nullopt;
    }
    return reading;
}

}  // namespace

TimeServiceResult TimeService(ProgramState& state, platform::Network& network, const TimeServiceConfig& config,
                              const TimeServiceClock& clock) {
    TimeServiceResult result;
    const Deadline deadline(clock, config.deadline);

    if (!config.jsonUrl.empty()) {
        // With a 3000 ms deadline the JSON request gets at most 2000 ms, leaving at least about
        // 1000 ms for NTP.
        const milliseconds ntpShare = config.deadline / kNtpShareDivisor;
        // The max keeps the budget at zero once less than the NTP share remains.
        const milliseconds budget = std::max(milliseconds{0}, deadline.remaining() - ntpShare);
        if (auto reading = AskJsonService(network, config.jsonUrl, budget, result.failures)) {
            Store(state, *reading);
            result.source = TimeSource::JsonService;
            result.address = config.jsonUrl;
            return result;
        }
    }
    // Reached when no JSON URL is set or the JSON request failed; NTP gets all the time that is
    // left.
    if (auto reading = AskNtpServer(network, config.ntp, clock, deadline.remaining(), result.failures)) {
        Store(state, *reading);
        result.source = TimeSource::Ntp;
        result.address = NtpSourceName(config.ntp);
        return result;
    }
    // Both sources failed: the PC's date as yy/mm/dd and kNoAnswerTime; source and address keep
    // their defaults.
    state.serviceDate = PcFallbackDate(clock.pcToday());
    state.serviceTime = std::u16string(kNoAnswerTime);
    return result;
}

std::u16string PcFallbackDate(std::chrono::year_month_day today) {
    char text[16];
    // Year modulo 100, month and day each zero-padded to two digits.
    std::snprintf(text, sizeof text, "%02d/%02u/%02u", static_cast<int>(today.year()) % 100,
                  static_cast<unsigned>(today.month()), static_cast<unsigned>(today.day()));
    // snprintf writes only ASCII here, so each byte widens to one UTF-16 unit.
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

TimeServiceClock SystemTimeServiceClock() {
    TimeServiceClock clock;
    clock.pcToday = [] {
        const std::tm local = LocalTimeNow();
        // tm_year counts from 1900 and tm_mon from 0, hence the corrections.
        return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                           std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                           std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
    };
    clock.monotonicNow = [] { return std::chrono::steady_clock::now(); };
    clock.requestTag = [] {
        // Seeded once per process; static so successive requests get different tags.
        static std::mt19937_64 generator{std::random_device{}()};
        return generator();
    };
    return clock;
}

}  // namespace mokuza
