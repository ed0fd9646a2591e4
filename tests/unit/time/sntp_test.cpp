/*
 * Covers building SNTP requests and judging replies. BuildSntpRequest must write a fixed tag as
 * the request's transmit timestamp. ReadSntpReply must find that tag echoed in the reply's
 * originate field before accepting it. ServerReply builds an acceptable reply, and each refusal
 * test spoils one byte or truncates the packet to get a specific verdict. Accepted replies become
 * Unix milliseconds, including timestamps past the NTP era wrap.
 */
#include "time/sntp.h"

#include <gtest/gtest.h>

#include <ostream>

namespace mokuza {
namespace {

// The request sends this tag, and ReadSntpReply compares it with bytes 24–31 of the reply.
constexpr NtpTimestamp kOurTag{0x1234'5678u, 0x9ABC'DEF0u};
// 2006-08-25 02:05:03 UTC in NTP seconds (1900 epoch).
constexpr std::uint32_t kNtp2006 = 1156471503u + 2208988800u;

// The word is written most significant byte first, as NTP's big-endian layout requires.
void PutWord(std::string& packet, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) packet[offset + i] = static_cast<char>(value >> (24 - 8 * i));
}

// A well-formed server reply to kOurTag; tests then spoil one field.
std::string ServerReply(std::uint32_t seconds, std::uint32_t fraction = 0) {
    std::string packet(kNtpPacketSize, '\0');
    // This packs leap indicator 0, version 4 and mode 4 (server) into the first byte.
    packet[0] = static_cast<char>((0 << 6) | (4 << 3) | 4);
    packet[1] = 1;  // stratum
    PutWord(packet, 24, kOurTag.seconds);
    PutWord(packet, 28, kOurTag.fraction);
    PutWord(packet, 40, seconds);
    PutWord(packet, 44, fraction);
    return packet;
}

TEST(SntpTest, RequestIsVersion4ClientCarryingTheTag) {
    const std::string request = BuildSntpRequest(kOurTag);
    ASSERT_EQ(request.size(), kNtpPacketSize);
    // 0x23 = 0 << 6 | 4 << 3 | 3.
    EXPECT_EQ(static_cast<unsigned char>(request[0]), 0x23);  // LI 0, VN 4, mode 3
    EXPECT_EQ(request.substr(40, 8), std::string("\x12\x34\x56\x78\x9A\xBC\xDE\xF0", 8));
    EXPECT_EQ(request.substr(1, 39), std::string(39, '\0'));
}

TEST(SntpTest, AcceptedReplyGivesUnixTime) {
    // The fraction is in units of 2^−32 seconds, so 0x80000000 is exactly half a second, giving
    // …503'500. RoundToSecond rounds that half up, while …499 rounds down.
    const SntpReading reading = ReadSntpReply(ServerReply(kNtp2006, 0x8000'0000u), kOurTag);
    ASSERT_EQ(reading.verdict, SntpVerdict::Accepted);
    EXPECT_EQ(reading.unixMillis, 1156471503'500);
    EXPECT_EQ(RoundToSecond(reading.unixMillis), 1156471504);  // one half rounds up
    EXPECT_EQ(RoundToSecond(1156471503'499), 1156471503);
}

// A fraction of 1 is used because an all-zero transmit time is refused. NTP second 0 maps to
// 2085978496 Unix seconds and 100 maps to 100 seconds later. 0xFFFFFFFF maps to one second before
// the wrap.
TEST(SntpTest, TimestampsAfterThe2036WrapAreInTheNextEra) {
    // NTP second 0 of era 1 is 2036-02-07 06:28:16 UTC.
    EXPECT_EQ(ReadSntpReply(ServerReply(0, 1), kOurTag).unixMillis, 2085978496'000);
    EXPECT_EQ(ReadSntpReply(ServerReply(100), kOurTag).unixMillis, 2085978596'000);
    // The last second of era 0.
    EXPECT_EQ(ReadSntpReply(ServerReply(0xFFFF'FFFFu), kOurTag).unixMillis, 2085978495'000);
}

struct RefusalCase {
    const char* name;
    int byte;             // -1: truncate instead
    unsigned char value;
    SntpVerdict verdict;
    // Test logs name the case instead of dumping its bytes.
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

// Each case changes one byte of an otherwise valid reply. Byte 0 carries leap and mode, byte 1 the
// stratum, and byte 31 is the last byte of the originate timestamp.
const RefusalCase kRefusals[] = {
    {"ClientModeEcho", 0, (4 << 3) | 3, SntpVerdict::NotServerMode},
    {"BroadcastMode", 0, (4 << 3) | 5, SntpVerdict::NotServerMode},
    {"KissOfDeath", 1, 0, SntpVerdict::BadStratum},
    {"Stratum16", 1, 16, SntpVerdict::BadStratum},
    {"LeapUnsynchronised", 0, (3 << 6) | (4 << 3) | 4, SntpVerdict::Unsynchronised},
    {"WrongOriginate", 31, 0xF1, SntpVerdict::WrongOriginate},
    {"ShortPacket", -1, 0, SntpVerdict::TooShort},
};

class SntpRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SntpRefusalTest, Refused) {
    std::string reply = ServerReply(kNtp2006);
    if (GetParam().byte < 0) {
        // A packet one byte short of the full size must be refused as too short.
        reply.resize(kNtpPacketSize - 1);
    } else {
        reply[GetParam().byte] = static_cast<char>(GetParam().value);
    }
    EXPECT_EQ(ReadSntpReply(reply, kOurTag).verdict, GetParam().verdict);
}

// Each parameterised test is named after its case.
INSTANTIATE_TEST_SUITE_P(Replies, SntpRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// An all-zero transmit timestamp is refused. A leap indicator of 1 (a leap second ahead) is
// accepted, unlike 3, which kRefusals shows is refused as unsynchronised. A reply with version
// number 3 is accepted as well.
TEST(SntpTest, ZeroTransmitTimeRefusedButLeapWarningsAccepted) {
    EXPECT_EQ(ReadSntpReply(ServerReply(0, 0), kOurTag).verdict, SntpVerdict::NoTransmitTime);
    std::string leapSecondAhead = ServerReply(kNtp2006);
    leapSecondAhead[0] = static_cast<char>((1 << 6) | (4 << 3) | 4);
    EXPECT_EQ(ReadSntpReply(leapSecondAhead, kOurTag).verdict, SntpVerdict::Accepted);
    // A version 3 server answering in kind is fine too.
    std::string version3 = ServerReply(kNtp2006);
    version3[0] = static_cast<char>((3 << 3) | 4);
    EXPECT_EQ(ReadSntpReply(version3, kOurTag).verdict, SntpVerdict::Accepted);
}

}  // namespace
}  // namespace mokuza
