/*
 * Parses JSON text by recursive descent over a string_view, building JsonValue trees whose objects
 * keep their keys in the order read. Parser walks text_ with the cursor at_; parseValue dispatches
 * on the next byte and calls itself for array items and object members, and parseString serves
 * both string values and keys. A failure calls fail, which keeps only the first reason, and the
 * nullopt travels back up to document, which adds the byte offset. ParseJson is the entry point,
 * JsonValue::find looks up a member and TypeName names a type.
 */
#include "support/json_value.h"

#include <cstdlib>

namespace mokuza::test {
namespace {

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    // Example: "1 2" parses 1, skips the blank to at_ 2, and fails with "text after the value at
    // byte 2"; the offset is wherever the cursor stopped.
    std::optional<JsonValue> document(std::string* error) {
        auto value = parseValue();
        blanks();
        if (value && at_ != text_.size()) fail("text after the value");
        if (!error_.empty()) {
            if (error) *error = error_ + " at byte " + std::to_string(at_);
            return std::nullopt;
        }
        return value;
    }

private:
    // The first reason wins, so the innermost cause is reported rather than the callers' later
    // complaints.
    void fail(const std::string& why) {
        if (error_.empty()) error_ = why;
    }
    void blanks() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) ++at_;
    }
    // substr stops at the end of text, so a word longer than what is left simply does not match.
    bool take(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    std::optional<JsonValue> parseValue() {
        blanks();
        // The comma expression calls fail and then returns nullopt; every failure below uses the
        // same form.
        if (at_ >= text_.size()) return fail("end of text"), std::nullopt;
        JsonValue v;
        const char c = text_[at_];
        // Keywords are tried before the first byte is examined, so "nullx" reads null and leaves
        // "x" for the caller to reject.
        if (take("null")) return v;
        if (take("true")) return v.type = JsonValue::Type::Boolean, v.boolean = true, v;
        if (take("false")) return v.type = JsonValue::Type::Boolean, v;
        if (c == '"') {
            v.type = JsonValue::Type::String;
            if (!parseString(v.string)) return std::nullopt;
            return v;
        }
        if (c == '[') {
            v.type = JsonValue::Type::Array;
            ++at_;
            blanks();
            // Empty array; otherwise an item must follow each comma, so "[1,]" fails with
            // "unexpected character" at the ].
            if (take("]")) return v;
            for (;;) {
                auto item = parseValue();
                if (!item) return std::nullopt;
                v.array.push_back(std::move(*item));
                blanks();
                if (take("]")) return v;
                if (!take(",")) return fail("expected , or ]"), std::nullopt;
            }
        }
        if (c == '{') {
            v.type = JsonValue::Type::Object;
            ++at_;
            blanks();
            if (take("}")) return v;
            for (;;) {
                blanks();
                std::string key;
                if (at_ >= text_.size() || text_[at_] != '"' || !parseString(key)) return fail("expected a key"), std::nullopt;
                blanks();
                if (!take(":")) return fail("expected :"), std::nullopt;
                auto item = parseValue();
                if (!item) return std::nullopt;
                // Duplicates are caught by a linear scan once the member's value is parsed, so a
                // repeated key is never stored.
                for (const auto& [k, _] : v.object)
                    if (k == key) return fail("duplicate key " + key), std::nullopt;
                v.object.emplace_back(std::move(key), std::move(*item));
                blanks();
                if (take("}")) return v;
                if (!take(",")) return fail("expected , or }"), std::nullopt;
            }
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            // The text is checked against the shape of a JSON number first, then the slice is
            // copied and handed to strtod; "1." and "1e" fail as bad number.
            const std::size_t start = at_;
            if (text_[at_] == '-') ++at_;
            const auto digits = [&] {
                const std::size_t from = at_;
                while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
                return at_ > from;
            };
            if (!digits()) return fail("bad number"), std::nullopt;
            if (take(".") && !digits()) return fail("bad number"), std::nullopt;
            if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
                ++at_;
                if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
                if (!digits()) return fail("bad number"), std::nullopt;
            }
            v.type = JsonValue::Type::Number;
            v.number = std::strtod(std::string(text_.substr(start, at_ - start)).c_str(), nullptr);
            return v;
        }
        return fail("unexpected character"), std::nullopt;
    }

    // Encodes a code point as UTF-8 in one to four bytes; for example 0xE9 gives 0xC3 0xA9.
    static void appendUtf8(std::string& out, unsigned long cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    bool parseString(std::string& out) {
        // Called with at_ on the opening quote; bytes of 0x80 and above are copied as they are, so
        // UTF-8 in the text passes through unchanged.
        ++at_;  // the opening quote
        while (at_ < text_.size()) {
            const auto c = static_cast<unsigned char>(text_[at_++]);
            if (c == '"') return true;
            if (c < 0x20) return fail("control character in a string"), false;
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            // A backslash at the very end leaves the loop and fails as "unterminated string".
            if (at_ >= text_.size()) break;
            const char e = text_[at_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    // Four more bytes must be left, and those four are read as hexadecimal.
                    if (at_ + 4 > text_.size()) return fail("short \\u"), false;
                    const unsigned long cp = std::strtoul(std::string(text_.substr(at_, 4)).c_str(), nullptr, 16);
                    at_ += 4;
                    appendUtf8(out, cp);
                    break;
                }
                default: return fail("bad escape"), false;
            }
        }
        return fail("unterminated string"), false;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::string error_;
};

}  // namespace

// Linear search; since the parser refuses duplicate keys, a parsed object has at most one match.
// Returns null for a missing key and for any value that is not an object, whose member list is
// empty. The pointer points into object and is invalid once that vector changes.
const JsonValue* JsonValue::find(std::string_view key) const {
    for (const auto& [k, v] : object)
        if (k == key) return &v;
    return nullptr;
}

std::optional<JsonValue> ParseJson(std::string_view text, std::string* error) { return Parser(text).document(error); }

std::string TypeName(JsonValue::Type type) {
    switch (type) {
        case JsonValue::Type::Null: return "null";
        case JsonValue::Type::Boolean: return "boolean";
        case JsonValue::Type::Number: return "number";
        case JsonValue::Type::String: return "string";
        case JsonValue::Type::Array: return "array";
        case JsonValue::Type::Object: return "object";
    }
    // Reached only for a value outside the enumerators.
    return "null";
}

}  // namespace mokuza::test
