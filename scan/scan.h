#pragma once
// Finding every seal in saved documents without opening them in their
// application: plain files of any kind at any offset, zip containers (office
// documents) member by member, and the zlib streams inside pictures that
// keep their bitmap compressed. Records are split with the readers' rules
// (ReadRecordAt, text markers searched from the record itself), so a file
// holding many seals gives every one of them.
//
// Untrusted input throughout: declared sizes are never believed, every
// inflated byte counts against the limits below, and a part that cannot be
// read is reported and skipped while the rest of the file is still read.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "record/record_reader.h"

namespace mokuza {

inline constexpr std::uint64_t kMebibyte = 1024 * 1024;

// How much one file may expand while it is read. One member (or one zlib
// stream) is held in memory at a time, so memberBytes + streamBytes bounds
// the memory a scan needs beyond the mapped file itself.
struct ScanLimits {
    std::uint64_t memberBytes = 128 * kMebibyte;  // inflated bytes of one zip member
    std::uint64_t streamBytes = 64 * kMebibyte;   // inflated bytes of one zlib stream
    std::uint64_t fileBytes = 1024 * kMebibyte;   // everything inflated for one file
    // A member that grows beyond ratioFloorBytes to more than maxRatio times
    // its compressed bytes is a bomb, whatever its final size would be.
    std::uint64_t maxRatio = 500;
    std::uint64_t ratioFloorBytes = 8 * kMebibyte;
    int maxZipDepth = 3;  // a document inside a document inside a document
    // A file's bytes are all in memory (or mapped) while it is scanned;
    // beyond this only its head is scanned (and that is reported).
    std::uint64_t readBytes = 1024 * kMebibyte;
};

// Where in a file something was found. Offsets count bytes of the
// innermost level: the file, the member, or the inflated stream.
struct ScanPlace {
    std::vector<std::string> members;           // zip member names, outermost first
    std::optional<std::uint64_t> streamOffset;  // zlib header in the member (or file)
    std::uint64_t byteOffset = 0;               // record marker (for problems: 0)
};

// One record marker and what it gave. position in reading is counted in
// characters of the innermost level, as a reader of that part alone counts.
struct ScannedRecord {
    ScanPlace place;
    record::RecordKind kind = record::RecordKind::FreeText;
    Expected<record::SealReading> reading;
};

// A part of a file that could not be read.
struct ScanProblem {
    ScanPlace place;
    std::u16string message;
};

// Receives what a scan finds, in file order. Records come as they are found,
// so a scan of a huge file never holds all of them.
struct ScanSink {
    std::function<void(const ScannedRecord&)> record;
    std::function<void(const ScanProblem&)> problem;
};

// The messages for parts that cannot be read.
inline constexpr std::u16string_view kScanFileUnreadable = u"ファイルを読み込めません。";
inline constexpr std::u16string_view kScanNotRegularFile = u"通常のファイルではありません。";
inline constexpr std::u16string_view kScanFolderNotRecursive = u"フォルダです（--recursive を付けると中のファイルを調べます）。";
inline constexpr std::u16string_view kScanDamagedZip = u"ZIPファイルが壊れています。";
inline constexpr std::u16string_view kScanMemberUnreadable = u"ZIPのメンバーを読み込めません。";
inline constexpr std::u16string_view kScanMemberEncrypted = u"暗号化されたメンバーは読めません。";
inline constexpr std::u16string_view kScanMemberTooLarge = u"展開後のサイズが上限を超えたため読むのをやめました（ZIP爆弾の疑い）。";
inline constexpr std::u16string_view kScanRatioTooHigh = u"圧縮率が異常に高いため読むのをやめました（ZIP爆弾の疑い）。";
inline constexpr std::u16string_view kScanFileBudgetSpent = u"このファイルの展開量が上限に達したため、残りは調べていません。";
inline constexpr std::u16string_view kScanStreamTooLarge = u"圧縮ストリームが上限より大きいため、先頭だけを調べました。";
inline constexpr std::u16string_view kScanTooDeep = u"入れ子のZIPが深すぎるため中は調べていません。";
inline constexpr std::u16string_view kScanFileChanged = u"調べている間にファイルが変更されました（読めた部分だけを調べました）。";
inline constexpr std::u16string_view kScanFileTooLarge = u"ファイルが大きすぎるため、先頭だけを調べました。";

// Scans bytes already in memory (a whole file's content) the way ScanFile
// scans a file. Returns false when some part could not be read (a problem
// was reported).
bool ScanBytes(std::string_view bytes, const ScanLimits& limits, const ScanSink& sink);

// How ScanFile gets a file's bytes: small files are read whole with plain
// reads of at most chunkBytes (for a folder of documents that costs less
// than mapping each); files of mapFrom bytes or more are mapped, guarded
// against the file shrinking meanwhile (see guarded_mapping.h). afterChunk,
// when set, runs after each chunk read, and once when a file is mapped, with
// the bytes there are so far; tests change the file there.
struct FileReading {
    std::size_t chunkBytes = 4 * kMebibyte;
    std::uint64_t mapFrom = 16 * kMebibyte;
    std::function<void(std::uint64_t bytesThere)> afterChunk;
};

// Scans one regular file: a zip container member by member, anything else
// as bytes. Returns false when the file or a part of it could not be read.
// A file that changes while it is read is reported (kScanFileChanged) and
// what was read is still scanned.
bool ScanFile(const std::filesystem::path& path, const ScanLimits& limits, const ScanSink& sink, const FileReading& reading = {});

}  // namespace mokuza
