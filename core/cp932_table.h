#pragma once
// Windows code page 932 as data: the tables Shift_JIS is encoded and decoded
// with, the same bytes on every platform. cp932_table.cpp is written by
// tools/cp932_table_gen from glibc's "CP932" converter; regenerate it rather
// than edit it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace mokuza::sjis::cp932 {

// Every byte's character on its own; U+FFFD for lead bytes and for bytes the
// code page leaves out.
extern const std::array<char16_t, 256> kSingleByte;

// Double-byte characters: one row per lead byte (0x81-0x9F, then 0xE0-0xFC),
// one column per byte 0x40-0xFC after it; U+FFFD where nothing is assigned
// (and in the column of 0x7F, which is no trail byte).
inline constexpr unsigned kFirstTrail = 0x40;
inline constexpr std::size_t kTrailColumns = 0xFC - kFirstTrail + 1;
inline constexpr std::size_t kLeadRows = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);
extern const std::array<char16_t, kLeadRows * kTrailColumns> kDoubleByte;

// Row of a lead byte in kDoubleByte.
constexpr std::size_t LeadRow(unsigned char lead) { return lead <= 0x9F ? lead - 0x81u : lead - 0xE0u + (0x9F - 0x81 + 1); }

// The characters that encode and decode back to themselves, ascending, with
// their code: one byte when code <= 0xFF, else lead byte * 256 + trail byte.
// Where the code page decodes several codes to one character (the NEC and IBM
// copies of a few symbols) this names the code Windows writes.
struct Encoding {
    char16_t character;
    std::uint16_t code;
};
extern const std::span<const Encoding> kEncodings;

}  // namespace mokuza::sjis::cp932
