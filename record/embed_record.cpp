#include "record/embed_record.h"

#include <fstream>
#include <string>

#include "core/sjis.h"
#include "record/record_finder.h"

namespace mokuza::record {
namespace {

constexpr std::u16string_view kCannotOpen = u"印影ファイルを開けません。もう一度やり直して下さい。";
constexpr std::u16string_view kTooShort = u"印影ファイルが短すぎるため、印影情報を書き込めません。";
constexpr std::u16string_view kBadPlace = u"印影ファイルの形式が正しくないため、印影情報を書き込めません。";
constexpr std::u16string_view kCannotWrite = u"印影情報を書き込めません。もう一度やり直して下さい。";
constexpr std::u16string_view kNotReadBack = u"印影情報の書き込みを確認出来ませんでした。もう一度やり直して下さい。";

// Characters of the probe that are overwritten so that it starts different
// from the record: the length field's first three, always blanks or digits.
constexpr std::size_t kProbeAt = 9;
constexpr std::u16string_view kProbeMark = u"ABC";

std::optional<std::string> ReadAt(const std::filesystem::path& path, std::size_t offset, std::size_t count) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(count, '\0');
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    if (static_cast<std::size_t>(in.gcount()) != count) return std::nullopt;
    return bytes;
}

}  // namespace

Status EmbedRecord(const std::filesystem::path& path, std::u16string_view record, const ReadBackWait& wait) {
    const auto bytes = sjis::Encode(record);
    if (!bytes) return Failure{bytes.error()};

    std::error_code error;
    const auto fileSize = std::filesystem::file_size(path, error);
    if (error) return Failure{std::u16string(kCannotOpen)};
    if (fileSize < kRecordPosition + bytes->size()) return Failure{std::u16string(kTooShort)};
    // The readers decode the whole file from its first byte: a lead byte
    // left unpaired just before the record would swallow its first letter.
    auto before = ReadAt(path, 0, kRecordPosition);
    if (!before) return Failure{std::u16string(kCannotOpen)};
    if (!bytes->empty() && !StartsCharacter(*before + bytes->front(), kRecordPosition)) return Failure{std::u16string(kBadPlace)};

    {
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        if (!file) return Failure{std::u16string(kCannotOpen)};
        file.seekp(static_cast<std::streamoff>(kRecordPosition));
        file.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
        file.flush();
        if (!file) return Failure{std::u16string(kCannotWrite)};
    }

    std::u16string probe(record);
    if (probe.size() >= kProbeAt + kProbeMark.size()) probe.replace(kProbeAt, kProbeMark.size(), kProbeMark);
    for (std::chrono::milliseconds waited{0}; waited < kReadBackLimit; waited += kReadBackPause) {
        // One pause per round, before the read, so that even the first read
        // sees the file after the system had time to settle it.
        wait(kReadBackPause);
        if (const auto back = ReadAt(path, kRecordPosition, bytes->size())) probe = sjis::Decode(*back);
        if (probe == record) return success();
    }
    return Failure{std::u16string(kNotReadBack)};
}

}  // namespace mokuza::record
