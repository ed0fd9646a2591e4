#pragma once
// What every subcommand of mokuza shares: its streams, the exit statuses and
// the shape of a subcommand (options declared on a CLI11 app, a runner that
// does the work once the command line parsed).

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace mokuza::cli {

// One table for every subcommand, so that a status means the same thing
// wherever a script meets it (listed in docs/json.md and the man page).
enum ExitStatus : int {
    kExitOk = 0,
    kExitFailure = 1,         // ran and failed: texts differ, a file unreadable (read, scan), no time source
    kExitRefused = 2,         // the input or the seal was refused by the program's checks
    kExitUnreadable = 3,      // compare: a file cannot be read
    kExitNoSeal = 4,          // scan --fail-if-none: no seal found
    kExitPasswordNeeded = 5,  // the seal has a viewing password and none could be asked for
    kExitUsage = 64,          // wrong command line
};

struct Io {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

using Runner = std::function<int(Io&)>;

// A subcommand as its own file declares it: the options live in the CLI11
// app (the one place its usage is written), the runner does the work.
struct Subcommand {
    CLI::App* app = nullptr;
    Runner run;
};

// Prints "mokuza: <message>" on err and returns status, for one-line failures.
int Fail(Io& io, std::u16string_view message, int status);
int Fail(Io& io, std::string_view message, int status);

// The whole command line: parses argv, runs the chosen subcommand and gives
// the exit status. Help and version go to io.out.
int RunCommandLine(int argc, char** argv, Io& io);

}  // namespace mokuza::cli
