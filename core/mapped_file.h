#pragma once
// A whole file seen as bytes without copying it: the system maps the file
// into memory read-only, so scanning a capture of hundreds of megabytes for
// a record costs one pass over it, not a read into a buffer first. Only
// regular files are mapped; one body per system (POSIX, Win32).

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

namespace mokuza {

class MappedFile {
public:
    // nullopt when path is not a regular file or cannot be opened or mapped.
    static std::optional<MappedFile> Open(const std::filesystem::path& path);

    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    // Valid while this object lives; empty for an empty file.
    std::string_view bytes() const { return {data_, size_}; }

private:
    MappedFile() = default;
    void release();

    const char* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace mokuza
