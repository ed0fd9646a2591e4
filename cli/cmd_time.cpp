// mokuza time [--source SOURCE]: asks the time service as the program does
// before every stamp and prints what it would record.

#include <filesystem>
#include <ostream>

#include "cli/subcommands.h"
#include "core/utf.h"
#include "platform/net/system_network.h"
#include "time/time_service.h"

namespace mokuza::cli {
namespace {

std::string_view SourceKind(TimeSource source) {
    switch (source) {
        case TimeSource::JsonService: return "json";
        case TimeSource::Ntp: return "ntp";
        case TimeSource::None: return "none";
    }
    return "none";
}

}  // namespace

int RunTime(Invocation& inv) {
    const Options options(inv.args, {"--source"}, {});
    if (!options.ok()) return Fail(inv, options.error(), kExitUsage);
    if (!options.positional().empty()) return Fail(inv, "time takes no arguments (see: mokuza help)", kExitUsage);

    std::error_code error;
    const auto config = ChooseTimeServiceConfig(options.value("--source"), std::filesystem::current_path(error));
    if (!config) return Fail(inv, config.error(), options.has("--source") ? kExitUsage : kExitRefused);

    platform::SystemNetwork network;
    ProgramState state;
    const TimeServiceResult result = TimeService(state, network, *config, SystemTimeServiceClock());
    inv.out << "serviceDate " << Utf16ToUtf8(state.serviceDate) << "\n"
            << "serviceTime " << Utf16ToUtf8(state.serviceTime) << "\n"
            << "source " << SourceKind(result.source);
    if (result.answered()) inv.out << " " << result.address;
    inv.out << "\n";
    for (const std::string& failure : result.failures) inv.err << "mokuza: " << failure << "\n";
    if (!result.answered()) return Fail(inv, kServiceNotice, kExitFailure);
    return kExitOk;
}

}  // namespace mokuza::cli
