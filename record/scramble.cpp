#include "record/scramble.h"

#include <utility>

namespace mokuza::record {

std::u16string ScrambleRecord(std::u16string_view text) {
    std::u16string out(text);
    const std::size_t half = out.size() / 2;
    // 1-based positions i and 2h - i; the pairs never share a position, which
    // is what makes the exchange undo itself.
    for (std::size_t i = 1; i <= half; i += 2) std::swap(out[i - 1], out[2 * half - i - 1]);
    return out;
}

}  // namespace mokuza::record
