#pragma once
// Where read, compare and seal --text-file read from: a file named on the
// command line or, for "-", standard input (each at most once per command).

#include <string>
#include <string_view>

#include "cli/command.h"
#include "core/expected.h"

namespace mokuza::cli {

// The whole input named by argument ("-" for standard input).
Expected<std::string> ReadInput(Io& io, const std::string& argument);

// The name of an input for messages and output: "-" is 標準入力 / standard input.
bool IsStandardStream(std::string_view argument);

}  // namespace mokuza::cli
