#include "cli/command.h"
#include "cli/subcommands.h"

namespace mokuza::cli {

const std::vector<Command>& Commands() {
    static const std::vector<Command> table = {
        {"version", "version                      print the program's version", RunVersion},
    };
    return table;
}

}  // namespace mokuza::cli
