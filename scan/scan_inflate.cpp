#include "scan/scan_inflate.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include "core/cpu_features.h"
#ifdef MOKUZA_WIDE_VECTORS
#include <immintrin.h>
#endif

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

namespace {

// Header (2 bytes) plus the first block's header byte.
constexpr std::size_t kHeaderProbeBytes = 3;

// The four level bytes all pass the header check ((CMF*256+FLG) % 31 == 0)
// and ask for no preset dictionary.
bool IsHeaderAt(const unsigned char* p) {
    return p[0] == kDeflate32kWindow && IsLevelByte(p[1]) && ((p[2] >> 1) & 3) != kReservedBlockType;
}

#ifdef MOKUZA_WIDE_VECTORS
// Thirty-two places at a time, as below.
__attribute__((target("avx2"))) std::optional<std::size_t> FindZlibHeaderWide(const unsigned char* p, std::size_t n, std::size_t& at) {
    constexpr std::size_t kLanes = 32;
    const __m256i window = _mm256_set1_epi8(static_cast<char>(kDeflate32kWindow));
    const __m256i level1 = _mm256_set1_epi8(0x01);
    const __m256i level2 = _mm256_set1_epi8(0x5E);
    const __m256i level3 = _mm256_set1_epi8(static_cast<char>(0x9C));
    const __m256i level4 = _mm256_set1_epi8(static_cast<char>(0xDA));
    for (; at + kLanes + kHeaderProbeBytes - 1 <= n; at += kLanes) {
        const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + at));
        const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + at + 1));
        const __m256i levels = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(second, level1), _mm256_cmpeq_epi8(second, level2)),
                                               _mm256_or_si256(_mm256_cmpeq_epi8(second, level3), _mm256_cmpeq_epi8(second, level4)));
        auto candidates = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(first, window), levels)));
        for (; candidates != 0; candidates &= candidates - 1) {
            const std::size_t place = at + static_cast<std::size_t>(__builtin_ctz(candidates));
            if (IsHeaderAt(p + place)) return place;
        }
    }
    return std::nullopt;
}
#endif

}  // namespace

std::optional<std::size_t> FindZlibHeader(std::string_view bytes, std::size_t from) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t at = from;
#ifdef MOKUZA_WIDE_VECTORS
    if (HasWideVectors()) {
        if (auto found = FindZlibHeaderWide(p, n, at)) return found;
    }
#endif
#ifdef __SSE2__
    // Sixteen places at a time, by the first two bytes (0x78 alone is the
    // letter x, frequent in the XML of office documents): the loads and the
    // block byte of the last place stay inside while at + 18 <= n.
    if (UsesSse2()) {
        constexpr std::size_t kLanes = 16;
        const __m128i window = _mm_set1_epi8(static_cast<char>(kDeflate32kWindow));
        const __m128i level1 = _mm_set1_epi8(0x01);
        const __m128i level2 = _mm_set1_epi8(0x5E);
        const __m128i level3 = _mm_set1_epi8(static_cast<char>(0x9C));
        const __m128i level4 = _mm_set1_epi8(static_cast<char>(0xDA));
        for (; at + kLanes + kHeaderProbeBytes - 1 <= n; at += kLanes) {
            const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
            const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at + 1));
            const __m128i levels = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(second, level1), _mm_cmpeq_epi8(second, level2)),
                                                _mm_or_si128(_mm_cmpeq_epi8(second, level3), _mm_cmpeq_epi8(second, level4)));
            auto candidates = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(first, window), levels)));
            for (; candidates != 0; candidates &= candidates - 1) {
                const std::size_t place = at + static_cast<std::size_t>(__builtin_ctz(candidates));
                if (IsHeaderAt(p + place)) return place;
            }
        }
    }
#endif
    for (; at + kHeaderProbeBytes <= n; ++at) {
        if (IsHeaderAt(p + at)) return at;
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

InflateResult StreamInflater::inflate(std::string_view input, std::uint64_t maxOutput, ScanBuffer& out) {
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
        char* const into = out.room(room);
        if (z.avail_in == 0) {
            const std::size_t slice = std::min(inputLeft, kMaxSlice);
            z.next_in = const_cast<Bytef*>(next);
            z.avail_in = static_cast<uInt>(slice);
            next += slice;
            inputLeft -= slice;
        }
        z.next_out = reinterpret_cast<Bytef*>(into);
        z.avail_out = static_cast<uInt>(room);
        const int rc = ::inflate(&z, Z_NO_FLUSH);
        out.commit(room - z.avail_out);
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
