#pragma once
// Where template, seal and render write: a file (replaced whole) or, for
// "-o -", standard output, so a seal can go down a pipe.

#include <string>
#include <string_view>

#include "cli/command.h"
#include "core/expected.h"

namespace mokuza::cli {

inline constexpr std::string_view kStandardStream = "-";

// Declares the required "-o,--output FILE" option ("-" for standard output).
void AddOutputOption(CLI::App& app, std::string& output, const std::string& description);

// Writes bytes to the output named on the command line.
Status WriteOutput(Io& io, const std::string& output, std::string_view bytes);

// The one-line summary after writing, on standard output; none when
// standard output carries the file itself.
void ReportWritten(Io& io, const std::string& output, const std::string& summary);

}  // namespace mokuza::cli
