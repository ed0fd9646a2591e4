// mokuza version: the program's version, as --version prints it.
#include <CLI/CLI.hpp>

#include <ostream>

#include "cli/command_line.h"
#include "cli/labels.h"
#include "cli/subcommands.h"

namespace mokuza::cli {

Subcommand DefineVersion(CLI::App& parent) {
    CLI::App* app = parent.add_subcommand("version", Say("print the program's version", "バージョンを表示します"));
    return {app, [](Io& io) {
                io.out << VersionText() << "\n";
                return kExitOk;
            }};
}

}  // namespace mokuza::cli
