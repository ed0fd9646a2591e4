#pragma once
// UTF-8 <-> UTF-16 for the edges of the program (command line, files typed by
// users, Qt). Inside, text is UTF-16, as every length rule counts UTF-16 units.

#include <optional>
#include <string>
#include <string_view>

namespace mokuza {

// Malformed UTF-8 gives nullopt; the caller decides what to tell the user.
std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

// For literals and messages known to be valid.
inline std::u16string u16(std::string_view utf8) { return Utf8ToUtf16(utf8).value_or(u"\uFFFD"); }

}  // namespace mokuza
