#pragma once
// Records and files for the reader tests, and the oracle the reader answers
// to: the record rules applied to the whole file decoded as Shift_JIS from
// its first byte, written plainly and apart from the reader's code.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "core/sjis.h"
#include "record/hidden_record.h"
#include "record/record_reader.h"
#include "record/scramble.h"

namespace mokuza::test {

inline record::HiddenRecordInput SampleInput() {
    record::HiddenRecordInput in;
    in.organization = u"総務部";
    in.sealDate = u"06.08.25";
    in.personName = u"山田";
    in.serviceDate = u"2006/08/25";
    in.serviceTime = u"9:05:03";
    in.versionLabel = u"3.0 ";
    in.stampedUserCode = u"ABCDEF";
    in.text = u"本文\r\n二行目";
    return in;
}

inline std::string RecordBytes(const record::HiddenRecordInput& in) { return *sjis::Encode(record::BuildHiddenRecord(in)); }

// Every record marker a reader of the decoded whole file sees, as byte offsets.
inline std::vector<std::size_t> MarkerOffsetsByDecoding(std::string_view bytes) {
    std::vector<std::uint32_t> offsets;
    const std::u16string text = sjis::Decode(bytes, &offsets);
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text.compare(i, 9, record::kFreeTextMarker) == 0 || text.compare(i, 9, record::kFullTextMarker) == 0) found.push_back(offsets[i]);
    return found;
}

// The viewer's rules on the decoded whole file, for the record at the
// character index at with the text markers looked for from textFrom: a
// 24-character head; the first text start and end markers from textFrom
// with the stored length between them; the seven field markers in order in
// the 200 characters from the marker's 22nd; no control character in the
// head or the fields; the password and the text unscrambled.
inline Expected<record::SealReading> ReadByDecodingAt(const std::u16string& text, std::size_t at, record::RecordKind kind,
                                                      std::size_t textFrom) {
    using namespace record;
    const Failure unreadable{std::u16string(kUnreadableSealMessage)};
    const Failure mismatch{std::u16string(kLengthMismatchMessage)};
    auto foreign = [](std::u16string_view t) {
        for (const char16_t c : t)
            if (c < u' ' || c == 0x7F) return true;
        return false;
    };
    SealReading r;
    r.kind = kind;
    if (text.size() - at < 24) return unreadable;
    r.position = at + 1;
    for (const char16_t c : text.substr(at + 9, 5)) {
        if (c == u' ') continue;
        if (c < u'0' || c > u'9') break;
        r.storedLength = r.storedLength * 10 + (c - u'0');
    }
    std::u16string password = ScrambleRecord(text.substr(at + 14, 10));
    const auto first = password.find_first_not_of(u' ');
    password = first == std::u16string::npos ? u"" : password.substr(first, password.find_last_not_of(u' ') - first + 1);
    r.password = password;
    const std::size_t start = text.find(kTextStartMarker, textFrom);
    const std::size_t end = text.find(kTextEndMarker, textFrom);
    if (start == std::u16string::npos || end == std::u16string::npos || end < start + 12 ||
        end - start - 12 != static_cast<std::size_t>(r.storedLength))
        return mismatch;
    if (foreign(text.substr(at, 24))) return unreadable;
    const std::u16string window = text.substr(at + 21, 200);
    const std::u16string_view markers[] = {u"*A", u"*B", u"*C", u"*F", u"*G", u"*H", u"*E"};
    std::size_t place[7];
    for (int i = 0; i < 7; ++i) {
        place[i] = window.find(markers[i]);
        if (place[i] == std::u16string::npos || (i > 0 && place[i] < place[i - 1] + 2)) return unreadable;
    }
    if (place[6] + 2 + 6 > window.size()) return unreadable;
    std::u16string* fields[] = {&r.organization, &r.sealDate, &r.personName, &r.stampDate, &r.stampTime, &r.versionLabel};
    for (int i = 0; i < 6; ++i) *fields[i] = window.substr(place[i] + 2, place[i + 1] - place[i] - 2);
    r.stampedUserCode = window.substr(place[6] + 2, 6);
    for (const std::u16string* field : fields)
        if (foreign(*field)) return unreadable;
    if (foreign(r.stampedUserCode)) return unreadable;
    r.embeddedText = ScrambleRecord(text.substr(start + 12, r.storedLength));
    return r;
}

// The reader's choice on the decoded whole file: the first "tox121xot"
// (else the first "xot121tox") with the first text markers of the file;
// when that is not whole, the first whole record of every "tox121xot" and
// then every "xot121tox", each with the text markers after it; when none
// is whole, the first one's failure.
inline Expected<record::SealReading> ReadByDecoding(std::string_view bytes) {
    using namespace record;
    const std::u16string text = sjis::Decode(bytes);
    std::size_t at = text.find(kFreeTextMarker);
    RecordKind kind = RecordKind::FreeText;
    if (at == std::u16string::npos) {
        at = text.find(kFullTextMarker);
        kind = RecordKind::FullText;
    }
    if (at == std::u16string::npos) return Failure{std::u16string(kUnreadableSealMessage)};
    const auto first = ReadByDecodingAt(text, at, kind, 0);
    if (first) return first;
    for (const auto& [marker, markerKind] : {std::pair{kFreeTextMarker, RecordKind::FreeText}, std::pair{kFullTextMarker, RecordKind::FullText}})
        for (auto i = text.find(marker); i != std::u16string::npos; i = text.find(marker, i + 1))
            if (auto copy = ReadByDecodingAt(text, i, markerKind, i)) return copy;
    return first;
}

// How a host that keeps pictures as EMF gives a picture back: cut into
// metafile comment records of 8 KB, each piece behind its header.
inline constexpr std::size_t kCommentPiece = 8192;

// A 44-byte header of a metafile comment record: size, function, escape,
// byte count, the comment's identifier and its sizes.
inline const std::string kCommentHeader("\x1A\x10\x00\x00\x26\x06\x0F\x00\x22\x20"
                                        "PMCC"
                                        "\x01\x00\x00\x00\x00\x00\x01\x00\x00\x20\x00\x00\x00\x00\x00\x00"
                                        "\x00\x10\x00\x00\x00\x00\x00\x00\x00\x20\x00\x00\x00\x00",
                                        44);

// picture cut into comment records: firstPiece bytes, then every 8 KB, each
// piece behind a header.
inline std::string CutIntoCommentRecords(std::string_view picture, std::size_t firstPiece) {
    std::string out;
    for (std::size_t at = 0, piece = firstPiece; at < picture.size(); at += piece, piece = kCommentPiece) {
        out += kCommentHeader;
        out += picture.substr(at, piece);
    }
    return out;
}

}  // namespace mokuza::test
