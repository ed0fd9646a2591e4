#pragma once
// Taking a copied seal off the clipboard: the reading commands send Ctrl+C
// to the document, then look through the clipboard's picture targets for
// the one whose bytes still carry the hidden record, save it as the scratch
// file dummy.pic and read that back.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/program_state.h"
#include "platform/platform.h"
#include "platform/program_windows.h"
#include "readback/read_seal_file.h"

namespace mokuza::readback {

// What every reading command works with.
struct ReadingServices {
    platform::Platform& platform;
    platform::ProgramWindows& windows;
    ProgramState& state;
    ReaderState& reader;
};

// The view command reads seals only out of spreadsheet windows.
inline constexpr std::u16string_view kSpreadsheetTitleMarks[] = {u"- Excel", u"- LibreOffice Calc"};
// The message names the hosts that work where the program runs: on Linux the
// spreadsheet is LibreOffice Calc as often as Excel; Windows keeps the text
// its users know.
#ifdef _WIN32
inline constexpr std::u16string_view kNotSpreadsheetMessage = u"Excel以外でこの機能は使用出来ません。";
#else
inline constexpr std::u16string_view kNotSpreadsheetMessage = u"Excel・LibreOffice Calc以外でこの機能は使用出来ません。";
#endif
bool IsSpreadsheetTitle(std::u16string_view title);

// The clipboard's picture that best carries a seal: of the targets of
// handover::CaptureTargets, the first whose record passes the readers' checks;
// when none does, the first that holds a record marker at all (so the
// reader can say what is wrong with it); when none does, the first picture.
// nullopt when the clipboard offers no picture target.
std::optional<std::string> ClipboardSealPicture(platform::Platform& platform);

// A picture taken off the clipboard, between saving and reading.
struct SavedCapture {
    std::optional<std::string> picture;  // nullopt: the clipboard had none
    bool inScratchFile = false;          // written to reader.picturePath
};

// Sets reader.picturePath to the work folder's dummy.pic and writes the
// clipboard's seal picture there.
SavedCapture SaveClipboardSeal(platform::Platform& platform, const ProgramState& state, ReaderState& reader);

// Reads the saved picture into the reader's fields and deletes the scratch
// file. A picture that could not be written is read from memory instead,
// so a folder without write access costs nothing; no picture at all reads
// as a capture without record.
void ReadCapture(const SavedCapture& saved, ReaderState& reader);

// The scratch file, removed whatever state it is in (a command that ends
// early never leaves it behind).
void RemoveScratchCapture(const ReaderState& reader);

// A pause of the reading commands while the viewer waits; false when the
// user pressed Back meanwhile (the viewer is gone), so the command must end.
bool PauseWhileViewerOpen(const ReadingServices& s, int centis);

// How a reading command ends after Back: no scratch file left, the viewer
// hidden, the main window shown.
void LeaveViewer(const ReadingServices& s);

}  // namespace mokuza::readback
