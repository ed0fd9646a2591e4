/*
 * Wraps the raw reads in Japanese messages. ReadWholeFile turns each FileProblem from
 * detail::ReadRegularFile into a message that names the path through PathForMessage.
 * ReadWholeStream reads a stream in 64 KiB chunks under a bound. LimitText states a bound in the
 * largest unit that divides it exactly.
 */
#include "core/read_file.h"

#include <istream>
#include <string_view>

#include "core/path_text.h"
#include "core/utf.h"

namespace mokuza {
namespace {

std::u16string LimitText(std::size_t limit) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    constexpr std::size_t kKiB = std::size_t{1} << 10;
    // For example, 256 << 20 gives "256 MiB", 65536 gives "64 KiB" and 1500 stays in bytes.
    if (limit >= kMiB && limit % kMiB == 0) return u16(std::to_string(limit / kMiB)) + u" MiB";
    if (limit >= kKiB && limit % kKiB == 0) return u16(std::to_string(limit / kKiB)) + u" KiB";
    return u16(std::to_string(limit)) + u" バイト";
}

}  // namespace

std::u16string PathForMessage(const std::filesystem::path& path) {
#ifdef _WIN32
    const std::wstring& wide = path.native();
    // Windows paths are already UTF-16, so each unit is copied as it is.
    return std::u16string(wide.begin(), wide.end());
#else
    return u16(ShownName(path.native()));
#endif
}

Expected<std::string> ReadWholeStream(std::istream& in, std::size_t limit, std::u16string_view name) {
    std::string bytes;
    char chunk[1 << 16];
    while (in) {
        in.read(chunk, sizeof chunk);
        // gcount also counts the short last read at the end of the stream, where read sets failbit
        // and the loop ends.
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
        // The check follows the append, so up to one chunk beyond the limit is held before the
        // refusal.
        if (bytes.size() > limit)
            return Failure{u"「" + std::u16string(name) + u"」は大きすぎるため読み込めません（上限 " + LimitText(limit) + u"）。"};
    }
    // End of stream also sets failbit; only bad() marks a real read error.
    if (in.bad()) return Failure{u"「" + std::u16string(name) + u"」を読み込めません。"};
    return bytes;
}

Expected<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t limit, FileProblem* problem) {
    detail::RawFileRead raw = detail::ReadRegularFile(path, limit);
    // The problem is written even on success, as None.
    if (problem) *problem = raw.problem;
    const std::u16string name = u"「" + PathForMessage(path) + u"」";
    switch (raw.problem) {
        case FileProblem::None:
            return std::move(raw.bytes);
        case FileProblem::Missing:
            return Failure{name + u"が見つかりません。"};
        case FileProblem::NotAFile:
            return Failure{name + u"は通常のファイルではないため読み込めません。"};
        case FileProblem::TooLarge:
            return Failure{name + u"は大きすぎるため読み込めません（上限 " + LimitText(limit) + u"）。"};
        case FileProblem::Unreadable:
            break;
    }
    // Unreadable is the one case that carries the system's own reason.
    return Failure{name + u"を読み込めません（" + raw.systemReason + u"）。"};
}

}  // namespace mokuza
