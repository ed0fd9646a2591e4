#include "readback/reading_json.h"

#include <cstdio>

#include "core/utf.h"
#include "readback/reading_texts.h"

namespace mokuza {

std::string JsonString(std::u16string_view text) {
    const std::string utf8 = Utf16ToUtf8(text);
    std::string out = "\"";
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += ch;
                }
        }
    }
    return out + "\"";
}

std::string SealReadingJson(const record::SealReading& r) {
    std::string json = "{";
    json += "\"kind\":" + std::string(r.kind == record::RecordKind::FreeText ? "\"free-text\"" : "\"full-text\"");
    json += ",\"position\":" + std::to_string(r.position);
    json += ",\"storedLength\":" + std::to_string(r.storedLength);
    json += ",\"hasPassword\":" + std::string(NeedsPassword(r) ? "true" : "false");
    const std::pair<const char*, const std::u16string*> texts[] = {
        {"organization", &r.organization}, {"sealDate", &r.sealDate},       {"personName", &r.personName},
        {"stampDate", &r.stampDate},       {"stampTime", &r.stampTime},     {"versionLabel", &r.versionLabel},
        {"stampedUserCode", &r.stampedUserCode}, {"embeddedText", &r.embeddedText},
    };
    for (const auto& [key, value] : texts) json += std::string(",\"") + key + "\":" + JsonString(*value);
    return json + "}";
}

}  // namespace mokuza
