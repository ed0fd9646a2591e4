#include "readback/view_command.h"

#include "readback/reading_texts.h"
#include "handover/foreground_title.h"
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

class View {
public:
    explicit View(const ReadingServices& s) : s_(s), platform_(s.platform), windows_(s.windows) {}

    ViewOutcome run() {
        windows_.setControlVisible(Control::FullTextNotice, false);
        windows_.setControlVisible(Control::CertificateButton, false);
        windows_.setText(Control::ViewerTextBox, kViewerWaitingText);

        windows_.hide(Window::Stamper);
        WaitCentis(platform_, kViewHideCentis);
        if (!IsSpreadsheetTitle(handover::ForegroundTitle(platform_))) {
            platform_.showMessage(kNotSpreadsheetMessage);
            windows_.show(Window::Stamper);
            return ViewOutcome::NotSpreadsheet;
        }

        platform_.clearClipboard();
        WaitCentis(platform_, kViewAfterClearCentis);
        WaitMillis(platform_, kViewAfterClearMillis);
        handover::SendChord(platform_, handover::CopyKeys, Millis(kViewCopyHoldMillis), Centis(kViewAfterCopyCentis));

        WaitCentis(platform_, kViewBeforeSaveCentis);
        SavedCapture saved = SaveClipboardSeal(platform_, s_.state, s_.reader);
        WaitCentis(platform_, kViewAfterSaveCentis);

        PrepareViewerWaiting(windows_);
        WaitCentis(platform_, kViewAfterWaitingCentis);
        ReadCapture(saved, s_.reader);
        windows_.show(Window::Form11);

        // From here on the viewer's Back button is on screen: after every
        // pause, a viewer that is gone means the user left.
        if (!s_.reader.markerFound) {
            if (!pause(kRetryBeforeCentis)) return left();
            saved = SaveClipboardSeal(platform_, s_.state, s_.reader);
            if (!pause(kRetryAfterSaveCentis)) return left();
            ReadCapture(saved, s_.reader);
            if (!pause(kRetryAfterReadCentis)) return left();
        }
        if (!pause(kViewSettleCentis) || !pause(kViewSettleCentis)) return left();

        if (!s_.reader.markerFound) return fail(record::kUnreadableSealMessage, ViewOutcome::Unreadable);
        Expected<record::RecordHead> head = ReadCapturedHead(s_.reader);
        if (!head) {
            const bool mismatch = head.error() == record::kLengthMismatchMessage;
            return fail(head.error(), mismatch ? ViewOutcome::LengthMismatch : ViewOutcome::Unreadable);
        }

        if (NeedsPassword(head->password)) {
            // The prompt is modal: its own event loop runs until OK or Cancel.
            const std::optional<std::u16string> typed =
                platform_.askText(kViewerPasswordPrompt, kViewerCaption, /*masked=*/true);
            // Cancel, or Back while the prompt was open, without the right
            // password is told as a wrong password: the user asked for the
            // seal and must learn why it is not shown.
            if (!typed || PasswordGate(head->password, *typed) == GateVerdict::Refused) {
                return fail(kWrongPasswordMessage, ViewOutcome::WrongPassword);
            }
            if (!windows_.isVisible(Window::Form11)) return left();
            if (!pause(kAfterPasswordCentis)) return left();
        }

        Expected<record::SealReading> reading = ReadCapturedRest(s_.reader, *head);
        if (!reading) return fail(reading.error(), ViewOutcome::Unreadable);
        show(*reading);
        return ViewOutcome::Shown;
    }

private:
    bool pause(int centis) { return PauseWhileViewerOpen(s_, centis); }

    // Back has already hidden the viewer and brought the main window back;
    // what is left is the scratch file and making sure of the main window.
    ViewOutcome left() {
        LeaveViewer(s_);
        return ViewOutcome::Left;
    }

    ViewOutcome fail(std::u16string_view message, ViewOutcome outcome) {
        platform_.showMessage(message);
        windows_.hide(Window::Form11);
        windows_.show(Window::Stamper);
        return outcome;
    }

    void show(const record::SealReading& reading) {
        windows_.setText(Control::CertificateTimeBox, CertificateTimeStamp(reading));
        windows_.setText(Control::ViewerInfoBox, InfoLines(reading));
        windows_.setText(Control::ViewerTextBox, reading.embeddedText);
        const bool fullText = s_.reader.recordKind == record::RecordKind::FullText;
        windows_.setControlVisible(Control::FullTextNotice, fullText);
        windows_.setControlVisible(Control::CertificateButton, fullText);
        s_.reader.lastEmbeddedText = reading.embeddedText;
        // Shown again, the viewer takes the focus back from the document (or
        // the password prompt), so the keyboard works in it at once.
        windows_.show(Window::Form11);
    }

    const ReadingServices& s_;
    platform::Platform& platform_;
    platform::ProgramWindows& windows_;
};

}  // namespace

void PrepareViewerWaiting(platform::ProgramWindows& windows) {
    windows.setText(Control::ViewerInfoBox, kViewerWaitingInfo);
    windows.setControlVisible(Control::ViewerBackButton, true);
    windows.setText(Control::ViewerCaption, kViewerCaption);
}

ViewOutcome RunViewSealInformation(const ReadingServices& services) { return View(services).run(); }

}  // namespace mokuza::readback
