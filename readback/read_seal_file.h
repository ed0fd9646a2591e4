#pragma once
// The readers' state and the view command's file reader: a captured seal
// picture decoded whole, as the record's rules count positions in the
// characters of the whole file.
//
// The reader fields live here rather than in ProgramState: only the reading
// commands and their windows use them. The stamp command keeps its own path
// for the seal file it writes.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "record/hidden_record.h"

namespace mokuza {

struct ReaderState {
    // The scratch file of a capture (work folder + "dummy.pic").
    std::filesystem::path picturePath;
    // The whole captured file, decoded from Shift_JIS from its first byte.
    std::u16string capturedText;
    bool markerFound = false;
    // Full-text also when no marker was found, as the viewer has always had it.
    RecordKind recordKind = RecordKind::FullText;
    // The embedded text of the seal the viewer showed last, for the certificate.
    std::u16string lastEmbeddedText;
};

// File name of the capture's scratch file in the work folder.
inline constexpr const char* kCaptureFileName = "dummy.pic";

// Whether ReadSealFile removes the file after reading it: only the capture's
// own scratch file is removed, never a file the user pointed at.
enum class AfterReading { KeepFile, DeleteScratchFile };

// Decodes bytes into capturedText and sets markerFound and recordKind.
void ReadSealBytes(std::string_view bytes, ReaderState& state);

// Reads the file at path as ReadSealBytes does, then deletes it when asked.
// A file that cannot be read leaves markerFound false and fails with
// kUnreadableSealMessage (a scratch file is then removed all the same).
Status ReadSealFile(const std::filesystem::path& path, ReaderState& state, AfterReading after);

// The two halves of splitting the record in capturedText: the head before
// the password prompt, the rest after the password was accepted.
Expected<RecordHead> ParseRecordHead(const ReaderState& state);
Expected<SealReading> ParseRecordRest(const ReaderState& state, const RecordHead& head);

}  // namespace mokuza
