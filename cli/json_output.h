#pragma once
// The JSON that read, compare and scan print, as docs/json.md documents it.
// Every top-level object carries "format", raised when a key changes meaning
// or goes away (new keys may come without it).

#include <string>
#include <string_view>

#include "record/record_reader.h"

namespace mokuza::cli {

inline constexpr int kJsonFormat = 1;

// read --json: the reading's keys after "format".
std::string ReadJson(const record::SealReading& reading);

// compare --json: the verdict, the rule it was reached by and the
// certificate's time stamp.
std::string CompareJson(const record::SealReading& reading, bool matches, std::string_view rule);

// A command that failed as a whole: {"format":1,"error":{"code":..,"message":..}}.
std::string JsonFailure(std::string_view code, std::u16string_view message);

}  // namespace mokuza::cli
