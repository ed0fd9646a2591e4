// mokuza template N -o FILE: writes built-in template N as it is.
#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>

#include "cli/labels.h"
#include "cli/output_file.h"
#include "cli/subcommands.h"
#include "seal/template.h"

namespace mokuza::cli {
namespace {

// The parsed arguments. DefineTemplate binds CLI11 to these fields through a shared_ptr that the
// runner's lambda also holds, so the values outlive the definition call and reach Run.
struct TemplateArgs {
    int number = 0;
    std::string output;
};

// Looks up the numbered template, writes its bytes unchanged and reports. An unknown number is a
// refusal (status 2); a failed write is a failure (status 1).
int Run(const TemplateArgs& args, Io& io) {
    const auto sealTemplate = LookupTemplate(args.number);
    if (!sealTemplate) return Fail(io, sealTemplate.error(), kExitRefused);
    if (auto written = WriteOutput(io, args.output, sealTemplate->bytes); !written) return Fail(io, written.error(), kExitFailure);
    // With -o - this summary is dropped, so standard output carries only the template's bytes.
    ReportWritten(io, args.output, "template " + std::to_string(args.number) + " -> " + args.output + " (" +
                                       std::to_string(sealTemplate->bytes.size()) + " bytes)");
    return kExitOk;
}

}  // namespace

Subcommand DefineTemplate(CLI::App& parent) {
    CLI::App* app = parent.add_subcommand(
        "template", Say("write built-in seal template N (1-24) unchanged", "組み込みの印影テンプレート N（1〜24）をそのまま書き出します"));
    auto args = std::make_shared<TemplateArgs>();
    app->add_option("N", args->number, Say("template number, 1 to 24", "テンプレート番号（1〜24）"))->required();
    AddOutputOption(*app, args->output, Say("the seal file to write", "書き出す印影ファイル"));
    return {app, [args](Io& io) { return Run(*args, io); }};
}

}  // namespace mokuza::cli
