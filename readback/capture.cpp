/*
 * Picks the clipboard picture most likely to hold a seal, writes it to the scratch file and feeds
 * it to the reader, with the in-memory bytes as a fallback. SaveClipboardSeal must run before
 * ReadCapture, because it sets reader.picturePath, which ReadCapture and RemoveScratchCapture both
 * use. The last two helpers let a reading command stop once the viewer window Form11 has been
 * hidden.
 */
#include "readback/capture.h"

#include <fstream>
#include <vector>

#include "record/record_reader.h"
#include "handover/seal_clipboard.h"
#include "handover/waits.h"

namespace mokuza::readback {

bool IsSpreadsheetTitle(std::u16string_view title) {
    // A plain substring search, so a title such as "Book1 - Excel" qualifies wherever the mark
    // appears.
    for (std::u16string_view mark : kSpreadsheetTitleMarks) {
        if (title.find(mark) != std::u16string_view::npos) return true;
    }
    return false;
}

std::optional<std::string> ClipboardSealPicture(platform::Platform& platform) {
    std::optional<std::string> withMarker;
    std::optional<std::string> anyPicture;
    for (const std::string& target : handover::CaptureTargets(platform.clipboardFormats())) {
        std::optional<std::string> bytes = platform.clipboardData(target);
        if (!bytes || bytes->empty()) continue;
        // The first fully readable record wins at once, and later targets are never fetched.
        if (record::ReadFirstRecord(*bytes)) return bytes;
        if (!withMarker && record::FindFirstRecord(*bytes)) {
            withMarker = std::move(bytes);
        } else if (!anyPicture) {
            anyPicture = std::move(bytes);
        }
    }
    // For example, targets holding a bare picture and then a damaged record give the damaged one,
    // so the reader can report what is wrong with it.
    return withMarker ? withMarker : anyPicture;
}

SavedCapture SaveClipboardSeal(platform::Platform& platform, const ProgramState& state, ReaderState& reader) {
    reader.picturePath = ScratchFolder(state) / kCaptureFileName;
    SavedCapture saved{.picture = ClipboardSealPicture(platform)};
    if (saved.picture) {
        std::ofstream out(reader.picturePath, std::ios::binary | std::ios::trunc);
        out.write(saved.picture->data(), static_cast<std::streamsize>(saved.picture->size()));
        out.close();
        // After close, the stream's state covers failures to open, to write and to flush.
        saved.inScratchFile = static_cast<bool>(out);
        // A half-written file is removed so that it is never read back.
        if (!saved.inScratchFile) RemoveScratchCapture(reader);
    }
    return saved;
}

void ReadCapture(const SavedCapture& saved, ReaderState& reader) {
    // If the file cannot be read back, the copy in memory is read instead; ReadSealFile has
    // removed the scratch file either way.
    if (saved.inScratchFile && ReadSealFile(reader.picturePath, reader, AfterReading::DeleteScratchFile)) return;
    ReadSealBytes(saved.picture.value_or(std::string()), reader);
}

void RemoveScratchCapture(const ReaderState& reader) {
    if (reader.picturePath.empty()) return;
    std::error_code ignored;  // already gone is what we want
    std::filesystem::remove(reader.picturePath, ignored);
}

bool PauseWhileViewerOpen(const ReadingServices& s, int centis) {
    handover::WaitCentis(s.platform, centis);
    // The wait comes first, so a Back pressed during it is seen as soon as the wait ends.
    return s.windows.isVisible(platform::Window::Form11);
}

void LeaveViewer(const ReadingServices& s) {
    RemoveScratchCapture(s.reader);
    s.windows.hide(platform::Window::Form11);
    s.windows.show(platform::Window::Stamper);
}

}  // namespace mokuza::readback
