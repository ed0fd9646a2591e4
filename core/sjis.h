#pragma once
// Shift_JIS as Windows code page 932, the encoding of everything the program
// writes into a seal or a settings file and of every capture it reads back.
// The tables are checked in (core/cp932_table.h): the same on every platform.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"

namespace mokuza::sjis {

// Decoding never fails; bytes that are not Shift_JIS become this character.
inline constexpr char16_t kReplacement = u'\uFFFD';

// True when c takes two bytes in code page 932 (kanji, kana, full-width forms).
// ASCII, half-width katakana and characters the code page lacks are single-byte.
bool IsDoubleByte(char16_t c);

// Every function here takes a character with a code page 932 twin (see
// core/cp932_twins.h) as that twin: "〜" (U+301C) is encoded as "～".

// True when code page 932 can represent c. Surrogates (emoji and other
// characters outside the BMP) never can.
bool IsEncodable(char16_t c);

// Index of the first UTF-16 unit that code page 932 cannot represent.
std::optional<std::size_t> FirstUnencodable(std::u16string_view text);

// Shift_JIS bytes of text; unencodable units count one byte each, as they
// would if replaced. Equals Encode(text)->size() for encodable text.
std::size_t ByteCount(std::u16string_view text);

// The Japanese message that refuses the character at index of text, named
// by its code point too (U+301C), since it may look like one that passes.
std::u16string UnencodableMessage(std::u16string_view text, std::size_t index);

// Shift_JIS bytes of text, or a message naming the first character that
// code page 932 cannot hold.
Expected<std::string> Encode(std::u16string_view text);

// Decodes any bytes: a lead byte followed by a valid trail byte is one
// character (kReplacement where the code page leaves the pair unassigned);
// every other byte that is not Shift_JIS is one kReplacement. When
// byteOffsets is given it receives, for every decoded character, the offset
// of its first byte.
std::u16string Decode(std::string_view bytes, std::vector<std::uint32_t>* byteOffsets = nullptr);

// Lead byte of a double-byte character (0x81-0x9F, 0xE0-0xFC).
constexpr bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
// Second byte of a double-byte character (0x40-0x7E, 0x80-0xFC).
constexpr bool IsTrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

}  // namespace mokuza::sjis
