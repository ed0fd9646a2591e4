#include "readback/scan_inflate.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace mokuza {
namespace {

constexpr unsigned char kDeflate32kWindow = 0x78;
// Output grows by this much at a time: a false candidate usually fails in
// its first bytes, a true one quickly doubles its way up.
constexpr std::size_t kFirstOutputChunk = 16 * 1024;
constexpr std::size_t kLargestOutputChunk = 4 * 1024 * 1024;
constexpr unsigned char kReservedBlockType = 3;

bool IsLevelByte(unsigned char b) { return b == 0x01 || b == 0x5E || b == 0x9C || b == 0xDA; }

}  // namespace

std::optional<std::size_t> FindZlibHeader(std::string_view bytes, std::size_t from) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    // Header (2 bytes) plus the first block's header byte.
    while (from + 3 <= n) {
        const void* hit = std::memchr(p + from, kDeflate32kWindow, n - from - 2);
        if (!hit) return std::nullopt;
        const auto at = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - p);
        // The four level bytes all pass the header check ((CMF*256+FLG) % 31
        // == 0) and ask for no preset dictionary.
        if (IsLevelByte(p[at + 1]) && ((p[at + 2] >> 1) & 3) != kReservedBlockType) return at;
        from = at + 1;
    }
    return std::nullopt;
}

struct StreamInflater::State {
    z_stream z{};
    bool ready = false;
};

StreamInflater::StreamInflater() : state_(new State) {
    state_->ready = inflateInit(&state_->z) == Z_OK;
}

StreamInflater::~StreamInflater() {
    if (state_->ready) inflateEnd(&state_->z);
    delete state_;
}

InflateResult StreamInflater::inflate(std::string_view input, std::uint64_t maxOutput, std::string& out) {
    out.clear();
    InflateResult result;
    if (!state_->ready || inflateReset(&state_->z) != Z_OK) return result;
    z_stream& z = state_->z;
    // inflateReset keeps the input pointer of the stream before, which may
    // point into a part that is gone.
    z.next_in = nullptr;
    z.avail_in = 0;
    // zlib counts in 32-bit units; a longer input is fed in slices.
    constexpr std::size_t kMaxSlice = std::numeric_limits<uInt>::max();
    const auto* next = reinterpret_cast<const Bytef*>(input.data());
    std::size_t inputLeft = input.size();
    std::size_t chunk = kFirstOutputChunk;
    for (;;) {
        if (out.size() >= maxOutput) {
            result.end = InflateResult::End::Capped;
            break;
        }
        const std::size_t room = static_cast<std::size_t>(std::min<std::uint64_t>(chunk, maxOutput - out.size()));
        const std::size_t before = out.size();
        out.resize(before + room);
        if (z.avail_in == 0) {
            const std::size_t slice = std::min(inputLeft, kMaxSlice);
            z.next_in = const_cast<Bytef*>(next);
            z.avail_in = static_cast<uInt>(slice);
            next += slice;
            inputLeft -= slice;
        }
        z.next_out = reinterpret_cast<Bytef*>(out.data() + before);
        z.avail_out = static_cast<uInt>(room);
        const int rc = ::inflate(&z, Z_NO_FLUSH);
        out.resize(before + room - z.avail_out);
        if (rc == Z_STREAM_END) {
            result.end = InflateResult::End::Complete;
            break;
        }
        const bool stalled = rc == Z_BUF_ERROR && z.avail_in == 0 && inputLeft == 0;
        if ((rc != Z_OK && rc != Z_BUF_ERROR) || stalled) {
            result.end = InflateResult::End::Broken;
            break;
        }
        chunk = std::min(chunk * 2, kLargestOutputChunk);
    }
    result.inputUsed = input.size() - inputLeft - z.avail_in;
    return result;
}

}  // namespace mokuza
