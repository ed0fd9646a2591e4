#include "cli/input_file.h"

#include <filesystem>
#include <fstream>
#include <istream>

#include "cli/output_file.h"
#include "core/path_text.h"
#include "core/utf.h"

namespace mokuza::cli {
namespace {

std::optional<std::string> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // One read of the known size: captures can be tens of megabytes.
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    in.read(bytes.data(), size);
    if (in.gcount() != size) return std::nullopt;
    return bytes;
}

}  // namespace

bool IsStandardStream(std::string_view argument) { return argument == kStandardStream; }

Expected<std::string> ReadInput(Io& io, const std::string& argument) {
    if (IsStandardStream(argument)) {
        std::string bytes((std::istreambuf_iterator<char>(io.in)), std::istreambuf_iterator<char>());
        return bytes;
    }
    const std::u16string name = u"「" + u16(ShownName(argument)) + u"」";
    std::error_code error;
    const auto status = std::filesystem::status(argument, error);
    if (!std::filesystem::exists(status)) return Failure{name + u"が見つかりません。"};
    if (!std::filesystem::is_regular_file(status)) return Failure{name + u"は通常のファイルではないため読み込めません。"};
    auto bytes = ReadBytes(argument);
    if (!bytes) return Failure{name + u"を読み込めません。"};
    return *std::move(bytes);
}

}  // namespace mokuza::cli
