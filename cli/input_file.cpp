/*
 * Reads an input argument whole: "-" from the Io's standard input, any other name as a file path,
 * each up to kSealOrTextFileLimit bytes.
 */
#include "cli/input_file.h"

#include "cli/output_file.h"
#include "core/read_file.h"

namespace mokuza::cli {

bool IsStandardStream(std::string_view argument) { return argument == kStandardStream; }

Expected<std::string> ReadInput(Io& io, const std::string& argument) {
    if (IsStandardStream(argument)) return ReadWholeStream(io.in, kSealOrTextFileLimit, u"標準入力");
    return ReadWholeFile(argument, kSealOrTextFileLimit);
}

}  // namespace mokuza::cli
