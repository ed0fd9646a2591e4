#include "time/time_reply.h"

#include <chrono>
#include <cstdio>

#include "core/utf.h"

namespace mokuza {
namespace {

// The number starts this many characters after the first character of "st":
// the member name's two letters, its closing quote, a colon and one blank.
constexpr std::size_t kNumberOffset = 5;
// Ten characters hold the whole seconds of a current Unix time.
constexpr std::size_t kNumberWidth = 10;
constexpr std::int64_t kJstOffsetSeconds = 9 * 60 * 60;
constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

// The reply's characters. A reply that is not UTF-8 is taken byte by byte,
// which keeps ASCII positions where they are.
std::u16string ReplyCharacters(std::string_view reply) {
    if (auto text = Utf8ToUtf16(reply)) return *text;
    std::u16string bytes;
    bytes.reserve(reply.size());
    for (unsigned char c : reply) bytes.push_back(c);
    return bytes;
}

bool IsSkippedBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The decimal number the text begins with, rounded to a whole number; blanks
// anywhere in it are skipped, at most one decimal point is taken, and the
// first other character ends it.
std::int64_t LeadingNumberRounded(std::u16string_view text) {
    std::int64_t whole = 0;
    bool afterPoint = false;
    bool roundUp = false;
    bool firstFractionDigitSeen = false;
    for (char16_t c : text) {
        if (IsSkippedBlank(c)) continue;
        if (c == u'.' && !afterPoint) {
            afterPoint = true;
            continue;
        }
        if (!IsDigit(c)) break;
        const int digit = c - u'0';
        if (!afterPoint) {
            whole = whole * 10 + digit;
        } else if (!firstFractionDigitSeen) {
            // Only the first fraction digit decides: .5 and above round up.
            firstFractionDigitSeen = true;
            roundUp = digit >= 5;
        }
    }
    return whole + (roundUp ? 1 : 0);
}

std::u16string Ascii(const char* text) {
    std::u16string out;
    for (; *text; ++text) out.push_back(static_cast<unsigned char>(*text));
    return out;
}

}  // namespace

std::int64_t ReplySeconds(std::string_view reply) {
    const std::u16string text = ReplyCharacters(reply);
    const std::size_t found = text.find(u"st");
    // Counted from 1, 0 when absent; the number starts kNumberOffset after it.
    const std::size_t position = found == std::u16string::npos ? 0 : found + 1;
    const std::size_t start = position + kNumberOffset - 1;
    if (start >= text.size()) return 0;
    return LeadingNumberRounded(std::u16string_view(text).substr(start, kNumberWidth));
}

JstReading ToJst(std::int64_t unixSeconds) {
    using namespace std::chrono;
    const std::int64_t local = unixSeconds + kJstOffsetSeconds;
    // Floor division, so that the day and the time of day stay right for
    // moments before 1970 too.
    std::int64_t days = local / kSecondsPerDay;
    std::int64_t secondOfDay = local % kSecondsPerDay;
    if (secondOfDay < 0) {
        secondOfDay += kSecondsPerDay;
        --days;
    }
    const year_month_day date{sys_days{std::chrono::days{days}}};
    char dateText[16];
    char timeText[16];
    std::snprintf(dateText, sizeof dateText, "%04d/%02u/%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    std::snprintf(timeText, sizeof timeText, "%d:%02d:%02d", static_cast<int>(secondOfDay / 3600),
                  static_cast<int>(secondOfDay / 60 % 60), static_cast<int>(secondOfDay % 60));
    return {Ascii(dateText), Ascii(timeText)};
}

JstReading ParseTimeReply(std::string_view reply) { return ToJst(ReplySeconds(reply)); }

bool IsServiceAnswer(const JstReading& reading) { return reading.date != kNoAnswerDate; }

}  // namespace mokuza
