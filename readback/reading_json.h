#pragma once
// A seal reading as one JSON object (UTF-8), for scripts. The viewing
// password is never written: only whether the seal has one.

#include <string>

#include "record/record_reader.h"

namespace mokuza {

// Keys as the SealReading fields, "kind" as "free-text" or "full-text",
// plus "hasPassword". One line, no trailing line feed.
std::string SealReadingJson(const record::SealReading& reading);

// text as a JSON string literal, quotes included.
std::string JsonString(std::u16string_view text);

}  // namespace mokuza
