#pragma once
// Reading the national time service's JSON reply, and writing a moment in
// Japan Standard Time the way the seal records it (yyyy/mm/dd, H:mm:ss).
//
// The reply is read exactly as every installation reads it, so that seals
// made against a self-hosted copy of the service carry the same values:
// the ten characters that start five after the first "st", the number they
// begin with, nine hours added, rounded to the second.

#include <cstdint>
#include <string>
#include <string_view>

namespace mokuza {

// Date and time of day in Japan Standard Time, as ProgramState keeps them.
struct JstReading {
    std::u16string date;  // yyyy/mm/dd
    std::u16string time;  // H:mm:ss, no leading zero on the hour
};

// The date of a reading that the service did not give: Unix time 0, and any
// other reading that falls on this day, counts as no answer.
inline constexpr std::u16string_view kNoAnswerDate = u"1970/01/01";

// Number of seconds the reply text stands for, rounded to the whole second
// (a fraction of one half or more rounds up). 0 when the reply carries no
// number at the expected place.
std::int64_t ReplySeconds(std::string_view reply);

// The moment unixSeconds (seconds since 1970-01-01 00:00:00 UTC) in Japan
// Standard Time. Valid from 1970 to the year 9999.
JstReading ToJst(std::int64_t unixSeconds);

// ToJst(ReplySeconds(reply)).
JstReading ParseTimeReply(std::string_view reply);

// True unless the reading falls on 1970-01-01, the day an empty or
// unreadable reply gives.
bool IsServiceAnswer(const JstReading& reading);

}  // namespace mokuza
