#pragma once
// The 24 built-in date-seal templates. Each is a finished placeable metafile;
// personalisation copies it and overwrites a few byte ranges that are found
// through the anchor markers "*A", "*B" and "*C" and the back offsets here.

#include <cstddef>
#include <string_view>

#include "core/expected.h"

namespace mokuza {

struct SealTemplate {
    int number = 0;          // 1..24
    std::string_view bytes;  // the metafile, in static storage for the whole run
    // Distance in bytes from the first byte of each placeholder text back from
    // the "*" of its marker: text start = marker position - back offset.
    std::size_t orgBackOffset = 0;
    std::size_t dateBackOffset = 0;
    std::size_t nameBackOffset = 0;
    // Byte widths of the placeholders; a personalised text takes exactly these.
    std::size_t orgWidth = 0;
    std::size_t dateWidth = 0;
    std::size_t nameWidth = 0;
};

// Template number 1..24; any other number gives a failure with a message.
Expected<SealTemplate> LookupTemplate(int number);

}  // namespace mokuza
