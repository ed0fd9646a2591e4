#include <iostream>
#include <string>

#include "cli/command.h"

int main(int argc, char** argv) {
    using namespace mokuza::cli;
    std::vector<std::string> args(argv + 1, argv + argc);
    Invocation inv{{}, std::cout, std::cerr};
    if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
        std::ostream& o = args.empty() ? std::cerr : std::cout;
        o << "usage: mokuza COMMAND [OPTIONS]\n\ncommands:\n";
        for (const auto& c : Commands()) o << "  " << c.usage << "\n";
        return args.empty() ? kExitUsage : kExitOk;
    }
    for (const auto& c : Commands()) {
        if (c.name == args[0]) {
            inv.args.assign(args.begin() + 1, args.end());
            return c.run(inv);
        }
    }
    std::cerr << "mokuza: unknown command '" << args[0] << "' (see: mokuza help)\n";
    return kExitUsage;
}
