// mokuza time [--source SOURCE | --config DIR]: asks the time service as the
// program does before every stamp and prints what it would record and which
// timeserver.dt it read.

#include <filesystem>
#include <ostream>

#include "cli/subcommands.h"
#include "cli/time_settings.h"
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
    const Options options(inv.args, {"--source", "--config"}, {});
    if (!options.ok()) return Fail(inv, options.error(), kExitUsage);
    if (!options.positional().empty()) return Fail(inv, "time takes no arguments (see: mokuza help)", kExitUsage);

    const auto settings = TimeSettingsForCommandLine(options.value("--source"), options.value("--config"));
    if (!settings) return Fail(inv, settings.error(), options.has("--source") ? kExitUsage : kExitRefused);

    platform::SystemNetwork network;
    ProgramState state;
    const TimeServiceResult result = TimeService(state, network, settings->config, SystemTimeServiceClock());
    inv.out << "serviceDate " << Utf16ToUtf8(state.serviceDate) << "\n"
            << "serviceTime " << Utf16ToUtf8(state.serviceTime) << "\n"
            << "source " << SourceKind(result.source);
    if (result.answered()) inv.out << " " << result.address;
    inv.out << "\n" << TimeServerFileLine(*settings, options.has("--source")) << "\n";
    for (const std::string& failure : result.failures) inv.err << "mokuza: " << failure << "\n";
    if (!result.answered()) return Fail(inv, kServiceNotice, kExitFailure);
    return kExitOk;
}

}  // namespace mokuza::cli
