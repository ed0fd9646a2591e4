#pragma once
// Full-width ASCII forms (U+FF01..U+FF5E), which Japanese input methods type
// in full-width mode, and the printable ASCII that the seals' Latin font
// ("Century", ANSI character set) draws. A Shift_JIS double-byte character,
// or a half-width katakana, written into a Latin text shows up as garbage.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mokuza {

// The half-width twin of a full-width ASCII form ("０" -> "0", "Ａ" -> "A",
// "．" -> "."); any other character unchanged.
char16_t HalfWidthOf(char16_t c);

bool IsFullWidthDigit(char16_t c);
bool IsFullWidthLatinLetter(char16_t c);

// Blank to tilde: what a Latin seal text may hold.
constexpr bool IsDrawnByLatinFont(char16_t c) { return c >= 0x20 && c <= 0x7E; }

// Index of the first UTF-16 unit a Latin seal text cannot hold.
std::optional<std::size_t> FirstNotDrawnByLatinFont(std::u16string_view text);

// "U+301C" for the character starting at index (a surrogate pair counts as
// one character), so a message can tell apart characters that look alike.
std::u16string CodePointName(std::u16string_view text, std::size_t index);

// The character starting at index, with its surrogate pair kept together.
std::u16string CharacterAt(std::u16string_view text, std::size_t index);

}  // namespace mokuza
