#pragma once
// The terminal the program was started from, for a secret typed by hand.
// One body per operating system (terminal_posix.cpp, terminal_win32.cpp).

#include <optional>
#include <string>
#include <string_view>

namespace mokuza {

// Shows prompt on the terminal (not on the standard output, which may be a
// pipe) and reads one line with the typed characters not shown. nullopt when
// there is no terminal; a line that is not valid text reads as "".
std::optional<std::u16string> AskSecretOnTerminal(std::u16string_view prompt);

}  // namespace mokuza
