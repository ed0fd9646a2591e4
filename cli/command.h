#pragma once
// What every subcommand of mokuza shares: its arguments, its output streams
// and the exit statuses.

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace mokuza::cli {

enum ExitStatus : int {
    kExitOk = 0,
    kExitFailure = 1,  // the operation ran and failed (no match, a file unreadable)
    kExitRefused = 2,  // the input was refused (a check of the program failed)
    kExitUsage = 64,   // wrong command line
};

struct Invocation {
    std::vector<std::string> args;  // after the subcommand's name
    std::ostream& out;
    std::ostream& err;
};

struct Command {
    std::string_view name;
    std::string_view usage;  // one line, shown by "mokuza help"
    std::function<int(Invocation&)> run;
};

// The table of subcommands, in the order "mokuza help" lists them.
const std::vector<Command>& Commands();

// Prints "mokuza: <message>" on err and returns status, for one-line failures.
int Fail(Invocation& inv, std::u16string_view message, int status);
int Fail(Invocation& inv, std::string_view message, int status);

// A small option reader for the subcommands: "--name value", "--flag",
// "-o value" and plain arguments. Unknown options are errors.
class Options {
public:
    // valueOptions take a value, flagOptions do not.
    Options(const std::vector<std::string>& args, std::vector<std::string> valueOptions,
            std::vector<std::string> flagOptions);
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    bool has(std::string_view name) const;
    const std::string* value(std::string_view name) const;
    const std::vector<std::string>& positional() const { return positional_; }

private:
    std::vector<std::pair<std::string, std::string>> values_;
    std::vector<std::string> positional_;
    std::string error_;
};

}  // namespace mokuza::cli
