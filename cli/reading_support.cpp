/*
 * Holds the shared steps of commands that read seals and texts: reading a user text file into CRLF
 * UTF-16, taking a password from the options or the terminal, reading a seal's first record, and
 * turning a failure into an exit status. ReadSealBehindPassword first tries a memory mapping of a
 * regular file and falls back to reading the input whole. It then checks the record and, when the
 * record needs one, the password. Each step reports a SealReadProblem, which ProblemCode names for
 * JSON and RefuseReading maps to an exit status.
 */
#include "cli/reading_support.h"

#include <CLI/CLI.hpp>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/input_file.h"
#include "cli/json_output.h"
#include "cli/labels.h"
#include "core/terminal.h"
#include "core/utf.h"
#include "readback/reading_texts.h"
#include "record/record_reader.h"
#include "scan/guarded_mapping.h"

namespace mokuza::cli {
namespace {

// Stripped from the start of a user text file before decoding.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::u16string_view kNotUtf8 = u"文書ファイルがUTF-8ではありません。UTF-8で保存してからやり直して下さい。";

// The record of a regular file read through a mapping, not a copy: a
// capture of hundreds of megabytes is scanned once, as grep would. nullopt
// when the file cannot be mapped or shrank while it was read (the guarded
// mapping then reads zeros); the caller reads it whole instead.
// The first whole record of bytes; NoSeal when they hold no record marker
// at all, which scripts tell apart from a seal that does not read.
Expected<record::SealReading> ReadSealBytes(std::string_view bytes, SealReadProblem& problem) {
    // A failed read counts as NoSeal only when no record marker is found; otherwise the read error
    // is returned and problem is left as it was.
    auto reading = record::ReadFirstRecord(bytes);
    if (!reading && !record::FindFirstRecord(bytes)) {
        problem = SealReadProblem::NoSeal;
        return Failure{std::u16string(kNoSealMessage)};
    }
    return reading;
}

std::optional<Expected<record::SealReading>> ReadMappedRecord(const std::filesystem::path& path, SealReadProblem& problem) {
    // With O_NONBLOCK, opening a FIFO does not wait for a writer. A FIFO, or any non-regular or
    // empty file, then returns nullopt, so the caller reads it as a stream.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
    std::optional<GuardedMapping> mapped;
    if (regular) mapped.emplace(fd, static_cast<std::size_t>(info.st_size));
    close(fd);  // the mapping stays
    if (!mapped || !mapped->ok()) return std::nullopt;
    // The reading is discarded if pages were lost during the scan; problem may already be NoSeal
    // by then, and the caller resets it before reading the file whole.
    auto reading = ReadSealBytes(mapped->bytes(), problem);
    if (mapped->lostPages()) return std::nullopt;
    return reading;
}

}  // namespace

// Adds a CR before each LF that is not already preceded by one, so "a\nb\r\nc" becomes
// "a\r\nb\r\nc" and existing CRLF pairs stay single.
std::u16string ToCrLf(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) out.push_back(u'\r');
        out.push_back(text[i]);
    }
    return out;
}

Expected<std::u16string> ReadUserTextFile(Io& io, const std::string& argument, SealReadProblem* problem) {
    auto bytes = ReadInput(io, argument);
    // problem is set before each step that can fail: FileUnreadable if reading failed, else
    // NotUtf8 until decoding succeeds, then None.
    if (problem) *problem = bytes ? SealReadProblem::NotUtf8 : SealReadProblem::FileUnreadable;
    if (!bytes) return Failure{bytes.error()};
    std::string_view view(*bytes);
    if (view.substr(0, kByteOrderMark.size()) == kByteOrderMark) view.remove_prefix(kByteOrderMark.size());
    const auto text = Utf8ToUtf16(view);
    if (!text) return Failure{std::u16string(kNotUtf8)};
    if (problem) *problem = SealReadProblem::None;
    return ToCrLf(*text);
}

std::string_view ProblemCode(SealReadProblem problem) {
    switch (problem) {
        case SealReadProblem::None: return "none";
        case SealReadProblem::FileUnreadable: return "file-unreadable";
        case SealReadProblem::NotUtf8: return "not-utf8";
        case SealReadProblem::NoSeal: return "no-seal";
        case SealReadProblem::RecordUnreadable: return "record-unreadable";
        case SealReadProblem::LengthMismatch: return "length-mismatch";
        case SealReadProblem::WrongPassword: return "wrong-password";
        case SealReadProblem::PasswordNeeded: return "password-needed";
        case SealReadProblem::Usage: return "usage";
    }
    return "none";
}

std::optional<std::u16string> AskPassword(std::u16string_view prompt) { return AskSecretOnTerminal(prompt); }

void AddPasswordOptions(CLI::App& app, PasswordArgs& args, const std::string& description) {
    auto* text = app.add_option("--password", args.text,
                                description + Say(" (visible to other local users: prefer --password-file)",
                                                  "（他のローカルユーザーから見えます。--password-file を推奨）"))
                     ->type_name("PW");
    app.add_option("--password-file", args.file,
                   Say("read the password from the first line of FILE (- for standard input)",
                       "パスワードを FILE の1行目から読みます（- で標準入力）"))
        ->type_name("FILE")
        ->excludes(text);
}

// Returns an empty optional when neither --password nor --password-file was given, so the caller
// may ask on the terminal. A password from a file is its text up to the first CR or LF, which may
// be empty.
Expected<std::optional<std::u16string>> GivenPassword(Io& io, const PasswordArgs& args, SealReadProblem& problem) {
    problem = SealReadProblem::None;
    std::string bytes;
    if (args.text) {
        bytes = *args.text;
    } else if (args.file) {
        auto read = ReadInput(io, *args.file);
        if (!read) {
            problem = SealReadProblem::FileUnreadable;
            return Failure{read.error()};
        }
        // The first line, as "echo PW > FILE" or a password manager leaves it.
        bytes = read->substr(0, read->find_first_of("\r\n"));
    } else {
        return std::optional<std::u16string>{};
    }
    // Both sources must be UTF-8; otherwise problem is Usage, which RefuseReading turns into
    // status 64.
    auto text = Utf8ToUtf16(bytes);
    if (!text) {
        problem = SealReadProblem::Usage;
        return Failure{u"パスワードが UTF-8 ではありません。"};
    }
    return std::optional<std::u16string>(std::move(*text));
}

Expected<record::SealReading> ReadSealBehindPassword(Io& io, const std::string& file,
                                                     const std::optional<std::u16string>& password, std::u16string_view prompt,
                                                     SealReadProblem& problem) {
    problem = SealReadProblem::None;
    std::optional<Expected<record::SealReading>> found;
    // Standard input is never mapped. A file that cannot be mapped, or one that lost pages, yields
    // no result here and is read whole below.
    if (!IsStandardStream(file)) found = ReadMappedRecord(std::filesystem::path(file), problem);
    if (!found) {
        problem = SealReadProblem::None;
        const auto bytes = ReadInput(io, file);
        if (!bytes) {
            problem = SealReadProblem::FileUnreadable;
            return Failure{bytes.error()};
        }
        found = ReadSealBytes(*bytes, problem);
    }
    Expected<record::SealReading> reading = std::move(*found);
    // NoSeal keeps its own problem and message instead of being classed as unreadable.
    if (problem == SealReadProblem::NoSeal) return reading;
    if (!reading) {
        // The length-mismatch case is told apart by comparing the error text with
        // record::kLengthMismatchMessage.
        problem = reading.error() == record::kLengthMismatchMessage ? SealReadProblem::LengthMismatch : SealReadProblem::RecordUnreadable;
        return reading;
    }
    // A password given on the command line is used as it is. The terminal is asked only when none
    // was given, and no answer from it gives PasswordNeeded (status 5).
    if (NeedsPassword(*reading)) {
        std::optional<std::u16string> typed = password;
        if (!typed) typed = AskPassword(prompt);
        if (!typed) {
            problem = SealReadProblem::PasswordNeeded;
            return Failure{std::u16string(kPasswordNeededMessage)};
        }
        if (PasswordGate(reading->password, *typed) == GateVerdict::Refused) {
            problem = SealReadProblem::WrongPassword;
            return Failure{std::u16string(kWrongPasswordMessage)};
        }
    }
    return reading;
}

// In JSON mode the failure object goes to standard output while the message still goes to standard
// error. unreadableStatus lets each command choose the status for an unreadable or non-UTF-8 file,
// such as kExitUnreadable.
int RefuseReading(Io& io, bool json, std::u16string_view message, SealReadProblem problem, int unreadableStatus) {
    if (json) io.out << JsonFailure(ProblemCode(problem), message) << "\n";
    switch (problem) {
        case SealReadProblem::FileUnreadable:
        case SealReadProblem::NotUtf8: return Fail(io, message, unreadableStatus);
        case SealReadProblem::PasswordNeeded: return Fail(io, message, kExitPasswordNeeded);
        case SealReadProblem::Usage: return Fail(io, message, kExitUsage);
        // Every other problem (NoSeal, WrongPassword, LengthMismatch, RecordUnreadable and None)
        // is a refusal (2).
        default: return Fail(io, message, kExitRefused);
    }
}

}  // namespace mokuza::cli
