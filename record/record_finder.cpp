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
#include "core/utf.h"
#include "record/scramble.h"

namespace mokuza {
namespace {

constexpr std::string_view kFreeTextMarkerBytes = "tox121xot";
constexpr std::string_view kFullTextMarkerBytes = "xot121tox";
constexpr std::string_view kTextStartBytes = "toxmokuzaxot";
constexpr std::string_view kTextEndBytes = "xotmokuzatox";

// Enough bytes from the record marker on to hold the head and the whole
// field window even when every character takes two bytes, plus one so that
// a pair cut at the end of the slice lies beyond the window.
constexpr std::size_t kHeadAndFieldBytes = 2 * (kFieldWindowAt + kFieldWindowLength) + 1;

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

}  // namespace

std::optional<std::size_t> FindMarkerBytes(std::string_view bytes, std::string_view marker, std::size_t from) {
    while (from < bytes.size()) {
        const void* hit = memmem(bytes.data() + from, bytes.size() - from, marker.data(), marker.size());
        if (!hit) return std::nullopt;
        const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - bytes.data());
        if (StartsCharacter(bytes, at)) return at;
        from = at + 1;
    }
    return std::nullopt;
}

namespace {

// Both record markers share "121" at offsets 3 to 5 and "o" at offsets 1 and
// 7, so one pass looks for either; a candidate is then compared whole.
constexpr std::size_t kMarkerLength = 9;
static_assert(kFreeTextMarkerBytes.size() == kMarkerLength && kFullTextMarkerBytes.size() == kMarkerLength);
static_assert(kFreeTextMarkerBytes.substr(3, 3) == "121" && kFullTextMarkerBytes.substr(3, 3) == "121");
static_assert(kFreeTextMarkerBytes[1] == 'o' && kFullTextMarkerBytes[1] == 'o');

std::optional<FoundRecord> MarkerAt(std::string_view bytes, std::size_t at) {
    const char* p = bytes.data() + at;
    RecordKind kind;
    if (std::memcmp(p, kFreeTextMarkerBytes.data(), kMarkerLength) == 0)
        kind = RecordKind::FreeText;
    else if (std::memcmp(p, kFullTextMarkerBytes.data(), kMarkerLength) == 0)
        kind = RecordKind::FullText;
    else
        return std::nullopt;
    if (!StartsCharacter(bytes, at)) return std::nullopt;
    return FoundRecord{at, kind};
}

#ifdef MOKUZA_WIDE_VECTORS
// Thirty-two starts at a time; the loads reach start + 4 + 31, inside the
// bytes while start + 31 <= lastStart.
__attribute__((target("avx2"))) std::optional<FoundRecord> FindNextRecordWide(std::string_view bytes, std::size_t& at,
                                                                               std::size_t lastStart) {
    constexpr std::size_t kLanes = 32;
    const __m256i one = _mm256_set1_epi8('1');
    const __m256i two = _mm256_set1_epi8('2');
    const __m256i o = _mm256_set1_epi8('o');
    for (; at + kLanes - 1 <= lastStart; at += kLanes) {
        const char* base = bytes.data() + at;
        const __m256i ones = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + 3)), one);
        const __m256i twos = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + 4)), two);
        const __m256i os = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + 1)), o);
        auto candidates = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(_mm256_and_si256(ones, twos), os)));
        for (; candidates != 0; candidates &= candidates - 1) {
            if (auto found = MarkerAt(bytes, at + static_cast<std::size_t>(std::countr_zero(candidates)))) return found;
        }
    }
    return std::nullopt;
}
#endif

// The first record marker of either kind at or after from that a reader
// decoding from the first byte would see.
std::optional<FoundRecord> FindNextRecord(std::string_view bytes, std::size_t from) {
    if (bytes.size() < kMarkerLength) return std::nullopt;
    const std::size_t lastStart = bytes.size() - kMarkerLength;
    std::size_t at = from;
#ifdef MOKUZA_WIDE_VECTORS
    if (HasWideVectors()) {
        if (auto found = FindNextRecordWide(bytes, at, lastStart)) return found;
    }
#endif
#ifdef __SSE2__
    // Sixteen starts at a time; the loads reach start + 4 + 15, inside the
    // bytes while start + 15 <= lastStart.
    constexpr std::size_t kLanes = 16;
    if (UsesSse2()) {
        const __m128i one = _mm_set1_epi8('1');
        const __m128i two = _mm_set1_epi8('2');
        const __m128i o = _mm_set1_epi8('o');
        for (; at + kLanes - 1 <= lastStart; at += kLanes) {
            const char* base = bytes.data() + at;
            const __m128i ones = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(base + 3)), one);
            const __m128i twos = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(base + 4)), two);
            const __m128i os = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(base + 1)), o);
            auto candidates = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_and_si128(ones, twos), os)));
            for (; candidates != 0; candidates &= candidates - 1) {
                if (auto found = MarkerAt(bytes, at + static_cast<std::size_t>(std::countr_zero(candidates)))) return found;
            }
        }
    }
#endif
    for (; at <= lastStart; ++at) {
        if (bytes[at + 4] != '2') continue;
        if (auto found = MarkerAt(bytes, at)) return found;
    }
    return std::nullopt;
}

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

std::vector<FoundRecord> FindRecords(std::string_view bytes) {
    std::vector<FoundRecord> found;
    for (auto at = FindNextRecord(bytes, 0); at; at = FindNextRecord(bytes, at->byteOffset + 1)) found.push_back(*at);
    return found;
}

std::optional<FoundRecord> FindFirstRecord(std::string_view bytes) {
    if (const auto at = FindMarkerBytes(bytes, kFreeTextMarkerBytes)) return FoundRecord{*at, RecordKind::FreeText};
    if (const auto at = FindMarkerBytes(bytes, kFullTextMarkerBytes)) return FoundRecord{*at, RecordKind::FullText};
    return std::nullopt;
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

}  // namespace

std::size_t CountCharacters(std::string_view bytes, std::size_t end) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    end = std::min(end, bytes.size());
    std::uint64_t takesNext = 0;
    const std::size_t blocks = end / kMaskBlock;
    std::size_t pairs = HasWideVectors() ? PairsInBlocksWide(p, blocks, takesNext) : PairsInBlocks(p, blocks, takesNext);
    for (std::size_t i = blocks * kMaskBlock; i < end; ++i) {
        const unsigned char c = kByteClasses[p[i]];
        if (takesNext && (c & kTrail)) {
            ++pairs;
            takesNext = 0;
        } else {
            takesNext = c & kLead;
        }
    }
    return end - pairs;
}

namespace {

// The record at found with its text markers already looked for and the
// characters before its marker already counted.
Expected<SealReading> SplitRecord(std::string_view bytes, FoundRecord found, std::optional<std::size_t> start,
                                  std::optional<std::size_t> end, std::size_t charactersBefore) {
    // The record marker starts a character, so decoding from it gives the
    // characters a whole-file reader sees from there on.
    const std::u16string head = sjis::Decode(bytes.substr(found.byteOffset, kHeadAndFieldBytes));
    if (head.size() < kHeadLength) return Failure{std::u16string(kUnreadableSealMessage)};

    SealReading r;
    r.kind = found.kind;
    r.storedLength = ReadLengthField(std::u16string_view(head).substr(kLengthFieldAt, kLengthFieldWidth));
    r.password = ReadPasswordField(std::u16string_view(head).substr(kPasswordFieldAt, kPasswordFieldWidth));

    if (!start || !end || *end < *start + kTextStartBytes.size()) return Failure{std::u16string(kLengthMismatchMessage)};
    const std::size_t textBegin = *start + kTextStartBytes.size();
    // A character takes one or two bytes: refuse a far-off end marker
    // without decoding everything up to it.
    const std::size_t textBytes = *end - textBegin;
    const auto stored = static_cast<std::size_t>(r.storedLength);
    if (stored > textBytes || stored < (textBytes + 1) / 2) return Failure{std::u16string(kLengthMismatchMessage)};
    // Both ends start characters, so the slice decodes to exactly the
    // characters between the markers.
    const std::u16string scrambled = sjis::Decode(bytes.substr(textBegin, textBytes));
    if (scrambled.size() != static_cast<std::size_t>(r.storedLength)) return Failure{std::u16string(kLengthMismatchMessage)};

    if (auto s = ReadFieldWindow(std::u16string_view(head).substr(kFieldWindowAt, kFieldWindowLength), r); !s) return Failure{s.error()};
    r.embeddedText = ScrambleRecord(scrambled);
    r.position = charactersBefore + 1;
    return r;
}

// The first occurrence of a text marker at or after a point that only moves
// forward. An earlier answer still holds while it lies at or after the new
// point (nothing before it matched), so many records without their text
// markers do not search the rest of the part once each.
class ForwardMarkerSearch {
public:
    ForwardMarkerSearch(std::string_view bytes, std::string_view marker) : bytes_(bytes), marker_(marker) {}

    std::optional<std::size_t> from(std::size_t at) {
        if (!searched_ || (found_ && *found_ < at)) {
            found_ = FindMarkerBytes(bytes_, marker_, at);
            searched_ = true;
        }
        return found_;
    }

private:
    std::string_view bytes_;
    std::string_view marker_;
    std::optional<std::size_t> found_;
    bool searched_ = false;
};

}  // namespace

Expected<SealReading> ParseRecordAt(std::string_view bytes, FoundRecord found, TextMarkerSearch search) {
    if (found.byteOffset >= bytes.size()) return Failure{std::u16string(kUnreadableSealMessage)};
    const std::size_t from = search == TextMarkerSearch::FromFileStart ? 0 : found.byteOffset;
    return SplitRecord(bytes, found, FindMarkerBytes(bytes, kTextStartBytes, from), FindMarkerBytes(bytes, kTextEndBytes, from),
                       CountCharacters(bytes, found.byteOffset));
}

void ForEachRecord(std::string_view bytes, const std::function<void(const FoundRecord&, const Expected<SealReading>&)>& each) {
    ForwardMarkerSearch textStart(bytes, kTextStartBytes);
    ForwardMarkerSearch textEnd(bytes, kTextEndBytes);
    // Every marker starts a character, so counting goes on from the one
    // before instead of from the first byte.
    std::size_t counted = 0;
    std::size_t charactersBefore = 0;
    for (auto found = FindNextRecord(bytes, 0); found; found = FindNextRecord(bytes, found->byteOffset + 1)) {
        charactersBefore += CountCharacters(bytes.substr(counted), found->byteOffset - counted);
        counted = found->byteOffset;
        each(*found, SplitRecord(bytes, *found, textStart.from(found->byteOffset), textEnd.from(found->byteOffset), charactersBefore));
    }
}

Expected<SealReading> ParseFirstRecord(std::string_view bytes) {
    const auto found = FindFirstRecord(bytes);
    if (!found) return Failure{std::u16string(kUnreadableSealMessage)};
    return ParseRecordAt(bytes, *found, TextMarkerSearch::FromFileStart);
}

}  // namespace mokuza
