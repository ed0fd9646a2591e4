#pragma once
// The command line's own labels (help texts, headings of the text output)
// follow the locale: Japanese under ja_*, English otherwise. The program's
// messages (refusals, verdicts, notices) are the same Japanese everywhere.

#include <string>
#include <string_view>

namespace mokuza::cli {

// From LC_ALL, else LC_MESSAGES, else LANG, as gettext decides.
bool JapaneseLabels();

// The label in the locale's language.
std::string Say(std::string_view english, std::string_view japanese);

}  // namespace mokuza::cli
