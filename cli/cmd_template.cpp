// mokuza template N -o FILE: writes built-in template N as it is.

#include <charconv>
#include <ostream>

#include "cli/subcommands.h"
#include "core/atomic_file.h"
#include "core/utf.h"
#include "seal/template.h"

namespace mokuza::cli {

int RunTemplate(Invocation& inv) {
    const Options options(inv.args, {"-o", "--output"}, {});
    if (!options.ok()) return Fail(inv, options.error(), kExitUsage);
    const std::string* output = options.value("-o") ? options.value("-o") : options.value("--output");
    if (options.positional().size() != 1 || !output)
        return Fail(inv, "usage: mokuza template N -o FILE (N from 1 to 24)", kExitUsage);

    const std::string& text = options.positional().front();
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end != text.data() + text.size())
        return Fail(inv, "template number must be a whole number from 1 to 24: " + text, kExitUsage);

    const auto sealTemplate = LookupTemplate(number);
    if (!sealTemplate) return Fail(inv, sealTemplate.error(), kExitRefused);
    if (auto written = WriteFileAtomically(*output, sealTemplate->bytes); !written)
        return Fail(inv, written.error(), kExitFailure);
    inv.out << "template " << number << " -> " << *output << " (" << sealTemplate->bytes.size() << " bytes)\n";
    return kExitOk;
}

}  // namespace mokuza::cli
