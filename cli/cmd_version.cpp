#include <ostream>

#include "cli/subcommands.h"
#include "core/program_state.h"
#include "core/utf.h"

namespace mokuza::cli {

int RunVersion(Invocation& inv) {
    if (!inv.args.empty()) return Fail(inv, "version takes no arguments", kExitUsage);
    inv.out << "mokuza " << Utf16ToUtf8(ProgramState{}.versionLabel) << "\n";
    return kExitOk;
}

}  // namespace mokuza::cli
