// mokuza compare FILE TEXTFILE: is the text in TEXTFILE (UTF-8) the text
// embedded in the seal in FILE? Either may be - for standard input.
//
// Line breaks compare as line breaks (LF, CR LF, CR alike) and a final line
// break belongs to the file, not to the text; everything else compares
// exactly. --exact compares the text exactly as "seal --text-file" would
// embed it; --certificate applies the full-text certificate's rule (blanks
// at both ends ignored) and prints its verdict and time stamp.
#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>

#include "cli/input_file.h"
#include "cli/json_output.h"
#include "cli/labels.h"
#include "cli/reading_support.h"
#include "cli/subcommands.h"
#include "core/utf.h"
#include "readback/reading_json.h"
#include "readback/reading_texts.h"

namespace mokuza::cli {
namespace {

struct CompareArgs {
    std::string seal;
    std::string text;
    PasswordArgs password;
    bool exact = false;
    bool certificate = false;
    bool json = false;
};

// A text file's final line break belongs to the file (editors add one),
// not to the text: "本文\n" holds the text 本文.
std::u16string_view WithoutFinalLineBreak(std::u16string_view text) {
    if (!text.empty() && text.back() == u'\n') text.remove_suffix(1);
    if (!text.empty() && text.back() == u'\r') text.remove_suffix(1);
    return text;
}

// The failure on standard error and, for --json, as the documented object.
int Refuse(Io& io, bool json, std::u16string_view message, SealReadProblem problem) {
    return RefuseReading(io, json, message, problem, kExitUnreadable);
}


int Run(const CompareArgs& args, Io& io) {
    const int stdinUses = IsStandardStream(args.seal) + IsStandardStream(args.text) +
                          (args.password.file && IsStandardStream(*args.password.file));
    if (stdinUses > 1) return Fail(io, Say("standard input (-) can be read only once", "標準入力（-）は一度しか読めません"), kExitUsage);

    SealReadProblem problem;
    const auto password = GivenPassword(io, args.password, problem);
    if (!password) return Refuse(io, args.json, password.error(), problem);
    const auto document = ReadUserTextFile(io, args.text, &problem);
    if (!document) return Refuse(io, args.json, document.error(), problem);
    const auto reading = ReadSealBehindPassword(io, args.seal, *password, kComparePasswordPrompt, problem);
    if (!reading) return Refuse(io, args.json, reading.error(), problem);

    std::string rule = "lines";
    bool matches = false;
    if (args.certificate) {
        rule = "certificate";
        matches = CertificateMatches(reading->embeddedText, *document);
    } else if (args.exact) {
        rule = "exact";
        matches = reading->embeddedText == *document;
    } else {
        matches = DocumentMatches(reading->embeddedText, *document) ||
                  DocumentMatches(reading->embeddedText, WithoutFinalLineBreak(*document));
    }
    const int status = matches ? kExitOk : kExitFailure;

    if (args.json) {
        io.out << CompareJson(*reading, matches, rule) << "\n";
    } else if (args.certificate) {
        io.out << Utf16ToUtf8(CertificateTimeStamp(*reading)) << "\n"
               << Utf16ToUtf8(u"指定された文書テキストは押印された上記時刻に記録された文書テキストと") << Utf16ToUtf8(CertificateVerdict(matches))
               << "\n";
    } else {
        io.out << Utf16ToUtf8(ComparisonMessage(matches)) << "\n";
    }
    return status;
}

}  // namespace

Subcommand DefineCompare(CLI::App& parent) {
    CLI::App* app = parent.add_subcommand(
        "compare", Say("is TEXTFILE the text embedded in the seal in FILE? Exit 0 match, 1 differs, 2 seal refused,"
                       " 3 a file unreadable, 5 password needed",
                       "TEXTFILE が FILE の印影に埋め込まれた文書と一致するか調べます（終了ステータス 0 一致、1 不一致、"
                       "2 印影の拒否、3 ファイルが読めない、5 パスワードが必要）"));
    auto args = std::make_shared<CompareArgs>();
    app->add_option("FILE", args->seal, Say("any file holding a seal (- for standard input)", "印影を含む任意のファイル（- で標準入力）"))
        ->required();
    app->add_option("TEXTFILE", args->text, Say("the document's text, UTF-8 (- for standard input)", "文書のテキスト、UTF-8（- で標準入力）"))
        ->required();
    AddPasswordOptions(*app, args->password, Say("the viewing password", "閲覧用パスワード"));
    auto* exact = app->add_flag("--exact", args->exact,
                                Say("compare every character, the final line break included (bare LF read as CR LF, as the seal stores it)",
                                    "最後の改行も含めて全文字を比較します（LF は印影と同じく CR LF として読みます）"));
    app->add_flag("--certificate", args->certificate,
                  Say("the full-text certificate: blanks at both ends ignored; prints its time stamp and verdict",
                      "全文証明: 前後の空白を無視し、時刻と判定を表示します"))
        ->excludes(exact);
    app->add_flag("--json", args->json, Say("print one JSON object (keys: docs/json.md)", "JSON で出力します（キーは docs/json.md）"));
    return {app, [args](Io& io) { return Run(*args, io); }};
}

}  // namespace mokuza::cli
