#include "readback/record_finder.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/sjis.h"
#include "core/utf.h"
#include "stamp/scramble.h"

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

std::vector<FoundRecord> FindRecords(std::string_view bytes) {
    std::vector<FoundRecord> found;
    for (const auto& [marker, kind] : {std::pair{kFreeTextMarkerBytes, RecordKind::FreeText}, std::pair{kFullTextMarkerBytes, RecordKind::FullText}}) {
        for (auto at = FindMarkerBytes(bytes, marker); at; at = FindMarkerBytes(bytes, marker, *at + 1))
            found.push_back({*at, kind});
    }
    std::sort(found.begin(), found.end(), [](const FoundRecord& a, const FoundRecord& b) { return a.byteOffset < b.byteOffset; });
    return found;
}

std::optional<FoundRecord> FindFirstRecord(std::string_view bytes) {
    if (const auto at = FindMarkerBytes(bytes, kFreeTextMarkerBytes)) return FoundRecord{*at, RecordKind::FreeText};
    if (const auto at = FindMarkerBytes(bytes, kFullTextMarkerBytes)) return FoundRecord{*at, RecordKind::FullText};
    return std::nullopt;
}

std::size_t CountCharacters(std::string_view bytes, std::size_t end) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    end = std::min(end, bytes.size());
    // Every byte is one character except the second byte of a pair. Pairs
    // form only inside a run of lead bytes (two by two) and with the byte
    // right after a run of odd length, when it can be a trail byte. Counted
    // without branches: noise has lead bytes at random, which would defeat
    // the branch predictor of the obvious decoding loop.
    std::size_t pairs = 0;
    std::size_t run = 0;  // lead bytes so far in the current run
    for (std::size_t i = 0; i < end; ++i) {
        const unsigned char c = kByteClasses[p[i]];
        const std::size_t lead = c & kLead;
        const std::size_t trail = (c & kTrail) >> 1;
        const std::size_t grown = (run + 1) & (0 - lead);
        pairs += lead & ~grown & 1;               // the second lead of a pair in the run
        pairs += (lead ^ 1) & run & 1 & trail;    // the trail after an odd run
        run = grown;
    }
    return end - pairs;
}

Expected<SealReading> ParseRecordAt(std::string_view bytes, FoundRecord found, TextMarkerSearch search) {
    if (found.byteOffset >= bytes.size()) return Failure{std::u16string(kUnreadableSealMessage)};
    // The record marker starts a character, so decoding from it gives the
    // characters a whole-file reader sees from there on.
    const std::u16string head = sjis::Decode(bytes.substr(found.byteOffset, kHeadAndFieldBytes));
    if (head.size() < kHeadLength) return Failure{std::u16string(kUnreadableSealMessage)};

    SealReading r;
    r.kind = found.kind;
    r.storedLength = ReadLengthField(std::u16string_view(head).substr(kLengthFieldAt, kLengthFieldWidth));
    r.password = ReadPasswordField(std::u16string_view(head).substr(kPasswordFieldAt, kPasswordFieldWidth));

    const std::size_t from = search == TextMarkerSearch::FromFileStart ? 0 : found.byteOffset;
    const auto start = FindMarkerBytes(bytes, kTextStartBytes, from);
    const auto end = FindMarkerBytes(bytes, kTextEndBytes, from);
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
    r.position = CountCharacters(bytes, found.byteOffset) + 1;
    return r;
}

Expected<SealReading> ParseFirstRecord(std::string_view bytes) {
    const auto found = FindFirstRecord(bytes);
    if (!found) return Failure{std::u16string(kUnreadableSealMessage)};
    return ParseRecordAt(bytes, *found, TextMarkerSearch::FromFileStart);
}

}  // namespace mokuza
