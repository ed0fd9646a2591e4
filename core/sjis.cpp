#include "core/sjis.h"

#include <iconv.h>

#include <array>
#include <memory>
#include <stdexcept>

#include "core/cp932_twins.h"
#include "core/half_width.h"
#include "core/utf.h"

namespace mokuza::sjis {
namespace {

// One iconv conversion of a short input; nullopt when glibc refuses it.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv: CP932 is not available");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::optional<std::string> convert(std::string_view in) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char outBuf[16];
        char* inPtr = const_cast<char*>(in.data());
        size_t inLeft = in.size();
        char* outPtr = outBuf;
        size_t outLeft = sizeof outBuf;
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) return std::nullopt;
        if (iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1)) return std::nullopt;
        return std::string(outBuf, outPtr);
    }

private:
    iconv_t cd_;
};

struct Tables {
    // Unicode -> code page 932 code; 0xFFFF marks "not representable".
    std::array<std::uint16_t, 0x10000> encode{};
    // Single byte -> character; kReplacement for lead bytes and invalid bytes.
    std::array<char16_t, 256> single{};
    // (lead, trail) -> character, indexed lead * 256 + trail.
    std::vector<char16_t> pair = std::vector<char16_t>(0x10000, kReplacement);

    Tables() {
        static constexpr std::uint16_t kNone = 0xFFFF;
        Converter toSjis("CP932", "UTF-16LE");
        Converter fromSjis("UTF-16LE", "CP932");
        encode.fill(kNone);
        auto toChar = [](const std::optional<std::string>& utf16le) -> char16_t {
            if (!utf16le || utf16le->size() != 2) return kReplacement;
            return static_cast<char16_t>(static_cast<unsigned char>((*utf16le)[0]) | (static_cast<unsigned char>((*utf16le)[1]) << 8));
        };
        for (int b = 0; b < 256; ++b) {
            const char in = static_cast<char>(b);
            single[b] = IsLeadByte(static_cast<unsigned char>(b)) ? kReplacement : toChar(fromSjis.convert(std::string_view(&in, 1)));
        }
        for (int lead = 0; lead < 256; ++lead) {
            if (!IsLeadByte(static_cast<unsigned char>(lead))) continue;
            for (int trail = 0; trail < 256; ++trail) {
                if (!IsTrailByte(static_cast<unsigned char>(trail))) continue;
                const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                pair[lead * 256 + trail] = toChar(fromSjis.convert(std::string_view(in, 2)));
            }
        }
        // Only mappings that come back unchanged count: glibc also maps a few
        // characters one way (U+00A2 to the full-width cent sign, say), and
        // such a character would not survive a seal's round trip.
        for (std::uint32_t c = 0; c < 0x10000; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF) continue;
            const char in[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
            const auto out = toSjis.convert(std::string_view(in, 2));
            if (!out || out->empty() || out->size() > 2) continue;
            const auto b0 = static_cast<unsigned char>((*out)[0]);
            const char16_t back = out->size() == 1 ? single[b0] : pair[b0 * 256 + static_cast<unsigned char>((*out)[1])];
            if (back != c) continue;
            encode[c] = out->size() == 1 ? b0 : static_cast<std::uint16_t>((b0 << 8) | static_cast<unsigned char>((*out)[1]));
        }
    }
};

const Tables& tables() {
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
    return code != kNone && code > 0xFF;
}

std::optional<std::size_t> FirstUnencodable(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (codeOf(text[i]) == kNone) return i;
    return std::nullopt;
}

std::size_t ByteCount(std::u16string_view text) {
    std::size_t n = 0;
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
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint16_t code = codeOf(text[i]);
        if (code == kNone) return Failure{UnencodableMessage(text, i)};
        if (code > 0xFF) out.push_back(static_cast<char>(code >> 8));
        out.push_back(static_cast<char>(code & 0xFF));
    }
    return out;
}

std::u16string Decode(std::string_view bytes, std::vector<std::uint32_t>* byteOffsets) {
    const Tables& t = tables();
    std::u16string out;
    out.reserve(bytes.size());
    if (byteOffsets) {
        byteOffsets->clear();
        byteOffsets->reserve(bytes.size());
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        if (byteOffsets) byteOffsets->push_back(static_cast<std::uint32_t>(i));
        const unsigned char b = p[i];
        if (IsLeadByte(b) && i + 1 < n && IsTrailByte(p[i + 1])) {
            out.push_back(t.pair[b * 256 + p[i + 1]]);
            i += 2;
        } else {
            out.push_back(t.single[b]);
            i += 1;
        }
    }
    return out;
}

}  // namespace mokuza::sjis
