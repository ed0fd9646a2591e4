#pragma once
// Finding hidden records in the raw bytes of a picture (or any file) without
// decoding all of it. The readers decode a capture as Shift_JIS from its
// first byte, so an ASCII marker counts only where a character starts
// (StartsCharacter); everything here gives exactly what decoding the whole
// file and searching the text would give, at the cost of a byte search.

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "record/hidden_record.h"

namespace mokuza {

struct FoundRecord {
    std::size_t byteOffset = 0;  // of the record marker's first byte
    RecordKind kind = RecordKind::FreeText;
};

// First occurrence of an ASCII marker at or after from that a reader
// decoding from the first byte would see.
std::optional<std::size_t> FindMarkerBytes(std::string_view bytes, std::string_view marker, std::size_t from = 0);

// Every record marker of either kind, in byte order (for files holding
// many seals).
std::vector<FoundRecord> FindRecords(std::string_view bytes);

// The record the view command reads: the first "tox121xot", or when there
// is none the first "xot121tox".
std::optional<FoundRecord> FindFirstRecord(std::string_view bytes);

// Characters a reader decodes from bytes [0, end); end must start a character.
std::size_t CountCharacters(std::string_view bytes, std::size_t end);

// Where the text markers of a record are looked for.
enum class TextMarkerSearch {
    FromFileStart,  // the view command's rule: the first of each in the file
    FromRecord,     // for files with many records: from the record's own marker
};

// Every record of bytes in byte order, each split as ParseRecordAt splits it
// with TextMarkerSearch::FromRecord: the same results as FindRecords and
// ParseRecordAt for each, in one pass however many records the bytes hold.
void ForEachRecord(std::string_view bytes, const std::function<void(const FoundRecord&, const Expected<SealReading>&)>& each);

// Splits the record at found: head, fields and embedded text, with the
// failures of ReadRecordHead and ReadRecordRest. position is the 1-based
// character position a reader of the whole file would report.
Expected<SealReading> ParseRecordAt(std::string_view bytes, FoundRecord found, TextMarkerSearch search);

// FindFirstRecord and ParseRecordAt with the view command's rules: the same
// result as ReadSealBytes followed by ParseRecordHead and ParseRecordRest.
Expected<SealReading> ParseFirstRecord(std::string_view bytes);

}  // namespace mokuza
