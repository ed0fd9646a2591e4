#include "readback/certificate_command.h"

#include <string>

#include "readback/reading_texts.h"
#include "handover/key_batch.h"
#include "handover/key_sender.h"
#include "handover/waits.h"

namespace mokuza::readback {

using platform::Control;
using platform::Window;
using handover::Centis;
using handover::Millis;
using handover::WaitCentis;
using handover::WaitMillis;

bool RunCertificate(const ReadingServices& s) {
    platform::Platform& platform = s.platform;
    // Hiding the viewer gives the focus back to the document it was read from.
    s.windows.hide(Window::Form11);
    WaitCentis(platform, kCertificateHideCentis);
    WaitMillis(platform, kCertificateHideMillis);

    handover::SendChord(platform, handover::SelectAllKeys, Millis(kSelectAllHoldMillis), Millis(kSelectAllAfterMillis));
    WaitMillis(platform, kSelectAllSettleMillis);
    platform.clearClipboard();
    WaitCentis(platform, kCertificateAfterClearCentis);
    handover::SendChord(platform, handover::CopyKeys, Centis(kCertificateCopyHoldCentis), Centis(kCertificateAfterCopyCentis));

    // Whatever the clipboard holds is compared: nothing at all (the keys went
    // nowhere) is an empty text and shows as a mismatch unless the seal's
    // text is empty too.
    const std::u16string presentText = platform.clipboardText().value_or(std::u16string());
    WaitCentis(platform, kCertificateAfterReadCentis);
    s.windows.hide(Window::Form11);

    const bool matches = CertificateMatches(s.reader.lastEmbeddedText, presentText);
    s.windows.setText(Control::CertificateVerdict, CertificateVerdict(matches));
    s.windows.show(Window::bunshoumei);
    return matches;
}

void RunCloseCertificate(const ReadingServices& s) {
    s.windows.hide(Window::bunshoumei);
    WaitCentis(s.platform, kCloseHideCentis);
    WaitCentis(s.platform, kCloseSettleCentis);
    handover::SendChord(s.platform, handover::UpArrowKeys, Centis(kUpArrowHoldCentis), Centis(kUpArrowAfterCentis));
    s.windows.show(Window::Stamper);
}

}  // namespace mokuza::readback
