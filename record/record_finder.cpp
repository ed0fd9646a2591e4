#include "record/record_finder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include "core/cpu_features.h"
#ifdef MOKUZA_WIDE_VECTORS
#include <immintrin.h>
#endif

#include "core/sjis.h"

namespace mokuza::record {
namespace {

enum ByteClass : unsigned char { kLead = 1, kTrail = 2 };

constexpr std::array<unsigned char, 256> MakeByteClasses() {
    std::array<unsigned char, 256> classes{};
    for (int b = 0; b < 256; ++b) {
        const auto u = static_cast<unsigned char>(b);
        classes[u] = static_cast<unsigned char>((sjis::IsLeadByte(u) ? kLead : 0) | (sjis::IsTrailByte(u) ? kTrail : 0));
    }
    return classes;
}
constexpr std::array<unsigned char, 256> kByteClasses = MakeByteClasses();

// All four markers have "o" second and either "12" (record markers) or "mo"
// (text markers) fourth and fifth, so one pass looks for every one of them;
// a candidate is then compared whole. The shortest marker bounds where a
// candidate may start.
static_assert(kFreeTextMarkerBytes[1] == 'o' && kFullTextMarkerBytes[1] == 'o' && kTextStartMarkerBytes[1] == 'o' &&
              kTextEndMarkerBytes[1] == 'o');
static_assert(kFreeTextMarkerBytes.substr(3, 2) == "12" && kFullTextMarkerBytes.substr(3, 2) == "12");
static_assert(kTextStartMarkerBytes.substr(3, 2) == "mo" && kTextEndMarkerBytes.substr(3, 2) == "mo");
constexpr std::size_t kShortestMarker = kRecordMarkerLength;

enum class Marker { FreeText, FullText, TextStart, TextEnd };

// Which marker's bytes stand at at, if any (whether a character starts
// there is checked apart).
std::optional<Marker> MarkerBytesAt(std::string_view bytes, std::size_t at) {
    const std::string_view rest = bytes.substr(at);
    if (rest.size() < kShortestMarker) return std::nullopt;
    if (rest[3] == '1') {
        if (rest.starts_with(kFreeTextMarkerBytes)) return Marker::FreeText;
        if (rest.starts_with(kFullTextMarkerBytes)) return Marker::FullText;
    } else {
        if (rest.starts_with(kTextStartMarkerBytes)) return Marker::TextStart;
        if (rest.starts_with(kTextEndMarkerBytes)) return Marker::TextEnd;
    }
    return std::nullopt;
}

#ifdef MOKUZA_WIDE_VECTORS
// Thirty-two starts at a time; the loads reach start + 4 + 31, inside the
// bytes while start + 31 <= lastStart.
__attribute__((target("avx2"))) std::size_t NextCandidateWide(const char* p, std::size_t at, std::size_t lastStart) {
    constexpr std::size_t kLanes = 32;
    const __m256i o = _mm256_set1_epi8('o');
    const __m256i one = _mm256_set1_epi8('1');
    const __m256i two = _mm256_set1_epi8('2');
    const __m256i m = _mm256_set1_epi8('m');
    for (; at + kLanes - 1 <= lastStart; at += kLanes) {
        const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + at + 1));
        const __m256i fourth = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + at + 3));
        const __m256i fifth = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + at + 4));
        const __m256i records = _mm256_and_si256(_mm256_cmpeq_epi8(fourth, one), _mm256_cmpeq_epi8(fifth, two));
        const __m256i texts = _mm256_and_si256(_mm256_cmpeq_epi8(fourth, m), _mm256_cmpeq_epi8(fifth, o));
        const __m256i hits = _mm256_and_si256(_mm256_cmpeq_epi8(second, o), _mm256_or_si256(records, texts));
        if (const auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(hits))) return at + static_cast<std::size_t>(std::countr_zero(mask));
    }
    return at;
}
#endif

// The first place at or after at, up to lastStart, where one of the four
// markers may start; lastStart + 1 when there is none.
std::size_t NextCandidate(std::string_view bytes, std::size_t at, std::size_t lastStart) {
    const char* p = bytes.data();
#ifdef MOKUZA_WIDE_VECTORS
    if (HasWideVectors()) at = NextCandidateWide(p, at, lastStart);
#endif
#ifdef __SSE2__
    if (UsesSse2()) {
        // Sixteen starts at a time, as above.
        constexpr std::size_t kLanes = 16;
        const __m128i o = _mm_set1_epi8('o');
        const __m128i one = _mm_set1_epi8('1');
        const __m128i two = _mm_set1_epi8('2');
        const __m128i m = _mm_set1_epi8('m');
        for (; at + kLanes - 1 <= lastStart; at += kLanes) {
            const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at + 1));
            const __m128i fourth = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at + 3));
            const __m128i fifth = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at + 4));
            const __m128i records = _mm_and_si128(_mm_cmpeq_epi8(fourth, one), _mm_cmpeq_epi8(fifth, two));
            const __m128i texts = _mm_and_si128(_mm_cmpeq_epi8(fourth, m), _mm_cmpeq_epi8(fifth, o));
            const __m128i hits = _mm_and_si128(_mm_cmpeq_epi8(second, o), _mm_or_si128(records, texts));
            if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits))) return at + static_cast<std::size_t>(std::countr_zero(mask));
        }
    }
#endif
    for (; at <= lastStart; ++at) {
        if (p[at + 1] == 'o' && ((p[at + 3] == '1' && p[at + 4] == '2') || (p[at + 3] == 'm' && p[at + 4] == 'o'))) return at;
    }
    return at;
}

// Calls each(at, marker) for every marker that starts a character at
// [from, to), in byte order, until each returns false.
template <typename Each>
void ForEachMarker(std::string_view bytes, std::size_t from, std::size_t to, Each each) {
    if (bytes.size() < kShortestMarker) return;
    const std::size_t lastStart = std::min(bytes.size() - kShortestMarker, to - 1);
    for (std::size_t at = from; to > 0 && at <= lastStart; ++at) {
        at = NextCandidate(bytes, at, lastStart);
        if (at > lastStart) return;
        const auto marker = MarkerBytesAt(bytes, at);
        if (marker && StartsCharacter(bytes, at) && !each(at, *marker)) return;
    }
}

std::optional<Marker> MarkerNamed(std::string_view marker) {
    if (marker == kFreeTextMarkerBytes) return Marker::FreeText;
    if (marker == kFullTextMarkerBytes) return Marker::FullText;
    if (marker == kTextStartMarkerBytes) return Marker::TextStart;
    if (marker == kTextEndMarkerBytes) return Marker::TextEnd;
    return std::nullopt;
}

RecordKind KindOf(Marker marker) { return marker == Marker::FreeText ? RecordKind::FreeText : RecordKind::FullText; }

// Lead and trail bytes of 64 bytes as bit masks (bit i for byte i).
struct ByteMasks {
    std::uint64_t lead = 0;
    std::uint64_t trail = 0;
};

constexpr std::size_t kMaskBlock = 64;

#ifdef __SSE2__
// Bit i set where byte i lies in [lo, hi]: unsigned x - lo <= hi - lo.
inline unsigned InRange(__m128i x, unsigned char lo, unsigned char hi) {
    const __m128i shifted = _mm_sub_epi8(x, _mm_set1_epi8(static_cast<char>(lo)));
    const __m128i inside = _mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8(static_cast<char>(hi - lo))), shifted);
    return static_cast<unsigned>(_mm_movemask_epi8(inside));
}

ByteMasks MasksOfSse2(const unsigned char* p) {
    ByteMasks m;
    for (std::size_t i = 0; i < kMaskBlock; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        m.lead |= static_cast<std::uint64_t>(InRange(x, 0x81, 0x9F) | InRange(x, 0xE0, 0xFC)) << i;
        m.trail |= static_cast<std::uint64_t>(InRange(x, 0x40, 0x7E) | InRange(x, 0x80, 0xFC)) << i;
    }
    return m;
}
#endif

ByteMasks MasksOfPlain(const unsigned char* p) {
    ByteMasks m;
    for (std::size_t i = 0; i < kMaskBlock; ++i) {
        const unsigned char c = kByteClasses[p[i]];
        m.lead |= static_cast<std::uint64_t>(c & kLead) << i;
        m.trail |= static_cast<std::uint64_t>((c & kTrail) >> 1) << i;
    }
    return m;
}

}  // namespace

bool StartsCharacter(std::string_view bytes, std::size_t offset) {
    if (offset == 0 || offset >= bytes.size()) return offset <= bytes.size();
    std::size_t leadRun = 0;
    while (leadRun < offset && (kByteClasses[static_cast<unsigned char>(bytes[offset - 1 - leadRun])] & kLead)) ++leadRun;
    return leadRun % 2 == 0 || !(kByteClasses[static_cast<unsigned char>(bytes[offset])] & kTrail);
}

std::optional<std::size_t> FindMarkerBytes(std::string_view bytes, std::string_view marker, std::size_t from) {
    std::optional<std::size_t> found;
    if (const auto wanted = MarkerNamed(marker)) {
        ForEachMarker(bytes, from, bytes.size(), [&](std::size_t at, Marker m) {
            if (m == *wanted) found = at;
            return !found;
        });
        return found;
    }
    for (auto at = bytes.find(marker, from); at != std::string_view::npos; at = bytes.find(marker, at + 1))
        if (StartsCharacter(bytes, at)) return at;
    return std::nullopt;
}

std::optional<FoundRecord> FindNextRecord(std::string_view bytes, std::size_t from) {
    std::optional<FoundRecord> found;
    ForEachMarker(bytes, from, bytes.size(), [&](std::size_t at, Marker m) {
        if (m == Marker::FreeText || m == Marker::FullText) found = FoundRecord{at, KindOf(m)};
        return !found;
    });
    return found;
}

std::vector<FoundRecord> FindRecords(std::string_view bytes) {
    std::vector<FoundRecord> found;
    for (auto at = FindNextRecord(bytes, 0); at; at = FindNextRecord(bytes, at->byteOffset + 1)) found.push_back(*at);
    return found;
}

std::optional<FoundRecord> FindFirstRecord(std::string_view bytes) {
    const CaptureLandmarks landmarks = FindLandmarks(bytes);
    return landmarks.firstRecord ? std::optional(landmarks.firstRecord->found) : std::nullopt;
}

namespace {

// Every byte is one character except the second byte of a pair. A lead byte
// that starts a character takes the next byte when that is a trail byte;
// every lead byte is a trail byte too, so inside a run of lead bytes the
// characters alternate, starting at the first (the byte after a non-lead
// byte always starts a character). 64 bytes are done at once as bit masks:
// the runs that begin on an odd bit are told from those that begin on an
// even bit by one addition, which carries through the runs it starts.
// takesNext is 1 when the byte before the block starts a pair if it can.
inline std::size_t PairsInBlock(ByteMasks m, std::uint64_t& takesNext) {
    constexpr std::uint64_t kEvenBits = 0x5555555555555555ULL;
    constexpr std::uint64_t kOddBits = ~kEvenBits;
    const std::uint64_t firstTaken = takesNext & m.trail & 1;
    const std::uint64_t leads = m.lead & ~firstTaken;
    const std::uint64_t runStarts = leads & ~(leads << 1);
    const std::uint64_t oddRuns = (leads + (runStarts & kEvenBits)) & leads;
    const std::uint64_t evenRuns = leads & ~oddRuns;
    const std::uint64_t pairStarts = (evenRuns & kEvenBits) | (oddRuns & kOddBits);
    takesNext = pairStarts >> 63;
    return static_cast<std::size_t>(std::popcount(((pairStarts << 1) & m.trail) | firstTaken));
}

template <ByteMasks (*MasksOf)(const unsigned char*)>
std::size_t PairsInBlocksWith(const unsigned char* p, std::size_t blocks, std::uint64_t& takesNext) {
    std::size_t pairs = 0;
    for (std::size_t b = 0; b < blocks; ++b) pairs += PairsInBlock(MasksOf(p + b * kMaskBlock), takesNext);
    return pairs;
}

std::size_t PairsInBlocks(const unsigned char* p, std::size_t blocks, std::uint64_t& takesNext) {
#ifdef __SSE2__
    if (UsesSse2()) return PairsInBlocksWith<MasksOfSse2>(p, blocks, takesNext);
#endif
    return PairsInBlocksWith<MasksOfPlain>(p, blocks, takesNext);
}

#ifdef MOKUZA_WIDE_VECTORS
// The same with 32 bytes per instruction, on processors that have them.
__attribute__((target("avx2,popcnt"))) inline std::uint64_t InRange32(__m256i x, unsigned char lo, unsigned char hi) {
    const __m256i shifted = _mm256_sub_epi8(x, _mm256_set1_epi8(static_cast<char>(lo)));
    const __m256i inside = _mm256_cmpeq_epi8(_mm256_min_epu8(shifted, _mm256_set1_epi8(static_cast<char>(hi - lo))), shifted);
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(inside));
}

__attribute__((target("avx2,popcnt"))) std::size_t PairsInBlocksWide(const unsigned char* p, std::size_t blocks,
                                                                       std::uint64_t& takesNext) {
    std::size_t pairs = 0;
    for (std::size_t b = 0; b < blocks; ++b) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + b * kMaskBlock));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + b * kMaskBlock + 32));
        ByteMasks m;
        m.lead = (InRange32(low, 0x81, 0x9F) | InRange32(low, 0xE0, 0xFC)) | (InRange32(high, 0x81, 0x9F) | InRange32(high, 0xE0, 0xFC)) << 32;
        m.trail = (InRange32(low, 0x40, 0x7E) | InRange32(low, 0x80, 0xFC)) | (InRange32(high, 0x40, 0x7E) | InRange32(high, 0x80, 0xFC)) << 32;
        pairs += PairsInBlock(m, takesNext);
    }
    return pairs;
}

#else
std::size_t PairsInBlocksWide(const unsigned char* p, std::size_t blocks, std::uint64_t& takesNext) {
    return PairsInBlocks(p, blocks, takesNext);
}
#endif


// Pairs in the n bytes at p, going on from the state before them.
std::size_t CountPairs(const unsigned char* p, std::size_t n, std::uint64_t& takesNext) {
    const std::size_t blocks = n / kMaskBlock;
    std::size_t pairs = HasWideVectors() ? PairsInBlocksWide(p, blocks, takesNext) : PairsInBlocks(p, blocks, takesNext);
    for (std::size_t i = blocks * kMaskBlock; i < n; ++i) {
        const unsigned char c = kByteClasses[p[i]];
        if (takesNext && (c & kTrail)) {
            ++pairs;
            takesNext = 0;
        } else {
            takesNext = c & kLead;
        }
    }
    return pairs;
}

}  // namespace

std::size_t CountCharacters(std::string_view bytes, std::size_t end) {
    end = std::min(end, bytes.size());
    std::uint64_t takesNext = 0;
    return end - CountPairs(reinterpret_cast<const unsigned char*>(bytes.data()), end, takesNext);
}

CaptureLandmarks FindLandmarks(std::string_view bytes) {
    // The bytes go by in stretches that stay in the processor's cache
    // between the marker search and the character count over them, so a
    // large capture is read from memory once.
    constexpr std::size_t kStretch = std::size_t{1} << 16;
    static_assert(kStretch % kMaskBlock == 0);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    CaptureLandmarks found;
    std::optional<CaptureLandmarks::Record> firstFullText;
    std::size_t charactersBefore = 0;  // before the stretch
    std::uint64_t takesNext = 0;       // at the stretch's start
    auto complete = [&] { return found.firstRecord && found.firstTextStart && found.firstTextEnd; };
    for (std::size_t begin = 0; begin < bytes.size() && !complete(); begin += kStretch) {
        const std::size_t end = std::min(bytes.size(), begin + kStretch);
        auto charactersAt = [&](std::size_t at) {
            std::uint64_t state = takesNext;
            return charactersBefore + (at - begin) - CountPairs(p + begin, at - begin, state);
        };
        ForEachMarker(bytes, begin, end, [&](std::size_t at, Marker m) {
            if (m == Marker::FreeText && !found.firstRecord) found.firstRecord = {{at, RecordKind::FreeText}, charactersAt(at)};
            if (m == Marker::FullText && !firstFullText && !found.firstRecord) firstFullText = {{at, RecordKind::FullText}, charactersAt(at)};
            if (m == Marker::TextStart && !found.firstTextStart) found.firstTextStart = at;
            if (m == Marker::TextEnd && !found.firstTextEnd) found.firstTextEnd = at;
            return !complete();
        });
        // Once the free-text marker is found, no later count is wanted.
        if (!found.firstRecord) charactersBefore += (end - begin) - CountPairs(p + begin, end - begin, takesNext);
    }
    if (!found.firstRecord) found.firstRecord = firstFullText;
    return found;
}

}  // namespace mokuza::record
