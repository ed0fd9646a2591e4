#pragma once
// What mokuza read, compare and seal share: texts from the user's files,
// the viewing password from the command line, and a seal read from any file
// behind its viewing password.

#include <optional>
#include <string>

#include "cli/command.h"
#include "core/expected.h"
#include "record/record_reader.h"

namespace mokuza::cli {

inline constexpr std::u16string_view kPasswordNeededMessage = u"閲覧用パスワードが必要です。";
inline constexpr std::u16string_view kNoSealMessage = u"印影が見つかりません。";

// Line breaks as the program stores them: every bare LF becomes CR LF.
std::u16string ToCrLf(std::u16string_view text);

// A UTF-8 text ("-" for standard input; a leading byte-order mark dropped),
// line breaks as ToCrLf.
enum class SealReadProblem : int;
Expected<std::u16string> ReadUserTextFile(Io& io, const std::string& argument, SealReadProblem* problem = nullptr);

// Asks on the terminal without echo; nullopt when there is no terminal.
std::optional<std::u16string> AskPassword(std::u16string_view prompt);

// The viewing password as the command line gives it: --password PW (seen by
// every local user in the process list) or --password-file FILE|-.
struct PasswordArgs {
    std::optional<std::string> text;
    std::optional<std::string> file;
};
void AddPasswordOptions(CLI::App& app, PasswordArgs& args, const std::string& description);

// How a read ended, for the exit status and the error code of the JSON.
enum class SealReadProblem : int { None, FileUnreadable, NotUtf8, NoSeal, RecordUnreadable, LengthMismatch, WrongPassword, PasswordNeeded, Usage };

// The stable code a script tests for (listed in docs/json.md).
std::string_view ProblemCode(SealReadProblem problem);

// A read that ended in problem: the message on standard error and, for
// --json, the documented failure object on standard output. The exit status
// follows the problem; an unreadable file gives unreadableStatus, which read
// and compare document differently.
int RefuseReading(Io& io, bool json, std::u16string_view message, SealReadProblem problem, int unreadableStatus);

// The password named by args (nullopt when none was given).
Expected<std::optional<std::u16string>> GivenPassword(Io& io, const PasswordArgs& args, SealReadProblem& problem);

// Reads the seal in file ("-": standard input) with the view command's rules
// and passes its password gate: the given password, or one asked on the
// terminal when the seal has one. Without either, PasswordNeeded.
Expected<record::SealReading> ReadSealBehindPassword(Io& io, const std::string& file, const std::optional<std::u16string>& password,
                                             std::u16string_view prompt, SealReadProblem& problem);

}  // namespace mokuza::cli
