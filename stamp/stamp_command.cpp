#include "stamp/stamp_command.h"

#include <filesystem>
#include <optional>
#include <string>

#include "core/read_file.h"
#include "core/settings.h"
#include "record/embed_record.h"
#include "record/hidden_record.h"
#include "handover/key_batch.h"
#include "handover/key_sender.h"
#include "handover/waits.h"

namespace mokuza::stamp {
namespace {

using platform::Control;
using platform::Window;

void RemoveScratchSeal(const std::filesystem::path& path) {
    std::error_code ignored;  // already gone is what we want
    std::filesystem::remove(path, ignored);
}

class Stamp {
public:
    explicit Stamp(const StampServices& s) : s_(s), platform_(s.platform), windows_(s.windows) {}

    StampOutcome run() {
        s_.queryTime();

        std::optional<std::u16string> password;
        if (windows_.isSelected(Control::EmbedPasswordOption)) {
            password = windows_.text(Control::PasswordBox);
        }
        if (Status checked = record::CheckViewingPassword(password); !checked) {
            platform_.showMessage(checked.error());
            return password->empty() ? StampOutcome::PasswordMissing : StampOutcome::PasswordTooLong;
        }

        windows_.hide(Window::Stamper);
        windows_.show(Window::Form8);
        handover::WaitCentis(platform_, kAfterShowWaitCentis);

        LoadSettings(s_.state);
        if (Status made = PersonaliseSeal(s_.state, s_.sealClock); !made) return giveUp(made.error());
        const std::filesystem::path sealFile = ScratchFolder(s_.state) / kScratchSealFile;
        windows_.hide(Window::Stamper);
        handover::WaitCentis(platform_, kAfterSealCentis);

        const std::u16string text = windows_.text(Control::EmbeddedTextBox);
        if (Status fits = record::CheckEmbeddedTextLength(text); !fits) {
            platform_.showMessage(fits.error());
            RemoveScratchSeal(sealFile);
            windows_.hide(Window::Form8);
            windows_.show(Window::Stamper);
            handover::WaitCentis(platform_, kAfterTextRefusedCentis);
            return StampOutcome::TextTooLong;
        }

        const ProgramState& state = s_.state;
        Expected<std::u16string> record = record::BuildCheckedHiddenRecord(record::HiddenRecordInput{
            .kind = record::RecordKind::FreeText,
            .password = password,
            .organization = state.organization,
            .sealDate = state.sealDate,
            .personName = state.personName,
            .serviceDate = state.serviceDate,
            .serviceTime = state.serviceTime,
            .versionLabel = state.versionLabel,
            .stampedUserCode = state.stampedUserCode,
            .text = text,
        });
        // The record refuses input it could not give back whole; the user
        // is told what to change, with nothing pasted.
        if (!record) return giveUp(record.error(), sealFile, /*inputRefused=*/true);

        const record::ReadBackWait wait = [this](std::chrono::milliseconds pause) {
            handover::WaitMillis(platform_, static_cast<int>(pause.count()));
        };
        if (Status embedded = record::EmbedRecord(sealFile, *record, wait); !embedded) {
            return giveUp(embedded.error(), sealFile);
        }
        handover::WaitCentis(platform_, kAfterRecordCentis);

        // The picture goes on the clipboard as the file now is, record included.
        const Expected<std::string> picture = ReadWholeFile(sealFile, kSealOrTextFileLimit);
        if (!picture) return giveUp(std::u16string(kSealUnreadableMessage), sealFile);
        if (!platform_.clearClipboard() || !platform_.putClipboard(handover::SealClipboardFormats(*picture))) {
            return giveUp(std::u16string(kClipboardRefusedMessage), sealFile);
        }

        // With the main window hidden and this one minimised, the window
        // manager gives the focus back to the user's document.
        windows_.minimise(Window::Form8);
        handover::WaitCentis(platform_, kFocusReturnCentis);
        handover::WaitCentis(platform_, kFocusSettleCentis);
        handover::WaitMillis(platform_, kBeforePasteMillis);
        handover::SendChord(platform_, handover::PasteKeys, handover::Millis(kPasteHoldMillis), handover::Millis(kAfterPasteMillis));
        // A document that refuses the paste says so only on its own screen:
        // without the seal fetched, the stamp must not look done.
        if (!pasteTaken()) {
            giveUp(std::u16string(kPasteNotTakenMessage), sealFile);
            return StampOutcome::NotPasted;
        }

        RemoveScratchSeal(sealFile);
        handover::WaitCentis(platform_, kAfterDeleteCentis);
        windows_.hide(Window::Form8);
        windows_.show(Window::Stamper);
        return StampOutcome::Pasted;
    }

private:
    // Waits, bounded, until the document has fetched the seal. A platform
    // that cannot tell counts as fetched.
    bool pasteTaken() {
        for (int waited = 0;; waited += kPasteTakenStepMillis) {
            const std::optional<bool> taken = platform_.clipboardTaken();
            if (!taken || *taken) return true;
            if (waited >= kPasteTakenLimitMillis) return false;
            handover::WaitMillis(platform_, kPasteTakenStepMillis);
        }
    }

    // Brings the program back as it was before the click and says why the
    // stamp stopped. A refusal of the user's input is said as it is; any
    // other failure is led by kStampFailedMessage.
    StampOutcome giveUp(const std::u16string& reason, const std::filesystem::path& sealFile = {},
                        bool inputRefused = false) {
        if (!sealFile.empty()) RemoveScratchSeal(sealFile);
        windows_.hide(Window::Form8);
        windows_.show(Window::Stamper);
        platform_.showMessage(inputRefused ? reason : std::u16string(kStampFailedMessage) + u"\n" + reason);
        return StampOutcome::Failed;
    }

    const StampServices& s_;
    platform::Platform& platform_;
    platform::ProgramWindows& windows_;
};

}  // namespace

StampOutcome RunStamp(const StampServices& services) { return Stamp(services).run(); }

}  // namespace mokuza::stamp
