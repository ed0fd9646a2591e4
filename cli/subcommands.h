#pragma once
// One entry point per subcommand, each in a file of its own (cmd_NAME.cpp).

#include "cli/command.h"

namespace mokuza::cli {

int RunVersion(Invocation& inv);
int RunRead(Invocation& inv);
int RunCompare(Invocation& inv);
int RunScan(Invocation& inv);
int RunTemplate(Invocation& inv);
int RunSeal(Invocation& inv);
int RunTime(Invocation& inv);
int RunRender(Invocation& inv);

}  // namespace mokuza::cli
