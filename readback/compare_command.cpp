/*
 * Runs the compare command as one sequence held in Compare: it keeps the clipboard's text as the
 * document text, hides the main window, clears the clipboard and sends Ctrl+C, then reads the seal
 * picture off the clipboard while the viewer shows its waiting state. After each step that waits,
 * pause checks that the viewer is still visible, and left tidies up and returns Left once it is
 * gone. The record head is read with the password-and-text checks only, then the password gate
 * runs and the embedded text is compared with the saved document text.
 */
#include "readback/compare_command.h"

#include <optional>
#include <string>

#include "readback/reading_texts.h"
#include "readback/view_command.h"
#include "handover/key_batch.h"
#include "handover/key_sender.h"
#include "handover/waits.h"

namespace mokuza::readback {
namespace {

using platform::Control;
using platform::Window;
using handover::Centis;
using handover::Millis;
using handover::WaitCentis;
using handover::WaitMillis;

class Compare {
public:
    explicit Compare(const ReadingServices& s) : s_(s), platform_(s.platform), windows_(s.windows) {}

    CompareOutcome run() {
        windows_.setText(Control::ViewerTextBox, kViewerWaitingText);
        // This read has to come before clearClipboard below, or the text to compare would be lost.
        const std::u16string documentText = platform_.clipboardText().value_or(std::u16string());

        windows_.hide(Window::Stamper);
        WaitCentis(platform_, kCompareHideCentis);
        // Clearing first means the capture later sees only what this Ctrl+C placed on the
        // clipboard, and no stale picture.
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
        // The second pause runs only if the viewer survived the first one.
        if (!pause(kCompareAfterReadCentis) || !pause(kCompareSettleCentis)) return left();

        // Only the password and the text matter here: the reader's looser
        // rule, without the length and field checks of the viewer.
        const auto head = ReadCapturedHead(s_.reader, record::RecordChecks::PasswordAndText);
        // An unreadable seal brings the main window back before the viewer is hidden.
        if (!head) {
            platform_.showMessage(record::kUnreadableSealMessage);
            windows_.show(Window::Stamper);
            windows_.hide(Window::Form11);
            return CompareOutcome::Unreadable;
        }

        const std::u16string& password = head->password;
        // A seal without a password is checked against kNoPassword, so the gate below sees the
        // same call either way.
        std::u16string typed(record::kNoPassword);
        if (NeedsPassword(password)) {
            // A cancelled dialog answers the empty text, which a password
            // of blanks only (read back as empty) accepts.
            typed = platform_.askText(kComparePasswordPrompt, kComparePasswordTitle, /*masked=*/true)
                        .value_or(std::u16string());
            // Back may be pressed while the dialog is open; the typed answer is then dropped and
            // the command ends as Left.
            if (!windows_.isVisible(Window::Form11)) return left();
        }
        if (PasswordGate(password, typed) == GateVerdict::Refused) {
            platform_.showMessage(kWrongPasswordMessage);
            return CompareOutcome::WrongPassword;
        }

        // The document text is the one captured at the start, before the clipboard was cleared.
        const bool matches = DocumentMatches(record::EmbeddedText(*head), documentText);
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
