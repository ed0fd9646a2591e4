#pragma once
// The one way the program reads a whole file: seals, texts, settings. Only
// regular files are read (a folder, a FIFO or a device is refused without
// waiting on it), and never more than the caller's bound, so a wrong path or
// an endless source costs an error message, not a hang or all the memory.

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <string>

#include "core/expected.h"

namespace mokuza {

// Seals are tens of kilobytes and documents a few megabytes; this leaves room
// for any real one while keeping a mistaken pick from eating the memory.
inline constexpr std::size_t kSealOrTextFileLimit = std::size_t{256} << 20;
// A settings file holds one line or a few addresses.
inline constexpr std::size_t kSettingsFileLimit = std::size_t{64} << 10;

// Why a read failed, for callers that treat a missing file as "nothing set".
enum class FileProblem { None, Missing, NotAFile, TooLarge, Unreadable };

// The whole file at path, at most limit bytes. Failures carry a Japanese
// message that names the file; problem (when given) receives the reason.
Expected<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t limit,
                                    FileProblem* problem = nullptr);

// Everything a stream gives until it ends (standard input, given as "-":
// a pipe has no size to ask for), at most limit bytes. name says in the
// message what was read.
Expected<std::string> ReadWholeStream(std::istream& in, std::size_t limit, std::u16string_view name);

// A path as it is shown in messages: bytes that are not UTF-8 shown as \xNN
// (ShownName) rather than hiding the whole name.
std::u16string PathForMessage(const std::filesystem::path& path);

namespace detail {

// What the operating system gave: the bytes, or a problem and the system's
// own words for it. One body per system (read_file_posix.cpp,
// read_file_win32.cpp).
struct RawFileRead {
    FileProblem problem = FileProblem::None;
    std::string bytes;
    std::u16string systemReason;
};
RawFileRead ReadRegularFile(const std::filesystem::path& path, std::size_t limit);

}  // namespace detail
}  // namespace mokuza
