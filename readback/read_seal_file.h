#pragma once
// The readers' state and the view command's file reader: a captured seal
// picture kept as its bytes, with the record the one reader will read in it.
//
// The reader fields live here rather than in ProgramState: only the reading
// commands and their windows use them. The stamp command keeps its own path
// for the seal file it writes.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "record/record_reader.h"

namespace mokuza {

struct ReaderState {
    // The scratch file of a capture (work folder + "dummy.pic").
    std::filesystem::path picturePath;
    // The whole captured file as it was taken off the clipboard.
    std::string capturedBytes;
    // The record the reader reads in it; nullopt when it has no marker.
    std::optional<record::ChosenRecord> chosenRecord;
    bool markerFound = false;
    // Full-text also when no marker was found, as the viewer has always had it.
    record::RecordKind recordKind = record::RecordKind::FullText;
    // The embedded text of the seal the viewer showed last, for the certificate.
    std::u16string lastEmbeddedText;
};

// File name of the capture's scratch file in the work folder.
inline constexpr const char* kCaptureFileName = "dummy.pic";

// Whether ReadSealFile removes the file after reading it: only the capture's
// own scratch file is removed, never a file the user pointed at.
enum class AfterReading { KeepFile, DeleteScratchFile };

// Keeps bytes as the capture and chooses its record: sets chosenRecord,
// markerFound and recordKind.
void ReadSealBytes(std::string_view bytes, ReaderState& state);

// Reads the file at path as ReadSealBytes does, then deletes it when asked.
// A file that cannot be read leaves markerFound false and fails with
// kUnreadableSealMessage (a scratch file is then removed all the same).
Status ReadSealFile(const std::filesystem::path& path, ReaderState& state, AfterReading after);

// The two halves of reading the chosen record: the head before the password
// prompt, the rest after the password was accepted. The head fails with
// kUnreadableSealMessage when the capture has no record marker.
Expected<record::RecordHead> ReadCapturedHead(const ReaderState& state,
                                              record::RecordChecks checks = record::RecordChecks::Whole);
Expected<record::SealReading> ReadCapturedRest(const ReaderState& state, const record::RecordHead& head);

}  // namespace mokuza
