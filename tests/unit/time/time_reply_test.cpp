#include "time/time_reply.h"

#include <gtest/gtest.h>

#include <ostream>

namespace mokuza {
namespace {

struct ReplyCase {
    const char* name;
    std::string reply;
    const char16_t* date;
    const char16_t* time;
    // Test logs name the case instead of dumping its bytes.
    friend void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }
};

// 1156471503 is 2006-08-25 02:05:03 UTC.
const ReplyCase kReplies[] = {
    {"WholeSeconds", R"({"id": "ntp-a1.nict.go.jp", "it": 0.000, "st": 1156471503, "leap": 36})", u"2006/08/25",
     u"11:05:03"},
    {"FractionDropped", R"({"id": "x", "st": 1156471503.987, "leap": 36})", u"2006/08/25", u"11:05:03"},
    {"BareMember", "\"st\": 1156471503", u"2006/08/25", u"11:05:03"},
    // 1156518000 is 2006-08-25 15:00:00 UTC, midnight in Japan.
    {"MidnightJst", R"({"st": 1156518000.000})", u"2006/08/26", u"0:00:00"},
    {"LastSecondBeforeMidnight", R"({"st": 1156517999.000})", u"2006/08/25", u"23:59:59"},
    // Fewer than ten integer digits leave room for the fraction: it rounds.
    {"HalfRoundsUp", R"({"st": 99999999.5})", u"1973/03/03", u"18:46:40"},
    {"JustBelowHalfRoundsDown", R"({"st": 99999999.4})", u"1973/03/03", u"18:46:39"},
    // 86367600 is midnight in Japan on 1972-09-27.
    {"HalfCarriesIntoNextDay", R"({"st": 86367599.5})", u"1972/09/27", u"0:00:00"},
    {"BlankBeforeNumberSkipped", "{\"st\": \t99999999}", u"1973/03/03", u"18:46:39"},
    // "st" inside another word comes first: the number is looked for there.
    {"StInsideWordReadsWrongPlace", R"({"stamp": 1, "st": 1156471503})", u"1970/01/01", u"9:00:00"},
    {"StInsideWordThatStillFits", R"({"last": 1156471503})", u"2006/08/25", u"11:05:03"},
    {"NoSt", R"({"time": 1156471503})", u"1970/01/01", u"9:00:00"},
    // Without "st" the characters 5 to 14 are read.
    {"NoStDigitsAtFive", "abcd1156471503", u"2006/08/25", u"11:05:03"},
    {"Empty", "", u"1970/01/01", u"9:00:00"},
    {"EndsBeforeNumber", R"({"st")", u"1970/01/01", u"9:00:00"},
    {"CaseMatters", R"({"ST": 1156471503})", u"1970/01/01", u"9:00:00"},
    // Positions count characters, not the bytes of UTF-8.
    {"NoStMultibyteCountsCharacters", "名前: 1156471503", u"2006/08/25", u"11:05:03"},
};

class ReplyTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyTest, ReadsDateAndTime) {
    const JstReading reading = ParseTimeReply(GetParam().reply);
    EXPECT_EQ(reading.date, GetParam().date);
    EXPECT_EQ(reading.time, GetParam().time);
}

INSTANTIATE_TEST_SUITE_P(Replies, ReplyTest, ::testing::ValuesIn(kReplies),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReplyTest, OnlyTheDayOf1970JanuaryFirstIsNoAnswer) {
    EXPECT_FALSE(IsServiceAnswer(ToJst(0)));
    EXPECT_FALSE(IsServiceAnswer(ToJst(14 * 3600 + 59 * 60 + 59)));  // 23:59:59 JST
    EXPECT_TRUE(IsServiceAnswer(ToJst(15 * 3600)));                  // next day 0:00:00 JST
    EXPECT_EQ(ToJst(15 * 3600).time, u"0:00:00");
}

TEST(ReplyTest, FourDigitYearsAcrossCenturies) {
    EXPECT_EQ(ToJst(4102412400).date, u"2100/01/01");  // 2099-12-31 15:00 UTC
    EXPECT_EQ(ToJst(2085978496).date, u"2036/02/07");  // the NTP era wrap
}

}  // namespace
}  // namespace mokuza
