#pragma once
// The keyless character exchange that hides a seal's viewing password and
// embedded text from a casual look at the picture's bytes. It is not
// encryption: it only moves characters, and applying it twice gives the text
// back, so writer and readers use the same function.

#include <string>
#include <string_view>

namespace mokuza::record {

// With h = half the length (rounded down), exchanges the characters at
// 1-based positions i and 2h - i for i = 1, 3, 5, ... up to h. Works on
// UTF-16 units: a double-byte character moves as one.
std::u16string ScrambleRecord(std::u16string_view text);

}  // namespace mokuza::record
