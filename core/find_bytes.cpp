/*
 * Finds the first occurrence of a byte string at or after an offset. It uses glibc's memmem when
 * built against glibc and a Boyer-Moore-Horspool search otherwise. Both results are offsets into
 * the whole haystack, not into the searched tail.
 */
#include "core/find_bytes.h"

#include <algorithm>
#include <functional>

#if defined(__GLIBC__)
#include <string.h>
#endif

namespace mokuza {

std::size_t FindBytes(std::string_view haystack, std::string_view needle, std::size_t from) {
    // The bound is a subtraction so that from plus the needle size cannot overflow: a haystack of
    // 10 bytes, from 8 and a 3-byte needle give npos.
    if (from > haystack.size() || needle.size() > haystack.size() - from) return std::string_view::npos;
    if (needle.empty()) return from;
    const char* begin = haystack.data() + from;
    const char* end = haystack.data() + haystack.size();
#if defined(__GLIBC__)
    // glibc's memmem skips through hundreds of megabytes several times faster
    // than a generic search.
    const void* hit = memmem(begin, static_cast<std::size_t>(end - begin), needle.data(), needle.size());
    if (!hit) return std::string_view::npos;
    return static_cast<std::size_t>(static_cast<const char*>(hit) - haystack.data());
#else
    const char* hit = std::search(begin, end, std::boyer_moore_horspool_searcher(needle.begin(), needle.end()));
    return hit == end ? std::string_view::npos : static_cast<std::size_t>(hit - haystack.data());
#endif
}

}  // namespace mokuza
