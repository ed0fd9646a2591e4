#pragma once
// Byte search in large buffers (a capture, a whole document): the C
// library's tuned search where it has one, a portable one elsewhere.

#include <cstddef>
#include <string_view>

namespace mokuza {

// Offset of the first needle in haystack at or after from; npos when none.
std::size_t FindBytes(std::string_view haystack, std::string_view needle, std::size_t from = 0);

}  // namespace mokuza
