#pragma once
// A small JSON reader for tests that check what the programs print: parses
// strictly (RFC 8259) and keeps object keys in order. Not for production.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mokuza::test {

struct JsonValue {
    enum class Type { Null, Boolean, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    double number = 0;
    std::string string;  // UTF-8
    std::vector<JsonValue> array;
    std::vector<std::pair<std::string, JsonValue>> object;

    const JsonValue* find(std::string_view key) const;
};

// The one JSON value filling text (blanks around it allowed); nullopt and
// why when text is not JSON.
std::optional<JsonValue> ParseJson(std::string_view text, std::string* error = nullptr);

// "null", "boolean", "number", "string", "array", "object".
std::string TypeName(JsonValue::Type type);

}  // namespace mokuza::test
