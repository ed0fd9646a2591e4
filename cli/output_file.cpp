/*
 * Declares the -o option and sends written bytes to it. For "-" the bytes go straight to the Io's
 * standard output, and the stream is checked after flushing. Any other name goes through
 * WriteFileAtomically. ReportWritten prints its summary only for a named file.
 */
#include "cli/output_file.h"

#include <CLI/CLI.hpp>

#include <ostream>

#include "cli/labels.h"
#include "core/atomic_file.h"
#include "core/utf.h"

namespace mokuza::cli {

void AddOutputOption(CLI::App& app, std::string& output, const std::string& description) {
    app.add_option("-o,--output", output, description + Say(" (- for standard output)", "（- で標準出力）"))
        ->required()
        ->type_name("FILE");
}

Status WriteOutput(Io& io, const std::string& output, std::string_view bytes) {
    if (output == kStandardStream) {
        io.out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing first makes a failed write show in the stream state before it is checked.
        io.out.flush();
        if (!io.out) return Failure{u"標準出力に書き込めません。"};
        return success();
    }
    return WriteFileAtomically(output, bytes);
}

void ReportWritten(Io& io, const std::string& output, const std::string& summary) {
    // With -o - standard output is the file itself: nothing may be added to it.
    if (output != kStandardStream) io.out << summary << "\n";
}

}  // namespace mokuza::cli
