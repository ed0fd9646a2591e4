// mokuza time [--source SOURCE | --config DIR]: asks the time service as the
// program does before every stamp and prints what it would record and which
// timeserver.dt it read.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

#include "cli/labels.h"
#include "cli/source_option.h"
#include "cli/subcommands.h"
#include "cli/time_settings.h"
#include "core/utf.h"
#include "platform/net/system_network.h"
#include "time/time_service.h"

namespace mokuza::cli {
namespace {

struct TimeArgs {
    TimeSourceArgs time;
};

// The word printed after "source"; the trailing return covers any value outside the three listed
// enumerators.
std::string_view SourceKind(TimeSource source) {
    switch (source) {
        case TimeSource::JsonService: return "json";
        case TimeSource::Ntp: return "ntp";
        case TimeSource::None: return "none";
    }
    return "none";
}

// Resolves the time settings from --source or --config, queries the service with a fresh
// ProgramState, and prints the date and time it stored, which source answered and where, and which
// timeserver.dt line the settings came from.
int Run(const TimeArgs& args, Io& io) {
    const std::string* source = args.time.source ? &*args.time.source : nullptr;
    const auto settings = TimeSettingsForCommandLine(source, args.time.config ? &*args.time.config : nullptr);
    // A bad --source is a command-line error (64); without --source, a settings failure counts as
    // a refusal (2).
    if (!settings) return Fail(io, settings.error(), source ? kExitUsage : kExitRefused);

    platform::SystemNetwork network;
    ProgramState state;
    // The service fills serviceDate and serviceTime in state; result tells which source answered
    // and lists each failed attempt.
    const TimeServiceResult result = TimeService(state, network, settings->config, SystemTimeServiceClock());
    io.out << "serviceDate " << Utf16ToUtf8(state.serviceDate) << "\n"
           << "serviceTime " << Utf16ToUtf8(state.serviceTime) << "\n"
           << "source " << SourceKind(result.source);
    // The address is printed only when some source answered.
    if (result.answered()) io.out << " " << result.address;
    io.out << "\n" << TimeServerFileLine(*settings, source != nullptr) << "\n";
    // Failed attempts go to standard error even when a later source answered, and the command then
    // still exits 0.
    for (const std::string& failure : result.failures) io.err << "mokuza: " << failure << "\n";
    if (!result.answered()) return Fail(io, kServiceNotice, kExitFailure);
    return kExitOk;
}

}  // namespace

// --config is declared to exclude --source, so CLI11 rejects a command line that gives both, and
// CommandLine::run turns that parse error into status 64.
void AddTimeSourceOptions(CLI::App& app, TimeSourceArgs& args) {
    auto* source = app.add_option("--source", args.source,
                                  Say("ask this time source only: https://HOST[/PATH], http://HOST[:PORT]/PATH or ntp://HOST[:PORT]"
                                      " (default: the timeserver.dt the program reads, else NTP)",
                                      "この時刻源だけに問い合わせます: https://HOST[/PATH]、http://HOST[:PORT]/PATH、ntp://HOST[:PORT]"
                                      "（既定: プログラムが読む timeserver.dt、なければ NTP）"))
                       ->type_name("SOURCE");
    app.add_option("--config", args.config,
                   Say("a folder whose timeserver.dt comes first (the current folder is read only when named here)",
                       "このフォルダの timeserver.dt を最初に読みます（カレントフォルダはここで指定したときだけ読みます）"))
        ->type_name("DIR")
        ->excludes(source);
}

// TimeArgs is shared between the option bindings and the runner through a shared_ptr captured by
// the lambda.
Subcommand DefineTime(CLI::App& parent) {
    CLI::App* app = parent.add_subcommand(
        "time", Say("ask the time service as a stamp does; exit 1 when no source answers",
                    "押印と同じように時刻サービスに問い合わせます（どの時刻源も答えなければ終了ステータス 1）"));
    auto args = std::make_shared<TimeArgs>();
    AddTimeSourceOptions(*app, args->time);
    return {app, [args](Io& io) { return Run(*args, io); }};
}

}  // namespace mokuza::cli
