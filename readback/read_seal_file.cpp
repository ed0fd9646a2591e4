/*
 * Fills ReaderState from captured bytes: ReadSealBytes keeps the bytes and chooses the record, and
 * ReadSealFile does the same from a file, optionally removing it afterwards. ReadCapturedHead and
 * ReadCapturedRest then read the chosen record in two steps, and the rest needs a head obtained
 * from the same state.
 */
#include "readback/read_seal_file.h"

#include "core/read_file.h"

namespace mokuza {

void ReadSealBytes(std::string_view bytes, ReaderState& state) {
    state.capturedBytes.assign(bytes);
    state.chosenRecord = record::ChooseRecord(state.capturedBytes);
    state.markerFound = state.chosenRecord.has_value();
    // Without a marker the kind falls back to FullText.
    state.recordKind = state.chosenRecord ? state.chosenRecord->found.kind : record::RecordKind::FullText;
}

Status ReadSealFile(const std::filesystem::path& path, ReaderState& state, AfterReading after) {
    const Expected<std::string> bytes = ReadWholeFile(path, kSealOrTextFileLimit);
    // The removal runs before the result is checked, so a scratch file is deleted even when
    // reading it failed.
    if (after == AfterReading::DeleteScratchFile) {
        std::error_code ignored;  // a scratch file that is already gone is fine
        std::filesystem::remove(path, ignored);
    }
    // A failed read leaves the same fields as bytes without any marker would; lastEmbeddedText is
    // left untouched.
    if (!bytes) {
        state.capturedBytes.clear();
        state.chosenRecord.reset();
        state.markerFound = false;
        state.recordKind = record::RecordKind::FullText;
        return Failure{std::u16string(record::kUnreadableSealMessage)};
    }
    ReadSealBytes(*bytes, state);
    return success();
}

Expected<record::RecordHead> ReadCapturedHead(const ReaderState& state, record::RecordChecks checks) {
    if (!state.chosenRecord) return Failure{std::u16string(record::kUnreadableSealMessage)};
    // The offsets found when the record was chosen are reused here, so the bytes are not searched
    // again.
    return record::ReadRecordHead(state.capturedBytes, state.chosenRecord->found, state.chosenRecord->search, checks);
}

Expected<record::SealReading> ReadCapturedRest(const ReaderState& state, const record::RecordHead& head) {
    return record::ReadRecordRest(state.capturedBytes, head);
}

}  // namespace mokuza
