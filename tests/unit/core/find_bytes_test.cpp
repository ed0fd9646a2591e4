/*
 * Table-driven test of FindBytes: each case gives a haystack, a needle and a start offset, and
 * expects the first match at or after that offset, or npos.
 */
#include "core/find_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace mokuza {
namespace {

TEST(FindBytes, FindsTheFirstNeedleAtOrAfterTheStart) {
    constexpr auto npos = std::string_view::npos;
    // The length of 25 is given so the embedded NUL bytes are kept. The needle starts at 6 and
    // again at 16, and the last copy ends the string.
    const std::string bin("a\0tox\0tox121xot\0tox121xot", 25);
    struct Case { const char* name; std::string_view haystack; std::string_view needle; std::size_t from; std::size_t at; };
    const Case cases[] = {
        {"first_of_two", bin, "tox121xot", 0, 6},
        {"second_after_first", bin, "tox121xot", 7, 16},
        {"at_the_very_end", bin, "tox121xot", 16, 16},
        {"partial_at_end", std::string_view("abctox121xo"), "tox121xot", 0, npos},
        {"across_nul_bytes", bin, std::string_view("\0tox", 4), 2, 5},
        {"overlapping_prefix", "aaaab", "aab", 0, 2},
        {"start_beyond_end", "abc", "a", 4, npos},
        {"start_at_end", "abc", "c", 3, npos},
        {"needle_longer_than_rest", "abcdef", "def", 4, npos},
        {"high_bytes", "\x88\x9F\x88\x9F\x90", "\x9F\x90", 0, 3},
        {"empty_needle", "abc", "", 1, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(FindBytes(c.haystack, c.needle, c.from), c.at) << c.name;
}

}  // namespace
}  // namespace mokuza
