#pragma once
// The one reader of hidden records: it splits the record at a marker the
// finder found into a SealReading, with the same rules and messages for the
// viewer, compare, certificate, mokuza read, mokuza scan and the fuzz
// target. A capture is read as its bytes: positions and lengths count the
// characters a reader decoding the whole file as Shift_JIS would see, but
// only the record's own bytes are ever decoded.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "record/record_finder.h"
#include "record/record_layout.h"

namespace mokuza::record {

// What a reader gets out of one record.
struct SealReading {
    RecordKind kind = RecordKind::FreeText;
    std::size_t position = 0;  // 1-based character position of the record marker
    int storedLength = 0;      // the length field's value
    std::u16string password;   // unscrambled, blanks trimmed; kNoPassword means none
    std::u16string organization;
    std::u16string sealDate;
    std::u16string personName;
    std::u16string stampDate;  // yy.mm.dd
    std::u16string stampTime;  // hh:mm:ss
    std::u16string versionLabel;
    std::u16string stampedUserCode;
    std::u16string embeddedText;  // unscrambled
};

// Where the text markers of a record are looked for.
enum class TextMarkerSearch {
    FromFileStart,  // the viewer's rule: the first of each in the file
    FromRecord,     // from the record's own marker on (files holding many records)
};

// How much of a record must be sound.
enum class RecordChecks {
    // The viewer's rule: a whole head, the length field equal to the
    // characters between the text markers, the field markers in order in
    // their window.
    Whole,
    // The compare command's rule: only the password and the embedded text
    // matter, so neither the length nor the fields are checked; the text
    // markers must stand in order.
    PasswordAndText,
};

// What the password prompt needs, read before the password is asked for.
struct RecordHead {
    FoundRecord found;
    int storedLength = 0;
    std::u16string password;
    std::u16string headAndFields;  // decoded from the marker on, enough for the field window
    std::u16string scrambledText;  // the characters between the text markers
};

// The head of the record at found. Fails with kLengthMismatchMessage when a
// text marker is missing or the characters between them are not the stored
// length, and with kUnreadableSealMessage when the bytes end inside the
// head or it holds a control character. With RecordChecks::PasswordAndText every failure is
// kUnreadableSealMessage and only missing or misordered text markers fail.
Expected<RecordHead> ReadRecordHead(std::string_view bytes, FoundRecord found, TextMarkerSearch search,
                                    RecordChecks checks = RecordChecks::Whole);

// The fields and the embedded text; only after the password was accepted.
// Fails with kUnreadableSealMessage when a field marker is missing, the
// markers stand out of order, the user code is cut off or a field holds a
// control character.
Expected<SealReading> ReadRecordRest(std::string_view bytes, const RecordHead& head);

// Head and rest of the record at found.
Expected<SealReading> ReadRecordAt(std::string_view bytes, FoundRecord found, TextMarkerSearch search);

// The embedded text of a head, unscrambled.
std::u16string EmbeddedText(const RecordHead& head);

// The record a capture is read by, and where its text markers are looked for.
struct ChosenRecord {
    FoundRecord found;
    TextMarkerSearch search = TextMarkerSearch::FromFileStart;
};

// The record the readers read: the first "tox121xot", or when there is none
// the first "xot121tox", its text markers the first in the file. When that
// record is not whole, the first whole copy of a record after it (free-text
// ones first, each with its own text markers): a capture may hold a copy
// cut apart by the framing of the picture around it before a whole one.
// When none is whole, the first record, so its failure is what is reported.
// A record is whole when it passes every check of RecordChecks::Whole and
// its head and fields hold no control character, which the writer never
// puts there but a cut copy shows where a header landed. nullopt when the
// bytes hold no record marker.
std::optional<ChosenRecord> ChooseRecord(std::string_view bytes);

// ChooseRecord, then head and rest: kUnreadableSealMessage without marker.
Expected<SealReading> ReadFirstRecord(std::string_view bytes);

// Every record of bytes in byte order, each read as ReadRecordAt reads it
// with TextMarkerSearch::FromRecord, in one pass however many records the
// bytes hold.
void ForEachRecord(std::string_view bytes, const std::function<void(const FoundRecord&, const Expected<SealReading>&)>& each);

// The parts of the splitting, for the tests.
// The number the 5-character length field begins with: blanks skipped,
// digits read up to anything else; 0 when there is no digit.
int ReadLengthField(std::u16string_view field);
// The password field unscrambled, blanks trimmed at both ends.
std::u16string ReadPasswordField(std::u16string_view field);
// Splits the 200-character field window into organization .. user code.
Status ReadFieldWindow(std::u16string_view window, SealReading& reading);

}  // namespace mokuza::record
