#include "record/record_reader.h"

#include <algorithm>
#include <array>

#include "core/settings.h"
#include "core/sjis.h"
#include "record/scramble.h"

namespace mokuza::record {
namespace {

// Enough bytes from the record marker on to hold the head and the whole
// field window even when every character takes two bytes, plus one so that
// a pair cut at the end of the slice lies beyond the window.
constexpr std::size_t kHeadAndFieldBytes = 2 * (kFieldWindowAt + kFieldWindowLength) + 1;

Failure Unreadable() { return Failure{std::u16string(kUnreadableSealMessage)}; }
Failure LengthMismatch() { return Failure{std::u16string(kLengthMismatchMessage)}; }

// Characters the writer never puts into the head or the fields. A copy of a
// record that the framing of the picture around it cut apart (a metafile
// split into comment records of 8 KB, each with its header) shows them
// where a header landed, often while its length still checks out.
bool HoldsForeignCharacters(std::u16string_view text) {
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return c < u' ' || c == u'\x7F'; });
}

std::u16string_view FieldAt(std::u16string_view head, std::size_t at, std::size_t width) {
    return at < head.size() ? head.substr(at, width) : std::u16string_view();
}

// The head of the record at found with its text markers already looked for.
Expected<RecordHead> SplitHead(std::string_view bytes, FoundRecord found, std::optional<std::size_t> start,
                               std::optional<std::size_t> end, RecordChecks checks) {
    const bool whole = checks == RecordChecks::Whole;
    if (found.byteOffset >= bytes.size()) return Unreadable();
    RecordHead h;
    h.found = found;
    // The record marker starts a character, so decoding from it gives the
    // characters a whole-file reader sees from there on.
    h.headAndFields = sjis::Decode(bytes.substr(found.byteOffset, kHeadAndFieldBytes));
    if (whole && h.headAndFields.size() < kHeadLength) return Unreadable();
    h.storedLength = ReadLengthField(FieldAt(h.headAndFields, kLengthFieldAt, kLengthFieldWidth));
    h.password = ReadPasswordField(FieldAt(h.headAndFields, kPasswordFieldAt, kPasswordFieldWidth));

    // A missing marker fails here too: a length computed from an absent
    // marker could otherwise equal the stored one by chance.
    if (!start || !end || *end < *start + kTextStartMarkerBytes.size()) return whole ? LengthMismatch() : Unreadable();
    const std::size_t textBegin = *start + kTextStartMarkerBytes.size();
    const std::size_t textBytes = *end - textBegin;
    if (whole) {
        // A character takes one or two bytes: refuse a far-off end marker
        // without decoding everything up to it.
        const auto stored = static_cast<std::size_t>(h.storedLength);
        if (stored > textBytes || stored < (textBytes + 1) / 2) return LengthMismatch();
    }
    // Both ends start characters, so the slice decodes to exactly the
    // characters between the markers.
    h.scrambledText = sjis::Decode(bytes.substr(textBegin, textBytes));
    if (whole && h.scrambledText.size() != static_cast<std::size_t>(h.storedLength)) return LengthMismatch();
    if (whole && HoldsForeignCharacters(std::u16string_view(h.headAndFields).substr(0, kHeadLength))) return Unreadable();
    return h;
}

Expected<SealReading> SplitRest(const RecordHead& head, std::size_t charactersBefore) {
    SealReading r;
    r.kind = head.found.kind;
    r.position = charactersBefore + 1;
    r.storedLength = head.storedLength;
    r.password = head.password;
    if (auto s = ReadFieldWindow(FieldAt(head.headAndFields, kFieldWindowAt, kFieldWindowLength), r); !s) return Failure{s.error()};
    for (const std::u16string* field : {&r.organization, &r.sealDate, &r.personName, &r.stampDate, &r.stampTime, &r.versionLabel,
                                        &r.stampedUserCode})
        if (HoldsForeignCharacters(*field)) return Unreadable();
    r.embeddedText = EmbeddedText(head);
    return r;
}

std::optional<std::size_t> TextMarkerFrom(std::string_view bytes, std::string_view marker, FoundRecord found, TextMarkerSearch search) {
    return FindMarkerBytes(bytes, marker, search == TextMarkerSearch::FromFileStart ? 0 : found.byteOffset);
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

int ReadLengthField(std::u16string_view field) {
    int value = 0;
    for (const char16_t c : field.substr(0, kLengthFieldWidth)) {
        if (c == u' ') continue;
        if (c < u'0' || c > u'9') break;
        value = value * 10 + (c - u'0');
    }
    return value;
}

std::u16string ReadPasswordField(std::u16string_view field) {
    return TrimBlanks(ScrambleRecord(field.substr(0, kPasswordFieldWidth)));
}

Status ReadFieldWindow(std::u16string_view window, SealReading& r) {
    std::array<std::size_t, kFieldMarkers.size()> at{};
    for (std::size_t i = 0; i < kFieldMarkers.size(); ++i) {
        at[i] = window.find(kFieldMarkers[i]);
        // A field runs from the end of its marker to the start of the next
        // one, so the markers must stand in order without overlapping.
        if (at[i] == std::u16string_view::npos) return Unreadable();
        if (i > 0 && at[i] < at[i - 1] + kFieldMarkerLength) return Unreadable();
    }
    const std::size_t userCodeAt = at.back() + kFieldMarkerLength;
    if (userCodeAt + kUserCodeLength > window.size()) return Unreadable();
    auto field = [&](std::size_t i) {
        const std::size_t begin = at[i] + kFieldMarkerLength;
        return std::u16string(window.substr(begin, at[i + 1] - begin));
    };
    r.organization = field(0);
    r.sealDate = field(1);
    r.personName = field(2);
    r.stampDate = field(3);
    r.stampTime = field(4);
    r.versionLabel = field(5);
    r.stampedUserCode = std::u16string(window.substr(userCodeAt, kUserCodeLength));
    return success();
}

Expected<RecordHead> ReadRecordHead(std::string_view bytes, FoundRecord found, TextMarkerSearch search, RecordChecks checks) {
    if (found.byteOffset >= bytes.size()) return Unreadable();
    return SplitHead(bytes, found, TextMarkerFrom(bytes, kTextStartMarkerBytes, found, search),
                     TextMarkerFrom(bytes, kTextEndMarkerBytes, found, search), checks);
}

Expected<SealReading> ReadRecordRest(std::string_view bytes, const RecordHead& head) {
    return SplitRest(head, CountCharacters(bytes, head.found.byteOffset));
}

Expected<SealReading> ReadRecordAt(std::string_view bytes, FoundRecord found, TextMarkerSearch search) {
    const auto head = ReadRecordHead(bytes, found, search);
    if (!head) return Failure{head.error()};
    return ReadRecordRest(bytes, *head);
}

std::u16string EmbeddedText(const RecordHead& head) { return ScrambleRecord(head.scrambledText); }

namespace {

bool IsWhole(std::string_view bytes, FoundRecord found, std::optional<std::size_t> start, std::optional<std::size_t> end) {
    const auto head = SplitHead(bytes, found, start, end, RecordChecks::Whole);
    return head && SplitRest(*head, 0).ok();
}

// When the first record of a capture is not whole, the first whole copy of
// a record after it, its text markers looked for from its own marker:
// free-text records first, then full-text ones, as the readers prefer them.
// A host that keeps pictures as EMF and gives them back cut into comment
// records holds a cut copy of the record before the whole one.
std::optional<ChosenRecord> FirstWholeCopy(std::string_view bytes) {
    for (const RecordKind kind : {RecordKind::FreeText, RecordKind::FullText}) {
        ForwardMarkerSearch textStart(bytes, kTextStartMarkerBytes);
        ForwardMarkerSearch textEnd(bytes, kTextEndMarkerBytes);
        for (auto found = FindNextRecord(bytes, 0); found; found = FindNextRecord(bytes, found->byteOffset + 1)) {
            if (found->kind != kind) continue;
            if (IsWhole(bytes, *found, textStart.from(found->byteOffset), textEnd.from(found->byteOffset)))
                return ChosenRecord{*found, TextMarkerSearch::FromRecord};
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<ChosenRecord> ChooseRecord(std::string_view bytes) {
    const CaptureLandmarks landmarks = FindLandmarks(bytes);
    if (!landmarks.firstRecord) return std::nullopt;
    const ChosenRecord first{landmarks.firstRecord->found, TextMarkerSearch::FromFileStart};
    if (IsWhole(bytes, first.found, landmarks.firstTextStart, landmarks.firstTextEnd)) return first;
    // No whole copy anywhere: the first record, whose failure the reader reports.
    return FirstWholeCopy(bytes).value_or(first);
}

Expected<SealReading> ReadFirstRecord(std::string_view bytes) {
    // One pass finds the marker, the text markers and the characters before
    // the marker: a record at the end of a large file costs one read of it.
    const CaptureLandmarks landmarks = FindLandmarks(bytes);
    if (!landmarks.firstRecord) return Unreadable();
    const auto head = SplitHead(bytes, landmarks.firstRecord->found, landmarks.firstTextStart, landmarks.firstTextEnd, RecordChecks::Whole);
    Expected<SealReading> first =
        head ? SplitRest(*head, landmarks.firstRecord->charactersBefore) : Expected<SealReading>(Failure{head.error()});
    if (first) return first;
    if (const auto other = FirstWholeCopy(bytes)) return ReadRecordAt(bytes, other->found, other->search);
    return first;
}

void ForEachRecord(std::string_view bytes, const std::function<void(const FoundRecord&, const Expected<SealReading>&)>& each) {
    ForwardMarkerSearch textStart(bytes, kTextStartMarkerBytes);
    ForwardMarkerSearch textEnd(bytes, kTextEndMarkerBytes);
    // Every marker starts a character, so counting goes on from the one
    // before instead of from the first byte.
    std::size_t counted = 0;
    std::size_t charactersBefore = 0;
    for (auto found = FindNextRecord(bytes, 0); found; found = FindNextRecord(bytes, found->byteOffset + 1)) {
        charactersBefore += CountCharacters(bytes.substr(counted), found->byteOffset - counted);
        counted = found->byteOffset;
        const auto head = SplitHead(bytes, *found, textStart.from(found->byteOffset), textEnd.from(found->byteOffset), RecordChecks::Whole);
        each(*found, head ? SplitRest(*head, charactersBefore) : Expected<SealReading>(Failure{head.error()}));
    }
}

}  // namespace mokuza::record
