#pragma once
// A careful walk over the records of a placeable metafile: every size is
// checked against the bytes left, so a damaged file gives a failure, never a
// read outside it. Used to find the texts of the templates.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "seal/wmf_format.h"

namespace mokuza::wmf {

struct RecordView {
    std::size_t offset = 0;  // of the record's first byte in the file
    std::size_t bytes = 0;   // whole record, header included
    std::uint16_t function = 0;
};

// All records from the first to the end record, in file order. Fails when the
// placeable key or checksum is wrong, a record's size is too small or runs past
// the end of the file, or no end record comes.
Expected<std::vector<RecordView>> ReadRecords(std::string_view file);

// Where the string of a META_EXTTEXTOUT record lies in the file.
struct TextSpan {
    std::size_t offset = 0;
    std::size_t bytes = 0;
};
std::optional<TextSpan> ExtTextOutString(std::string_view file, const RecordView& record);

std::uint16_t ReadU16(std::string_view file, std::size_t offset);
std::uint32_t ReadU32(std::string_view file, std::size_t offset);

}  // namespace mokuza::wmf
