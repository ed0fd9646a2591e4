/*
 * Checks a placeable metafile's key and header checksum, then walks its records from the fixed
 * first offset up to the end record and gives each record's offset, size and function number.
 * ExtTextOutString then finds the string bytes inside one such record. ReadU16 and ReadU32 read
 * little-endian values with no bounds check, so the walk and the string lookup first prove the
 * bytes lie inside the file.
 */
#include "seal/metafile_records.h"

namespace mokuza::wmf {

std::uint16_t ReadU16(std::string_view file, std::size_t offset) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(file[offset]) |
                                      static_cast<unsigned char>(file[offset + 1]) << 8);
}

std::uint32_t ReadU32(std::string_view file, std::size_t offset) {
    return ReadU16(file, offset) | static_cast<std::uint32_t>(ReadU16(file, offset + 2)) << 16;
}

Expected<std::vector<RecordView>> ReadRecords(std::string_view file) {
    if (file.size() < kFirstRecordOffset || ReadU32(file, 0) != kPlaceableKey)
        return Failure{u"印影の型がメタファイルではありません。"};
    std::uint16_t checksum = 0;
    for (std::size_t i = 0; i < kPlaceableChecksumWords; ++i) checksum ^= ReadU16(file, i * 2);
    if (checksum != ReadU16(file, kPlaceableChecksumOffset))
        return Failure{u"印影の型の見出しが壊れています。"};

    std::vector<RecordView> records;
    std::size_t offset = kFirstRecordOffset;
    while (offset + kRecordHeaderBytes <= file.size()) {
        // Sizes are counted in 16-bit words, and widening to 64 bits before doubling keeps a huge
        // word count from wrapping. A record of 5 words at offset 40 is 10 bytes, so the next
        // record starts at 50.
        const std::uint64_t bytes = static_cast<std::uint64_t>(ReadU32(file, offset)) * 2;
        if (bytes < kRecordHeaderBytes || bytes > file.size() - offset)
            return Failure{u"印影の型の記録が壊れています。"};
        const RecordView record{offset, static_cast<std::size_t>(bytes), ReadU16(file, offset + 4)};
        records.push_back(record);
        // The end record is kept in the list, and no byte after it is read.
        if (record.function == static_cast<std::uint16_t>(Record::kEof)) return records;
        offset += record.bytes;
    }
    return Failure{u"印影の型に終わりの記録がありません。"};
}

std::optional<TextSpan> ExtTextOutString(std::string_view file, const RecordView& record) {
    if (record.function != static_cast<std::uint16_t>(Record::kExtTextOut)) return std::nullopt;
    const std::size_t fixed = record.offset + kRecordHeaderBytes;
    if (record.bytes < kRecordHeaderBytes + kExtTextOutFixedBytes) return std::nullopt;
    const std::size_t count = ReadU16(file, fixed + 4);
    const std::uint16_t options = ReadU16(file, fixed + 6);
    std::size_t start = fixed + kExtTextOutFixedBytes;
    // Either option brings a rectangle with it.
    if (options & (kEtoClipped | kEtoOpaque)) start += kRectBytes;
    // The string must end inside its own record, else no span is given.
    if (start + count > record.offset + record.bytes) return std::nullopt;
    return TextSpan{start, count};
}

}  // namespace mokuza::wmf
