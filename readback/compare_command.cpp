#include "readback/compare_command.h"

#include <optional>
#include <string>

#include "readback/reading_texts.h"
#include "readback/view_command.h"
#include "handover/key_batch.h"
#include "handover/key_sender.h"
#include "record/scramble.h"
#include "handover/waits.h"

namespace mokuza::readback {
namespace {

using platform::Control;
using platform::Window;
using handover::Centis;
using handover::Millis;
using handover::WaitCentis;
using handover::WaitMillis;

// The record's password, read as the view command reads it but without its
// length check: the comparison only needs the password and the text.
std::optional<std::u16string> StoredPassword(std::u16string_view text) {
    const std::optional<MarkerHit> hit = FindRecordMarker(text);
    if (!hit) return std::nullopt;
    const std::size_t at = hit->index + kPasswordFieldAt;
    return ReadPasswordField(at < text.size() ? text.substr(at, kPasswordFieldWidth) : std::u16string_view());
}

// The characters strictly between the first text start marker and the first
// text end marker, unscrambled; nullopt when they do not stand in that order.
std::optional<std::u16string> EmbeddedText(std::u16string_view text) {
    const std::size_t start = text.find(kTextStartMarker);
    const std::size_t end = text.find(kTextEndMarker);
    if (start == std::u16string_view::npos || end == std::u16string_view::npos) return std::nullopt;
    const std::size_t begin = start + kTextStartMarker.size();
    if (end < begin) return std::nullopt;
    return ScrambleRecord(text.substr(begin, end - begin));
}

class Compare {
public:
    explicit Compare(const ReadingServices& s) : s_(s), platform_(s.platform), windows_(s.windows) {}

    CompareOutcome run() {
        windows_.setText(Control::ViewerTextBox, kViewerWaitingText);
        const std::u16string documentText = platform_.clipboardText().value_or(std::u16string());

        windows_.hide(Window::Stamper);
        WaitCentis(platform_, kCompareHideCentis);
        platform_.clearClipboard();
        WaitCentis(platform_, kCompareAfterClearCentis);
        WaitMillis(platform_, kCompareAfterClearMillis);
        handover::SendChord(platform_, handover::CopyKeys, Millis(kCompareCopyHoldMillis), Centis(kCompareAfterCopyCentis));

        PrepareViewerWaiting(windows_);
        windows_.show(Window::Form11);
        if (!pause(kCompareAfterWaitingCentis)) return left();

        const SavedCapture saved = SaveClipboardSeal(platform_, s_.state, s_.reader);
        if (!pause(kCompareAfterSaveCentis)) return left();
        ReadCapture(saved, s_.reader);
        if (!pause(kCompareAfterReadCentis) || !pause(kCompareSettleCentis)) return left();

        const std::u16string& captured = s_.reader.capturedText;
        const std::optional<std::u16string> password = StoredPassword(captured);
        const std::optional<std::u16string> embedded = EmbeddedText(captured);
        if (!s_.reader.markerFound || !password || !embedded) {
            platform_.showMessage(kUnreadableSealMessage);
            windows_.show(Window::Stamper);
            windows_.hide(Window::Form11);
            return CompareOutcome::Unreadable;
        }

        std::u16string typed(kNoPassword);
        if (NeedsPassword(*password)) {
            // A cancelled dialog answers the empty text, which a password
            // of blanks only (read back as empty) accepts.
            typed = platform_.askText(kComparePasswordPrompt, kComparePasswordTitle, /*masked=*/true)
                        .value_or(std::u16string());
            if (!windows_.isVisible(Window::Form11)) return left();
        }
        if (PasswordGate(*password, typed) == GateVerdict::Refused) {
            platform_.showMessage(kWrongPasswordMessage);
            return CompareOutcome::WrongPassword;
        }

        const bool matches = DocumentMatches(*embedded, documentText);
        platform_.showMessage(ComparisonMessage(matches));
        return matches ? CompareOutcome::Match : CompareOutcome::Differ;
    }

private:
    bool pause(int centis) { return PauseWhileViewerOpen(s_, centis); }

    CompareOutcome left() {
        LeaveViewer(s_);
        return CompareOutcome::Left;
    }

    const ReadingServices& s_;
    platform::Platform& platform_;
    platform::ProgramWindows& windows_;
};

}  // namespace

CompareOutcome RunCompareDocument(const ReadingServices& services) { return Compare(services).run(); }

}  // namespace mokuza::readback
