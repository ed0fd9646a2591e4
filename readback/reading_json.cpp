/*
 * Builds the JSON form of a SealReading. Text fields go through JsonString, which converts them to
 * UTF-8 and escapes them. The seal date and stamp time are also turned into ISO 8601 values, or
 * null when they do not parse.
 */
#include "readback/reading_json.h"

#include <cstdio>
#include <optional>

#include "core/utf.h"
#include "readback/reading_texts.h"

namespace mokuza {

std::string JsonString(std::u16string_view text) {
    const std::string utf8 = Utf16ToUtf8(text);
    std::string out = "\"";
    // Bytes of 0x80 and above pass through unchanged, so multi-byte UTF-8 characters reach the
    // output intact.
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += ch;
                }
        }
    }
    return out + "\"";
}

namespace {

// "yy.mm.dd" as the ISO date "20yy-mm-dd" (the seal prints two-digit years
// of this century, as the certificate does); nullopt for anything else.
std::optional<std::string> IsoDate(std::u16string_view date) {
    // For example, "24.03.15" becomes "2024-03-15", while "2024.3.15" fails the length check.
    if (date.size() != 8 || date[2] != u'.' || date[5] != u'.') return std::nullopt;
    std::string iso = "20";
    for (std::size_t i = 0; i < date.size(); ++i) {
        if (i == 2 || i == 5) {
            iso += '-';
        } else if (date[i] >= u'0' && date[i] <= u'9') {
            iso += static_cast<char>(date[i]);
        } else {
            return std::nullopt;
        }
    }
    // Only digits reach this point, so stoi always gets two digits to parse.
    const int month = std::stoi(iso.substr(5, 2));
    const int day = std::stoi(iso.substr(8, 2));
    // Month must be 1 to 12 and day 1 to 31, checked without regard to the month's length.
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    return iso;
}

// "hh:mm:ss" checked, as the ISO time of day.
std::optional<std::string> IsoTime(std::u16string_view time) {
    if (time.size() != 8 || time[2] != u':' || time[5] != u':') return std::nullopt;
    std::string iso;
    for (std::size_t i = 0; i < time.size(); ++i) {
        if (i != 2 && i != 5 && (time[i] < u'0' || time[i] > u'9')) return std::nullopt;
        iso += static_cast<char>(time[i]);
    }
    // A seconds value of 60 is accepted, which leaves room for a leap second.
    if (std::stoi(iso.substr(0, 2)) > 23 || std::stoi(iso.substr(3, 2)) > 59 || std::stoi(iso.substr(6, 2)) > 60) return std::nullopt;
    return iso;
}

// Inserted without escaping; the ISO strings built here hold only digits, "-", ":", "T" and "+".
std::string JsonOrNull(const std::optional<std::string>& ascii) { return ascii ? "\"" + *ascii + "\"" : "null"; }

}  // namespace

std::optional<std::string> StampDateTimeIso(const record::SealReading& reading) {
    const auto date = IsoDate(reading.stampDate);
    const auto time = IsoTime(reading.stampTime);
    // Both parts must parse, so a good date with a bad time still gives nullopt.
    if (!date || !time) return std::nullopt;
    // The record holds Japan Standard Time, which has no daylight saving.
    return *date + "T" + *time + "+09:00";
}

std::string SealReadingJson(const record::SealReading& r) {
    std::string json = "{";
    // Any kind other than FreeText is written as "full-text".
    json += "\"kind\":" + std::string(r.kind == record::RecordKind::FreeText ? "\"free-text\"" : "\"full-text\"");
    json += ",\"position\":" + std::to_string(r.position);
    json += ",\"storedLength\":" + std::to_string(r.storedLength);
    json += ",\"hasPassword\":" + std::string(NeedsPassword(r) ? "true" : "false");
    const std::pair<const char*, const std::u16string*> texts[] = {
        {"organization", &r.organization}, {"sealDate", &r.sealDate},       {"personName", &r.personName},
        {"stampDate", &r.stampDate},       {"stampTime", &r.stampTime},     {"versionLabel", &r.versionLabel},
        {"stampedUserCode", &r.stampedUserCode}, {"embeddedText", &r.embeddedText},
    };
    // Each entry adds, for example, ,"personName":"..." in the order of the table.
    for (const auto& [key, value] : texts) json += std::string(",\"") + key + "\":" + JsonString(*value);
    json += ",\"sealDateIso\":" + JsonOrNull(IsoDate(r.sealDate));
    // For example, stamp date "24.03.15" and time "09:05:00" give "2024-03-15T09:05:00+09:00".
    json += ",\"stampDateTime\":" + JsonOrNull(StampDateTimeIso(r));
    return json + "}";
}

}  // namespace mokuza
