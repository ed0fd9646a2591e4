#pragma once
// A read-only mapping of a file that outlives the file shrinking under it.
// Mapping a large file costs a fraction of reading it into memory, but when
// another program truncates the file, touching a page past its new end
// raises SIGBUS, which would end the whole scan. While a guarded mapping
// lives, a handler answers such a fault by putting zero pages where the file
// went and noting it; the scan reads zeros there and says the file changed.
// A bus error anywhere else goes to the handler that was there before.
//
// POSIX only (Windows refuses to truncate a mapped file).

#include <cstddef>
#include <string_view>

namespace mokuza {

class GuardedMapping {
public:
    // Maps the first size bytes of the open file fd.
    GuardedMapping(int fd, std::size_t size);
    ~GuardedMapping();
    GuardedMapping(const GuardedMapping&) = delete;
    GuardedMapping& operator=(const GuardedMapping&) = delete;

    bool ok() const { return size_ == 0 || data_ != nullptr; }
    std::string_view bytes() const;
    // Whether a page had gone (and reads as zeros now).
    bool lostPages() const;

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
    int slot_ = -1;
};

}  // namespace mokuza
