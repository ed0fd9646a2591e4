// The checked-in code page 932 tables against Windows' own code page 932, on
// Windows (or Wine): the tables were written from glibc's, and a seal must
// read the same on both systems.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "core/cp932_table.h"
#include "core/sjis.h"

namespace mokuza::sjis {
namespace {

// Windows' reading of bytes, or nothing when it refuses them.
std::u16string WindowsDecode(std::string_view bytes) {
    wchar_t out[8];
    const int n = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), out, 8);
    return n > 0 ? std::u16string(reinterpret_cast<const char16_t*>(out), static_cast<std::size_t>(n)) : std::u16string();
}

TEST(Cp932Windows, EveryAssignedPairReadsAsWindowsReadsIt) {
    std::size_t compared = 0;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsLeadByte(static_cast<unsigned char>(lead))) continue;
        for (unsigned trail = cp932::kFirstTrail; trail <= 0xFC; ++trail) {
            if (!IsTrailByte(static_cast<unsigned char>(trail))) continue;
            const char16_t ours = cp932::kDoubleByte[cp932::LeadRow(static_cast<unsigned char>(lead)) * cp932::kTrailColumns + (trail - cp932::kFirstTrail)];
            if (ours == kReplacement) continue;
            const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            EXPECT_EQ(WindowsDecode(std::string_view(bytes, 2)), std::u16string(1, ours)) << std::hex << lead << " " << trail;
            ++compared;
        }
    }
    EXPECT_GT(compared, 7000u);
}

TEST(Cp932Windows, SingleBytesAgreeButFor0x80) {
    for (unsigned b = 0; b < 0x100; ++b) {
        if (IsLeadByte(static_cast<unsigned char>(b)) || cp932::kSingleByte[b] == kReplacement) continue;
        const char byte = static_cast<char>(b);
        EXPECT_EQ(WindowsDecode(std::string_view(&byte, 1)), std::u16string(1, cp932::kSingleByte[b])) << b;
    }
    // The one known difference: Windows reads the lone byte 0x80 as U+0080,
    // the tables (like glibc) as an invalid byte. Nothing the program writes
    // holds it, and a seal that does reads the same on every system.
    EXPECT_EQ(cp932::kSingleByte[0x80], kReplacement);
    EXPECT_EQ(WindowsDecode("\x80"), u"\u0080");
}

TEST(Cp932Windows, EncodingWritesWhatWindowsWrites) {
    for (const auto& e : cp932::kEncodings) {
        const wchar_t c = static_cast<wchar_t>(e.character);
        char out[4];
        BOOL lossy = FALSE;
        const int n = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, &c, 1, out, sizeof out, nullptr, &lossy);
        const std::string expected = e.code > 0xFF ? std::string{static_cast<char>(e.code >> 8), static_cast<char>(e.code & 0xFF)}
                                                   : std::string(1, static_cast<char>(e.code));
        EXPECT_EQ(std::string(out, static_cast<std::size_t>(std::max(n, 0))), expected) << std::hex << static_cast<unsigned>(e.character);
    }
}

}  // namespace
}  // namespace mokuza::sjis
