/*
 * Builds the 48-byte SNTP client request and checks a server's reply against it, turning the
 * reply's transmit timestamp into Unix milliseconds. Words go in and out most significant byte
 * first through PutWord and GetWord. ReadSntpReply tests length, mode, stratum, leap indicator,
 * originate echo and a nonzero transmit time in that order and returns the verdict of the first
 * test that fails. Describe gives each verdict a text, and RoundToSecond rounds milliseconds to
 * the nearest second.
 */
#include "time/sntp.h"

namespace mokuza {
namespace {

// First byte of a request: leap indicator 0, version 4, mode 3 (client).
constexpr std::uint8_t kRequestHeader = (0 << 6) | (4 << 3) | 3;
// The mode field is the low three bits of byte 0.
constexpr int kModeServer = 4;
constexpr int kLeapUnsynchronised = 3;
constexpr int kLowestStratum = 1;
constexpr int kHighestStratum = 15;
constexpr std::size_t kStratumByte = 1;
// Each timestamp takes eight bytes: seconds word, then fraction word.
constexpr std::size_t kOriginateOffset = 24;
constexpr std::size_t kTransmitOffset = 40;
// Seconds from 1900-01-01 (the NTP epoch) to 1970-01-01 (the Unix epoch).
constexpr std::int64_t kNtpToUnixSeconds = 2'208'988'800;
// Length of one NTP era: 2^32 seconds.
constexpr std::int64_t kEraSeconds = std::int64_t{1} << 32;
// Top bit of the seconds word: set means the era that began in 1900.
constexpr std::uint32_t kEraZeroBit = 0x8000'0000u;

void PutWord(std::string& packet, std::size_t offset, std::uint32_t value) {
    // Shift 24 for i=0 puts the top byte first, network order; the caller must give at least
    // offset+4 bytes.
    for (int i = 0; i < 4; ++i) packet[offset + i] = static_cast<char>(value >> (24 - 8 * i));
}

std::uint32_t GetWord(std::string_view packet, std::size_t offset) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(packet[offset + i]);
    return value;
}

NtpTimestamp GetTimestamp(std::string_view packet, std::size_t offset) {
    return {GetWord(packet, offset), GetWord(packet, offset + 4)};
}

}  // namespace

std::string BuildSntpRequest(NtpTimestamp transmit) {
    // Every field but the header and the transmit timestamp stays zero.
    std::string packet(kNtpPacketSize, '\0');
    packet[0] = static_cast<char>(kRequestHeader);
    PutWord(packet, kTransmitOffset, transmit.seconds);
    PutWord(packet, kTransmitOffset + 4, transmit.fraction);
    return packet;
}

SntpReading ReadSntpReply(std::string_view reply, NtpTimestamp transmit) {
    // Checked first so every later fixed-offset read stays inside the reply; bytes past 48 are
    // ignored.
    if (reply.size() < kNtpPacketSize) return {SntpVerdict::TooShort};
    const auto header = static_cast<unsigned char>(reply[0]);
    const int leap = header >> 6;
    const int mode = header & 0x7;
    const int stratum = static_cast<unsigned char>(reply[kStratumByte]);
    if (mode != kModeServer) return {SntpVerdict::NotServerMode};
    if (stratum < kLowestStratum || stratum > kHighestStratum) return {SntpVerdict::BadStratum};
    if (leap == kLeapUnsynchronised) return {SntpVerdict::Unsynchronised};
    // The server must echo our transmit timestamp in its originate field, which ties the reply to
    // this request.
    if (GetTimestamp(reply, kOriginateOffset) != transmit) return {SntpVerdict::WrongOriginate};
    const NtpTimestamp sent = GetTimestamp(reply, kTransmitOffset);
    if (sent == NtpTimestamp{}) return {SntpVerdict::NoTransmitTime};

    std::int64_t ntpSeconds = sent.seconds;
    // Without the top bit the seconds lie in the era after the wrap, so 2^32 is added: seconds 16
    // become 2^32+16.
    if ((sent.seconds & kEraZeroBit) == 0) ntpSeconds += kEraSeconds;
    // Fraction scaled to milliseconds and truncated: 0x80000000 gives (2^31*1000)>>32 = 500; the
    // product stays below 2^42, well inside int64.
    const std::int64_t millis = (static_cast<std::int64_t>(sent.fraction) * 1000) >> 32;
    return {SntpVerdict::Accepted, (ntpSeconds - kNtpToUnixSeconds) * 1000 + millis};
}

std::string_view Describe(SntpVerdict verdict) {
    switch (verdict) {
        case SntpVerdict::Accepted: return "accepted";
        case SntpVerdict::TooShort: return "reply shorter than an NTP packet";
        case SntpVerdict::NotServerMode: return "reply is not in server mode";
        case SntpVerdict::BadStratum: return "server refused or gave an invalid stratum";
        case SntpVerdict::Unsynchronised: return "server clock is not synchronised";
        case SntpVerdict::WrongOriginate: return "reply does not answer our request";
        case SntpVerdict::NoTransmitTime: return "reply carries no transmit time";
    }
    // Reached only for a value that is none of the enumerators.
    return "unknown";
}

std::int64_t RoundToSecond(std::int64_t unixMillis) {
    constexpr std::int64_t kMillisPerSecond = 1000;
    // Adding 500 then flooring rounds to nearest, half up: 1500 gives 2, -1500 gives -1000 and so
    // -1, -1501 gives -1001 and so -2.
    const std::int64_t shifted = unixMillis + kMillisPerSecond / 2;
    // Floor division, correct for negative values too.
    return shifted >= 0 ? shifted / kMillisPerSecond : -((-shifted + kMillisPerSecond - 1) / kMillisPerSecond);
}

}  // namespace mokuza
