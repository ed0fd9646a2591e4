#pragma once
// One SNTP version 4 exchange with a time server: the request we send and the
// checks a careful client makes on the reply before it believes the time.
//
// NTP counts seconds from 1900-01-01 in 32 bits, which wrap on 2036-02-07.
// A timestamp with its top bit set is read in the era that began in 1900,
// one without it in the era after the wrap, so readings from 1968 to 2104
// come out right whatever the PC clock says.

#include <cstdint>
#include <string>
#include <string_view>

namespace mokuza {

inline constexpr std::uint16_t kNtpPort = 123;
inline constexpr std::size_t kNtpPacketSize = 48;

// A 64-bit NTP timestamp: whole seconds and a fraction in units of 2^-32 s.
struct NtpTimestamp {
    std::uint32_t seconds = 0;
    std::uint32_t fraction = 0;
    bool operator==(const NtpTimestamp&) const = default;
};

// A client request (version 4, mode 3) carrying transmit in its transmit
// field. The server copies it into the reply's originate field, which is how
// the reply is matched to this request; any value other than zero does, so a
// random one is sent rather than the PC's time.
std::string BuildSntpRequest(NtpTimestamp transmit);

enum class SntpVerdict {
    Accepted,
    TooShort,          // fewer than 48 bytes
    NotServerMode,     // mode is not 4 (server)
    BadStratum,        // 0 (a refusal, "kiss-o'-death") or above 15
    Unsynchronised,    // leap indicator 3: the server's clock is not set
    WrongOriginate,    // not the answer to our request
    NoTransmitTime,    // transmit timestamp zero
};

struct SntpReading {
    SntpVerdict verdict = SntpVerdict::TooShort;
    // When accepted: the server's transmit time as seconds since
    // 1970-01-01 00:00:00 UTC, in milliseconds.
    std::int64_t unixMillis = 0;
};

// Checks reply as the answer to a request sent with transmit, and reads the
// server's transmit time from it.
SntpReading ReadSntpReply(std::string_view reply, NtpTimestamp transmit);

// Why a reply was refused, for `mokuza time` and logs.
std::string_view Describe(SntpVerdict verdict);

// Milliseconds rounded to the nearest second, one half rounding up.
std::int64_t RoundToSecond(std::int64_t unixMillis);

}  // namespace mokuza
