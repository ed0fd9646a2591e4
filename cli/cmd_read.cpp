// mokuza read FILE [--password PW | --password-file FILE] [--json]: the seal
// information viewer on the command line. FILE is any file holding a seal
// picture's bytes (a saved capture, a metafile, a document that embeds one)
// or - for standard input; it is never changed.
#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>

#include "cli/json_output.h"
#include "cli/labels.h"
#include "cli/reading_support.h"
#include "cli/subcommands.h"
#include "core/utf.h"
#include "readback/reading_json.h"
#include "readback/reading_texts.h"

namespace mokuza::cli {
namespace {

struct ReadArgs {
    std::string file;
    PasswordArgs password;
    bool json = false;
};

// The failure on standard error and, for --json, as the documented object.
int Refuse(Io& io, bool json, std::u16string_view message, SealReadProblem problem) {
    return RefuseReading(io, json, message, problem, kExitFailure);
}

int Run(const ReadArgs& args, Io& io) {
    SealReadProblem problem;
    const auto password = GivenPassword(io, args.password, problem);
    if (!password) return Refuse(io, args.json, password.error(), problem);
    const auto reading = ReadSealBehindPassword(io, args.file, *password, kViewerPasswordPrompt, problem);
    if (!reading) return Refuse(io, args.json, reading.error(), problem);

    if (args.json) {
        io.out << ReadJson(*reading) << "\n";
        return kExitOk;
    }
    // The viewer's information box, then what the window shows beside it.
    std::u16string shown = InfoLines(*reading);
    shown += u16(Say("Seal date: ", "印影日付: ")) + reading->sealDate + u"\r\n";
    shown += u16(Say("Embedded text:", "埋め込み文書:")) + u"\r\n" + reading->embeddedText;
    std::string out = Utf16ToUtf8(shown);
    // A terminal wants bare line feeds.
    std::string lf;
    lf.reserve(out.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        if (!(out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n')) lf.push_back(out[i]);
    io.out << lf;
    if (lf.empty() || lf.back() != '\n') io.out << "\n";
    return kExitOk;
}

}  // namespace

Subcommand DefineRead(CLI::App& parent) {
    CLI::App* app = parent.add_subcommand(
        "read", Say("show the hidden record of the seal in FILE; exit 1 unreadable, 2 refused, 5 password needed",
                    "FILE の印影の裏情報を表示します（終了ステータス 1 読めない、2 拒否、5 パスワードが必要）"));
    auto args = std::make_shared<ReadArgs>();
    app->add_option("FILE", args->file, Say("any file holding a seal (- for standard input)", "印影を含む任意のファイル（- で標準入力）"))
        ->required();
    AddPasswordOptions(*app, args->password, Say("the viewing password", "閲覧用パスワード"));
    app->add_flag("--json", args->json, Say("print one JSON object (keys: docs/json.md)", "JSON で出力します（キーは docs/json.md）"));
    return {app, [args](Io& io) { return Run(*args, io); }};
}

}  // namespace mokuza::cli
