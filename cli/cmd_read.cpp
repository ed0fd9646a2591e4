// mokuza read FILE [--password PW] [--json]: the seal information viewer on
// the command line. FILE is any file holding a seal picture's bytes (a saved
// capture, a metafile, a document that embeds one); it is never changed.
#include <ostream>

#include "cli/reading_support.h"
#include "cli/subcommands.h"
#include "core/utf.h"
#include "readback/reading_json.h"
#include "readback/reading_texts.h"

namespace mokuza::cli {

int RunRead(Invocation& inv) {
    Options opts(inv.args, {"--password"}, {"--json"});
    if (!opts.ok()) return Fail(inv, opts.error(), kExitUsage);
    if (opts.positional().size() != 1) return Fail(inv, "usage: mokuza read FILE [--password PW] [--json]", kExitUsage);
    std::optional<std::u16string> password;
    if (const auto* pw = opts.value("--password")) {
        const auto text = Utf8ToUtf16(*pw);
        if (!text) return Fail(inv, "--password is not UTF-8", kExitUsage);
        password = *text;
    }

    SealReadProblem problem;
    const auto reading = ReadSealBehindPassword(opts.positional()[0], password, kViewerPasswordPrompt, problem);
    if (!reading) return Fail(inv, reading.error(), problem == SealReadProblem::FileUnreadable ? kExitFailure : kExitRefused);

    if (opts.has("--json")) {
        inv.out << SealReadingJson(*reading) << "\n";
        return kExitOk;
    }
    // The viewer's information box, then what the window shows beside it.
    std::u16string shown = InfoLines(*reading);
    shown += u"印影日付: " + reading->sealDate + u"\r\n";
    shown += u"埋め込み文書:\r\n" + reading->embeddedText;
    std::string out = Utf16ToUtf8(shown);
    // A terminal wants bare line feeds.
    std::string lf;
    lf.reserve(out.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        if (!(out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n')) lf.push_back(out[i]);
    inv.out << lf;
    if (lf.empty() || lf.back() != '\n') inv.out << "\n";
    return kExitOk;
}

}  // namespace mokuza::cli
