/*
 * Maps a whole regular file read-only so bytes() can expose it without copying, with one body
 * built on Win32 file mappings and one on POSIX mmap. Open returns nullopt on any failure. An
 * empty file yields an object with a null pointer and zero size, because neither system maps zero
 * bytes. The file handle or descriptor is closed before Open returns, so only the view holds the
 * memory. Moves empty the source, so exactly one object unmaps each view: in release(), called by
 * the destructor and by move assignment.
 */
#include "core/mapped_file.h"

#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace mokuza {

#ifdef _WIN32

std::optional<MappedFile> MappedFile::Open(const std::filesystem::path& path) {
    // FILE_SHARE_WRITE lets the file open while another process still has it open for writing; the
    // sequential-scan flag tunes the cache for one pass.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<MappedFile> mapped;
    LARGE_INTEGER size{};
    // The type check refuses pipes and devices; the SIZE_MAX check keeps a file larger than the
    // address space from being cut short by the cast below.
    if (GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) && static_cast<unsigned long long>(size.QuadPart) <= SIZE_MAX) {
        MappedFile m;
        m.size_ = static_cast<std::size_t>(size.QuadPart);
        if (m.size_ == 0) {
            mapped = std::move(m);
        } else if (const HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr)) {
            // The view keeps the mapping alive after its handle is closed.
            m.data_ = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
            CloseHandle(mapping);
            if (m.data_ != nullptr) mapped = std::move(m);
        }
    }
    // The file handle is no longer needed once the view exists, on success and failure alike.
    CloseHandle(file);
    return mapped;
}

void MappedFile::release() {
    if (data_ != nullptr) UnmapViewOfFile(data_);
    data_ = nullptr;
    size_ = 0;
}

#else

std::optional<MappedFile> MappedFile::Open(const std::filesystem::path& path) {
    // O_NONBLOCK: a FIFO given by mistake must not wait for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::optional<MappedFile> mapped;
    struct stat st {};
    // S_ISREG refuses folders, FIFOs and devices, which mmap cannot map as a whole file.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        MappedFile m;
        m.size_ = static_cast<std::size_t>(st.st_size);
        if (m.size_ == 0) {
            mapped = std::move(m);
        } else if (void* p = mmap(nullptr, m.size_, PROT_READ, MAP_PRIVATE, fd, 0); p != MAP_FAILED) {
            // One sequential pass: let the system read ahead.
            madvise(p, m.size_, MADV_SEQUENTIAL);
            m.data_ = static_cast<const char*>(p);
            mapped = std::move(m);
        }
    }
    // The mapping stays valid after close, so the descriptor is dropped at once.
    close(fd);
    return mapped;
}

void MappedFile::release() {
    // munmap needs the length that was mapped, which is why size_ is kept beside data_.
    if (data_ != nullptr) munmap(const_cast<char*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
}

#endif

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    // Without this check a self-move would unmap the view and then take back the pointer it had
    // just unmapped.
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

MappedFile::~MappedFile() { release(); }

}  // namespace mokuza
