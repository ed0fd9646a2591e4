/*
 * Builds the JSON texts by putting a leading "format" key into each object. ReadJson drops the
 * opening brace of SealReadingJson's object and puts its own brace and the format key in front.
 */
#include "cli/json_output.h"

#include "readback/reading_json.h"
#include "readback/reading_texts.h"

namespace mokuza::cli {
namespace {

std::string FormatKey() { return "\"format\":" + std::to_string(kJsonFormat); }

}  // namespace

std::string ReadJson(const record::SealReading& reading) { return "{" + FormatKey() + "," + SealReadingJson(reading).substr(1); }

std::string CompareJson(const record::SealReading& reading, bool matches, std::string_view rule) {
    const auto iso = StampDateTimeIso(reading);
    // rule is copied in unescaped, while the stamp texts go through JsonString; stampDateTime is
    // null when StampDateTimeIso gives none.
    return "{" + FormatKey() + ",\"match\":" + (matches ? "true" : "false") + ",\"rule\":\"" + std::string(rule) +
           "\",\"stampDate\":" + JsonString(reading.stampDate) + ",\"stampTime\":" + JsonString(reading.stampTime) +
           ",\"stampDateTime\":" + (iso ? "\"" + *iso + "\"" : std::string("null")) +
           ",\"certificateTimeStamp\":" + JsonString(CertificateTimeStamp(reading)) + "}";
}

std::string JsonFailure(std::string_view code, std::u16string_view message) {
    return "{" + FormatKey() + ",\"error\":{\"code\":\"" + std::string(code) + "\",\"message\":" + JsonString(message) + "}}";
}

}  // namespace mokuza::cli
