/*
 * Encodes UTF-16 to Windows code page 932 bytes and decodes them back, using lookup tables that
 * are expanded from the cp932 tables on first use. The encode table maps each UTF-16 unit to a
 * one- or two-byte code, after Cp932Twin folds each character onto its code page twin. The pair
 * table maps a lead and trail byte directly to a character, and kSingleByte covers every other
 * byte. Every encoding query goes through codeOf.
 */
#include "core/sjis.h"

#include <array>
#include <vector>

#include "core/cp932_table.h"
#include "core/cp932_twins.h"
#include "core/half_width.h"
#include "core/utf.h"

namespace mokuza::sjis {
namespace {

// The checked-in code page tables spread out for direct lookup, once.
struct Tables {
    // Unicode -> code page 932 code; 0xFFFF marks "not representable".
    std::array<std::uint16_t, 0x10000> encode{};
    // (lead, trail) -> character, indexed lead * 256 + trail.
    std::vector<char16_t> pair = std::vector<char16_t>(0x10000, kReplacement);

    // Everything starts as "none" or kReplacement, so any unit or byte pair the cp932 tables do
    // not list keeps that value.
    Tables() {
        encode.fill(0xFFFF);
        for (const auto& e : cp932::kEncodings) encode[e.character] = e.code;
        for (int lead = 0; lead < 256; ++lead) {
            if (!IsLeadByte(static_cast<unsigned char>(lead))) continue;
            // The cp932 lookup index is the lead's row start (LeadRow times kTrailColumns) plus
            // the trail's offset from kFirstTrail. Only valid lead and trail bytes are looked up.
            const std::size_t row = cp932::LeadRow(static_cast<unsigned char>(lead)) * cp932::kTrailColumns;
            for (int trail = 0; trail < 256; ++trail) {
                if (!IsTrailByte(static_cast<unsigned char>(trail))) continue;
                pair[lead * 256 + trail] = cp932::kDoubleByte[row + (trail - cp932::kFirstTrail)];
            }
        }
    }
};

const Tables& tables() {
    // A function-local static is built once, on first call; C++ makes that first construction
    // thread-safe.
    static const Tables instance;
    return instance;
}

constexpr std::uint16_t kNone = 0xFFFF;

// Every encoding goes through here, so a character and its code page 932
// twin are one and the same to the program.
std::uint16_t codeOf(char16_t c) { return tables().encode[Cp932Twin(c)]; }

}  // namespace

bool IsEncodable(char16_t c) { return codeOf(c) != kNone; }

bool IsDoubleByte(char16_t c) {
    const std::uint16_t code = codeOf(c);
    // A code above 0xFF has a high byte, so it is written as two bytes.
    return code != kNone && code > 0xFF;
}

std::optional<std::size_t> FirstUnencodable(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (codeOf(text[i]) == kNone) return i;
    return std::nullopt;
}

std::size_t ByteCount(std::u16string_view text) {
    std::size_t n = 0;
    // Units that cannot be encoded count as one byte, since codeOf gives kNone and IsDoubleByte is
    // false for them.
    for (char16_t c : text) n += IsDoubleByte(c) ? 2 : 1;
    return n;
}

std::u16string UnencodableMessage(std::u16string_view text, std::size_t index) {
    // The code point too: some refused characters look like ones that pass.
    return u"「" + CharacterAt(text, index) + u"」(" + CodePointName(text, index) +
           u")は使用できない文字です。シフトJISで表せる文字で入力して下さい。";
}

Expected<std::string> Encode(std::u16string_view text) {
    std::string out;
    // At most two bytes per UTF-16 unit.
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint16_t code = codeOf(text[i]);
        if (code == kNone) return Failure{UnencodableMessage(text, i)};
        // The high byte goes first. A code of 0x8140 is written as 0x81, then 0x40.
        if (code > 0xFF) out.push_back(static_cast<char>(code >> 8));
        out.push_back(static_cast<char>(code & 0xFF));
    }
    return out;
}

std::u16string Decode(std::string_view bytes, std::vector<std::uint32_t>* byteOffsets) {
    const Tables& t = tables();
    std::u16string out;
    // Each character takes at least one byte, so the output never has more units than the input
    // has bytes.
    out.reserve(bytes.size());
    if (byteOffsets) {
        byteOffsets->clear();
        byteOffsets->reserve(bytes.size());
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        // One offset is pushed per character, so byteOffsets ends the same length as the output.
        // For the bytes 41 81 40, the offsets are {0, 1}.
        if (byteOffsets) byteOffsets->push_back(static_cast<std::uint32_t>(i));
        const unsigned char b = p[i];
        // A lead byte that is the last byte of the input, or is followed by a non-trail byte,
        // falls through to the single-byte table. The byte after it is then decoded on its own.
        if (IsLeadByte(b) && i + 1 < n && IsTrailByte(p[i + 1])) {
            out.push_back(t.pair[b * 256 + p[i + 1]]);
            i += 2;
        } else {
            out.push_back(cp932::kSingleByte[b]);
            i += 1;
        }
    }
    return out;
}

}  // namespace mokuza::sjis
