#include "tools/cp932_from_iconv.h"

#include <iconv.h>

#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "core/sjis.h"

namespace mokuza::tools {
namespace {

using sjis::kReplacement;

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

char16_t OneCharacter(const std::optional<std::string>& utf16le) {
    if (!utf16le || utf16le->size() != 2) return kReplacement;
    return static_cast<char16_t>(static_cast<unsigned char>((*utf16le)[0]) | (static_cast<unsigned char>((*utf16le)[1]) << 8));
}

void AppendArray(std::string& out, const char* declaration, const char16_t* values, std::size_t count) {
    out += declaration;
    out += " = {";
    char item[16];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(item, sizeof item, "%s0x%04X,", i % 12 == 0 ? "\n    " : " ", static_cast<unsigned>(values[i]));
        out += item;
    }
    out += "\n};\n\n";
}

}  // namespace

Cp932Tables Cp932FromIconv() {
    namespace cp = sjis::cp932;
    Converter toSjis("CP932", "UTF-16LE");
    Converter fromSjis("UTF-16LE", "CP932");
    Cp932Tables t;
    for (int b = 0; b < 256; ++b) {
        const char in = static_cast<char>(b);
        t.singleByte[b] = sjis::IsLeadByte(static_cast<unsigned char>(b)) ? kReplacement : OneCharacter(fromSjis.convert(std::string_view(&in, 1)));
    }
    t.doubleByte.fill(kReplacement);
    for (int lead = 0; lead < 256; ++lead) {
        if (!sjis::IsLeadByte(static_cast<unsigned char>(lead))) continue;
        for (int trail = 0; trail < 256; ++trail) {
            if (!sjis::IsTrailByte(static_cast<unsigned char>(trail))) continue;
            const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            t.doubleByte[cp::LeadRow(static_cast<unsigned char>(lead)) * cp::kTrailColumns + (trail - cp::kFirstTrail)] =
                OneCharacter(fromSjis.convert(std::string_view(in, 2)));
        }
    }
    // Only mappings that come back unchanged count: glibc also maps a few
    // characters one way (U+00A2 to the full-width cent sign, say), and such
    // a character would not survive a seal's round trip.
    for (std::uint32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const char in[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        const auto out = toSjis.convert(std::string_view(in, 2));
        if (!out || out->empty() || out->size() > 2) continue;
        const auto b0 = static_cast<unsigned char>((*out)[0]);
        char16_t back;
        std::uint16_t code;
        if (out->size() == 1) {
            back = t.singleByte[b0];
            code = b0;
        } else {
            const auto b1 = static_cast<unsigned char>((*out)[1]);
            if (!sjis::IsLeadByte(b0) || !sjis::IsTrailByte(b1)) continue;
            back = t.doubleByte[cp::LeadRow(b0) * cp::kTrailColumns + (b1 - cp::kFirstTrail)];
            code = static_cast<std::uint16_t>((b0 << 8) | b1);
        }
        if (back != c) continue;
        t.encodings.push_back({static_cast<char16_t>(c), code});
    }
    return t;
}

std::string Cp932TableSource(const Cp932Tables& t) {
    std::string out =
        "// Written by tools/cp932_table_gen from glibc's CP932 converter; do not edit.\n"
        "#include \"core/cp932_table.h\"\n"
        "\n"
        "namespace mokuza::sjis::cp932 {\n"
        "\n";
    AppendArray(out, "const std::array<char16_t, 256> kSingleByte", t.singleByte.data(), t.singleByte.size());
    AppendArray(out, "const std::array<char16_t, kLeadRows * kTrailColumns> kDoubleByte", t.doubleByte.data(), t.doubleByte.size());
    out += "namespace {\nconstexpr Encoding kEncodingList[] = {";
    char item[32];
    for (std::size_t i = 0; i < t.encodings.size(); ++i) {
        std::snprintf(item, sizeof item, "%s{0x%04X, 0x%04X},", i % 6 == 0 ? "\n    " : " ",
                      static_cast<unsigned>(t.encodings[i].character), static_cast<unsigned>(t.encodings[i].code));
        out += item;
    }
    out += "\n};\n}  // namespace\n\nconst std::span<const Encoding> kEncodings(kEncodingList);\n\n}  // namespace mokuza::sjis::cp932\n";
    return out;
}

}  // namespace mokuza::tools
