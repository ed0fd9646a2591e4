#pragma once
// A byte buffer for inflating into: it grows without zeroing what is about to
// be overwritten and keeps its storage from one use to the next, so a scan
// of many small members or of many false zlib headers does not pay for
// clearing and allocating memory each time.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace mokuza {

class ScanBuffer {
public:
    std::size_t size() const { return size_; }
    std::string_view bytes() const { return {data_.get(), size_}; }
    void clear() { size_ = 0; }

    // Room for n more bytes after the current ones; write there, then
    // commit how many were written.
    char* room(std::size_t n) {
        if (n > capacity_ - size_) {
            const std::size_t capacity = std::max(size_ + n, 2 * capacity_);
            auto grown = std::make_unique_for_overwrite<char[]>(capacity);
            if (size_ > 0) std::memcpy(grown.get(), data_.get(), size_);
            data_ = std::move(grown);
            capacity_ = capacity;
        }
        return data_.get() + size_;
    }
    void commit(std::size_t n) { size_ += n; }

    // Gives the storage back when it is larger than bytes (and empties the buffer).
    void releaseIfLargerThan(std::size_t bytes) {
        if (capacity_ <= bytes) return;
        data_.reset();
        size_ = capacity_ = 0;
    }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace mokuza
