#pragma once
// What mokuza read, compare and seal share: texts from the user's files and
// a seal read from any file behind its viewing password.

#include <filesystem>
#include <optional>
#include <string>

#include "core/expected.h"
#include "record/record_reader.h"

namespace mokuza::cli {

// Line breaks as the program stores them: every bare LF becomes CR LF.
std::u16string ToCrLf(std::u16string_view text);

// A UTF-8 text file (a leading byte-order mark dropped), line breaks as ToCrLf.
Expected<std::u16string> ReadUserTextFile(const std::filesystem::path& path);

// Asks on the terminal without echo; nullopt when there is no terminal.
std::optional<std::u16string> AskPassword(std::u16string_view prompt);

// How a read ended, for the exit status.
enum class SealReadProblem { None, FileUnreadable, SealRefused };

// Reads the seal in file with the view command's rules and passes its
// password gate: the given password, or one asked on the terminal when the
// seal has one (no terminal counts as nothing typed).
Expected<record::SealReading> ReadSealBehindPassword(const std::filesystem::path& file,
                                                     const std::optional<std::u16string>& password, std::u16string_view prompt,
                                                     SealReadProblem& problem);

}  // namespace mokuza::cli
