#pragma once
// Finding hidden records in the raw bytes of a picture (or any file) without
// decoding all of it. The readers decode a capture as Shift_JIS from its
// first byte, so an ASCII marker counts only where a character starts
// (StartsCharacter); everything here gives exactly what decoding the whole
// file and searching the text would give, at the cost of a byte search.
// The passes use the vector instructions core/cpu_features.h allows.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "record/record_layout.h"

namespace mokuza::record {

struct FoundRecord {
    std::size_t byteOffset = 0;  // of the record marker's first byte
    RecordKind kind = RecordKind::FreeText;
};

// True when a reader that decodes bytes as Shift_JIS from the first byte
// starts a character at offset. A byte after any byte that is not a lead
// byte starts a character, so only the run of lead bytes right before
// offset matters: an odd run pairs its last byte with the one at offset.
bool StartsCharacter(std::string_view bytes, std::size_t offset);

// First occurrence of an ASCII marker at or after from that a reader
// decoding from the first byte would see.
std::optional<std::size_t> FindMarkerBytes(std::string_view bytes, std::string_view marker, std::size_t from = 0);

// The first record marker of either kind at or after from that a reader
// decoding from the first byte would see.
std::optional<FoundRecord> FindNextRecord(std::string_view bytes, std::size_t from);

// Every record marker of either kind, in byte order (for files holding
// many seals).
std::vector<FoundRecord> FindRecords(std::string_view bytes);

// The first "tox121xot", or when there is none the first "xot121tox".
std::optional<FoundRecord> FindFirstRecord(std::string_view bytes);

// What the reader needs to know of a whole capture, found in one pass over
// it: the record the readers read (the first "tox121xot", or when there is
// none the first "xot121tox") with the characters before it, and the first
// text markers of the file.
struct CaptureLandmarks {
    struct Record {
        FoundRecord found;
        std::size_t charactersBefore = 0;
    };
    std::optional<Record> firstRecord;
    std::optional<std::size_t> firstTextStart;
    std::optional<std::size_t> firstTextEnd;
};
CaptureLandmarks FindLandmarks(std::string_view bytes);

// Characters a reader decodes from bytes [0, end); end must start a character.
std::size_t CountCharacters(std::string_view bytes, std::size_t end);

}  // namespace mokuza::record
