#pragma once
// Little-endian reads over one record's parameter bytes, for the metafile
// reader's own files only.

#include <cstdint>
#include <string_view>
#include <vector>

#include "render/wmf_device.h"

namespace mokuza::render {

// Little-endian reads over one bounded span. A read past the end yields 0
// and marks the reader failed, so a record function reads all its fields
// and checks ok() once before it acts.
class Params {
public:
    explicit Params(std::string_view bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    std::size_t left() const { return ok_ ? bytes_.size() - pos_ : 0; }

    std::uint8_t u8() {
        if (!need(1)) return 0;
        return static_cast<std::uint8_t>(bytes_[pos_++]);
    }
    std::uint16_t u16() {
        if (!need(2)) return 0;
        const auto v = static_cast<std::uint16_t>(byte(0) | (byte(1) << 8));
        pos_ += 2;
        return v;
    }
    int s16() { return static_cast<std::int16_t>(u16()); }
    std::uint32_t u32() {
        const std::uint32_t lo = u16();
        const std::uint32_t hi = u16();
        return lo | (hi << 16);
    }
    std::string_view take(std::size_t n) {
        if (!need(n)) return {};
        const auto out = bytes_.substr(pos_, n);
        pos_ += n;
        return out;
    }
    std::string_view rest() { return take(left()); }
    // n points of (x, y); fails without reading when they do not fit.
    std::vector<LogicalPoint> points(std::size_t n) {
        std::vector<LogicalPoint> out;
        if (n > left() / 4) {
            ok_ = false;
            return out;
        }
        out.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            const int x = s16();
            const int y = s16();
            out.push_back({x, y});
        }
        return out;
    }

private:
    bool need(std::size_t n) {
        if (!ok_ || n > bytes_.size() - pos_) {
            ok_ = false;
            return false;
        }
        return true;
    }
    unsigned byte(std::size_t i) const { return static_cast<unsigned char>(bytes_[pos_ + i]); }

    std::string_view bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// GDI rectangles in records are stored bottom, right, top, left.
inline LogicalRect ReadReversedRect(Params& p) {
    LogicalRect r;
    r.bottom = p.s16();
    r.right = p.s16();
    r.top = p.s16();
    r.left = p.s16();
    return r;
}

}  // namespace mokuza::render
