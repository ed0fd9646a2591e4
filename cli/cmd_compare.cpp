// mokuza compare FILE TEXTFILE [--password PW] [--certificate]: is the text
// in TEXTFILE (UTF-8) the text embedded in the seal in FILE? Exit 0 when it
// is, 1 when it is not. --certificate applies the full-text certificate's
// rule (blanks at both ends ignored) and prints its verdict and time stamp.
#include <ostream>

#include "cli/reading_support.h"
#include "cli/subcommands.h"
#include "core/utf.h"
#include "readback/reading_texts.h"

namespace mokuza::cli {

int RunCompare(Invocation& inv) {
    Options opts(inv.args, {"--password"}, {"--certificate"});
    if (!opts.ok()) return Fail(inv, opts.error(), kExitUsage);
    if (opts.positional().size() != 2)
        return Fail(inv, "usage: mokuza compare FILE TEXTFILE [--password PW] [--certificate]", kExitUsage);
    std::optional<std::u16string> password;
    if (const auto* pw = opts.value("--password")) {
        const auto text = Utf8ToUtf16(*pw);
        if (!text) return Fail(inv, "--password is not UTF-8", kExitUsage);
        password = *text;
    }
    const auto document = ReadUserTextFile(opts.positional()[1]);
    if (!document) return Fail(inv, document.error(), kExitFailure);

    SealReadProblem problem;
    const auto reading = ReadSealBehindPassword(opts.positional()[0], password, kComparePasswordPrompt, problem);
    if (!reading) return Fail(inv, reading.error(), problem == SealReadProblem::FileUnreadable ? kExitFailure : kExitRefused);

    if (opts.has("--certificate")) {
        const bool matches = CertificateMatches(reading->embeddedText, *document);
        inv.out << Utf16ToUtf8(CertificateTimeStamp(*reading)) << "\n"
                << Utf16ToUtf8(u"指定された文書テキストは押印された上記時刻に記録された文書テキストと") << Utf16ToUtf8(CertificateVerdict(matches))
                << "\n";
        return matches ? kExitOk : kExitFailure;
    }
    const bool matches = DocumentMatches(reading->embeddedText, *document);
    inv.out << Utf16ToUtf8(ComparisonMessage(matches)) << "\n";
    return matches ? kExitOk : kExitFailure;
}

}  // namespace mokuza::cli
