#pragma once
// One declaration per subcommand, each in a file of its own (cmd_NAME.cpp),
// in the order "mokuza help" lists them.

#include "cli/command.h"

namespace mokuza::cli {

Subcommand DefineVersion(CLI::App& parent);
Subcommand DefineTemplate(CLI::App& parent);
Subcommand DefineSeal(CLI::App& parent);
Subcommand DefineTime(CLI::App& parent);
Subcommand DefineRender(CLI::App& parent);
Subcommand DefineRead(CLI::App& parent);
Subcommand DefineCompare(CLI::App& parent);
Subcommand DefineScan(CLI::App& parent);

}  // namespace mokuza::cli
