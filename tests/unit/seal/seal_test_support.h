#pragma once
// Small helpers shared by the seal tests.

#include <cstddef>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/sjis.h"
#include "seal/template.h"

namespace mokuza::test {

inline std::string Sjis(std::u16string_view text) {
    auto bytes = sjis::Encode(text);
    EXPECT_TRUE(bytes.ok());
    return bytes.ok() ? *bytes : std::string();
}

// Position of the only occurrence of marker; fails the test when there is not
// exactly one.
inline std::size_t OnlyMarker(std::string_view file, std::string_view marker) {
    const auto first = file.find(marker);
    EXPECT_NE(first, std::string_view::npos) << marker;
    if (first == std::string_view::npos) return 0;
    EXPECT_EQ(file.find(marker, first + 1), std::string_view::npos) << marker << " occurs twice";
    return first;
}

inline SealTemplate Template(int number) {
    auto t = LookupTemplate(number);
    EXPECT_TRUE(t.ok()) << number;
    return t.ok() ? *t : SealTemplate{};
}

}  // namespace mokuza::test
