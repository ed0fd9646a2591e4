/*
 * Maps full-width ASCII forms to ASCII by a fixed offset and names characters for messages. A high
 * surrogate followed by a low one counts as one character.
 */
#include "core/half_width.h"

namespace mokuza {
namespace {

constexpr char16_t kFirstFullWidthAscii = 0xFF01;  // "！"
constexpr char16_t kLastFullWidthAscii = 0xFF5E;   // "～"
// 0xFF01 - 0x21 is 0xFEE0, so "Ａ" (U+FF21) minus it is 0x41, "A".
constexpr char16_t kFullWidthOffset = 0xFF01 - 0x21;

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

char16_t HalfWidthOf(char16_t c) {
    if (c >= kFirstFullWidthAscii && c <= kLastFullWidthAscii) return static_cast<char16_t>(c - kFullWidthOffset);
    return c;
}

bool IsFullWidthDigit(char16_t c) { return c >= u'０' && c <= u'９'; }

bool IsFullWidthLatinLetter(char16_t c) { return (c >= u'Ａ' && c <= u'Ｚ') || (c >= u'ａ' && c <= u'ｚ'); }

std::optional<std::size_t> FirstNotDrawnByLatinFont(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!IsDrawnByLatinFont(text[i])) return i;
    return std::nullopt;
}

std::u16string CharacterAt(std::u16string_view text, std::size_t index) {
    if (index >= text.size()) return {};
    std::u16string shown(text.substr(index, 1));
    // A lone or reversed surrogate is returned as a single unit.
    if (index + 1 < text.size() && isHighSurrogate(text[index]) && isLowSurrogate(text[index + 1])) shown.push_back(text[index + 1]);
    return shown;
}

std::u16string CodePointName(std::u16string_view text, std::size_t index) {
    if (index >= text.size()) return {};
    char32_t code = text[index];
    if (index + 1 < text.size() && isHighSurrogate(text[index]) && isLowSurrogate(text[index + 1]))
        code = 0x10000 + ((code - 0xD800) << 10) + (text[index + 1] - 0xDC00);
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string digits;
    // Digits are padded to at least four, so 0x3C gives "U+003C" and 0x1F600 gives "U+1F600".
    for (char32_t rest = code; rest != 0 || digits.size() < 4; rest >>= 4) digits.insert(digits.begin(), kHex[rest & 0xF]);
    return u"U+" + digits;
}

}  // namespace mokuza
