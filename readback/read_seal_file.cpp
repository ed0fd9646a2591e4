#include "readback/read_seal_file.h"

#include "core/read_file.h"
#include "core/sjis.h"

namespace mokuza {

void ReadSealBytes(std::string_view bytes, ReaderState& state) {
    state.capturedText = sjis::Decode(bytes);
    const auto hit = FindRecordMarker(state.capturedText);
    state.markerFound = hit.has_value();
    state.recordKind = hit ? hit->kind : RecordKind::FullText;
}

Status ReadSealFile(const std::filesystem::path& path, ReaderState& state, AfterReading after) {
    const Expected<std::string> bytes = ReadWholeFile(path, kSealOrTextFileLimit);
    if (after == AfterReading::DeleteScratchFile) {
        std::error_code ignored;  // a scratch file that is already gone is fine
        std::filesystem::remove(path, ignored);
    }
    if (!bytes) {
        state.capturedText.clear();
        state.markerFound = false;
        state.recordKind = RecordKind::FullText;
        return Failure{std::u16string(kUnreadableSealMessage)};
    }
    ReadSealBytes(*bytes, state);
    return success();
}

Expected<RecordHead> ParseRecordHead(const ReaderState& state) {
    const auto hit = FindRecordMarker(state.capturedText);
    if (!hit) return Failure{std::u16string(kUnreadableSealMessage)};
    return ReadRecordHead(state.capturedText, *hit);
}

Expected<SealReading> ParseRecordRest(const ReaderState& state, const RecordHead& head) {
    return ReadRecordRest(state.capturedText, head);
}

}  // namespace mokuza
