#pragma once
// The drawing of the 24 date-seal templates.

#include <string>

#include "core/expected.h"

namespace mokuza::tools {

// The finished metafile of template number 1..24; the same bytes every time.
std::string DrawSealTemplate(int number);

// Checks the rules personalisation relies on: each of the eight markers
// exactly once, no other "*" followed by A..H, bitmap bytes that cannot start
// a double-byte character. Gives the first rule broken.
Status CheckSealTemplate(const std::string& file);

}  // namespace mokuza::tools
