#pragma once
// A seal reading as one JSON object (UTF-8), for scripts. The viewing
// password is never written: only whether the seal has one.

#include <optional>
#include <string>

#include "record/record_reader.h"

namespace mokuza {

// Keys as the SealReading fields, "kind" as "free-text" or "full-text",
// plus "hasPassword". One line, no trailing line feed.
// Beside the record's own texts, "sealDateIso" (2024-01-09) and
// "stampDateTime" (2024-01-09T12:34:56+09:00), null when the record's
// text is not a date.
std::string SealReadingJson(const record::SealReading& reading);

// The stamp's date and time in ISO 8601, Japan Standard Time with its offset.
std::optional<std::string> StampDateTimeIso(const record::SealReading& reading);

// text as a JSON string literal, quotes included.
std::string JsonString(std::u16string_view text);

}  // namespace mokuza
