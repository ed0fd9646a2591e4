/*
 * Turns file-name bytes into two texts. One is readable text for display. The other is a
 * percent-encoded form that decodes back to the same bytes. ShownName walks the bytes with
 * SequenceLength: it copies each well-formed UTF-8 sequence whole and writes \xNN for anything
 * else. PercentEncodedName works byte by byte. AppendHex formats both escapes.
 */
#include "core/path_text.h"

#include <cstdio>

namespace mokuza {
namespace {

// Length of the well-formed UTF-8 sequence at bytes[at], 0 when there is
// none (overlong forms, surrogates and code points past U+10FFFF included).
std::size_t SequenceLength(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // The second-byte bounds do the checking: E0 needs A0 or more (no overlong), ED at most 9F (no
    // surrogates), F0 at least 90, F4 at most 8F. For example, ED A0 80 fails because A0 exceeds
    // 9F.
    unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the name gives 0 before any byte past the end is read.
    if (at + length > bytes.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    return length;
}

void AppendHex(std::string& out, const char* pattern, unsigned char c) {
    // Eight bytes hold "\xNN" (four characters) or "%XX" (three) plus the terminator.
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, pattern, c);
    out += escaped;
}

}  // namespace

std::string ShownName(std::string_view bytes) {
    std::string shown;
    shown.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[at]);
        const std::size_t length = SequenceLength(bytes, at);
        // A failed sequence escapes only its first byte; the scan then retries at the next byte.
        // For example, the bytes 82 A0 become "\x82\xA0".
        if (length == 0 || c < 0x20 || c == 0x7F) {
            AppendHex(shown, "\\x%02X", c);
            ++at;
        } else {
            shown.append(bytes.substr(at, length));
            at += length;
        }
    }
    return shown;
}

std::string PercentEncodedName(std::string_view bytes) {
    std::string encoded;
    encoded.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        // The space and "%" are also encoded, so the result has no blanks and decodes without
        // ambiguity: "a b%" gives "a%20b%25".
        if (c <= 0x20 || c >= 0x7F || c == '%')
            AppendHex(encoded, "%%%02X", c);
        else
            encoded.push_back(ch);
    }
    return encoded;
}

}  // namespace mokuza
