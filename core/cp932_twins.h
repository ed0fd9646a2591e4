#pragma once
// Characters that Linux input methods and Unicode text give where Windows
// (code page 932) has a look-alike: "〜" (U+301C) for "～" (U+FF5E), "−"
// (U+2212) for "－" (U+FF0D) and so on. Code page 932 holds only the twin,
// so a text is encoded as its twins and reads back with them.

#include <string>
#include <string_view>

namespace mokuza::sjis {

// The code page 932 twin of c, or c itself when it has none.
char16_t Cp932Twin(char16_t c);

// text with every character replaced by its twin: how it reads back from a
// seal. Comparisons between typed and read-back texts go through this.
std::u16string WithCp932Twins(std::u16string_view text);

}  // namespace mokuza::sjis
