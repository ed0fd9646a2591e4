#pragma once
// TimeService: today's date and the time of day in Japan Standard Time for
// the seal, from the national time service when it answers, from the PC's
// calendar when nothing does.
//
// Sources, in order, all within one deadline (config.deadline):
//   1. the JSON time service, when timeserver.dt names a host of it;
//   2. an NTP server, ntp.nict.jp unless timeserver.dt names another.
// The first one that answers sets serviceDate (yyyy/mm/dd) and serviceTime
// (H:mm:ss). When none answers, serviceDate is the PC's date as yy/mm/dd and
// serviceTime is 9:00:00, and the caller shows kServiceNotice.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "platform/network.h"
#include "time/time_config.h"

namespace mokuza {

// The main window's notice after a query no source answered.
inline constexpr std::u16string_view kServiceNotice = u"日本標準時が取得出来ません。";
// The time of day recorded when no source answered: that of a zero reading.
inline constexpr std::u16string_view kNoAnswerTime = u"9:00:00";

// The clocks TimeService reads, injected so tests can fix them.
struct TimeServiceClock {
    // The PC's calendar date in its own time zone.
    std::function<std::chrono::year_month_day()> pcToday;
    // A monotonic clock for the deadline.
    std::function<std::chrono::steady_clock::time_point()> monotonicNow;
    // A random non-zero 64-bit value that tags one NTP request.
    std::function<std::uint64_t()> requestTag;
};

// The PC's real clocks.
TimeServiceClock SystemTimeServiceClock();

enum class TimeSource {
    None,         // nothing answered: PC date, 9:00:00
    JsonService,  // the JSON endpoint of timeserver.dt
    Ntp,          // the NTP server
};

struct TimeServiceResult {
    TimeSource source = TimeSource::None;
    // The address that answered ("https://…/cgi-bin/json", "ntp://host:port").
    std::string address;
    // Why each source that was asked gave no answer, in the order asked.
    std::vector<std::string> failures;
    bool answered() const { return source != TimeSource::None; }
};

// Asks the sources and sets state.serviceDate and state.serviceTime. Never
// throws for a network fault; returns within config.deadline plus the time a
// network call takes to notice its own deadline.
TimeServiceResult TimeService(ProgramState& state, platform::Network& network, const TimeServiceConfig& config,
                              const TimeServiceClock& clock);

// The PC's date in the fallback form yy/mm/dd.
std::u16string PcFallbackDate(std::chrono::year_month_day today);

}  // namespace mokuza
