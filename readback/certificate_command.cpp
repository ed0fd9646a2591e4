#include "readback/certificate_command.h"

#include <string>

#include "readback/reading_texts.h"
#include "stamp/key_batch.h"
#include "stamp/key_sender.h"
#include "stamp/waits.h"

namespace mokuza::readback {

using platform::Window;
using stamp::Centis;
using stamp::Millis;
using stamp::WaitCentis;
using stamp::WaitMillis;

bool RunCertificate(const ReadingServices& s) {
    platform::Platform& platform = s.platform;
    // Hiding the viewer gives the focus back to the document it was read from.
    s.windows.hide(Window::Form11);
    WaitCentis(platform, kCertificateHideCentis);
    WaitMillis(platform, kCertificateHideMillis);

    stamp::SendChord(platform, stamp::SelectAllKeys, Millis(kSelectAllHoldMillis), Millis(kSelectAllAfterMillis));
    WaitMillis(platform, kSelectAllSettleMillis);
    platform.clearClipboard();
    WaitCentis(platform, kCertificateAfterClearCentis);
    stamp::SendChord(platform, stamp::CopyKeys, Centis(kCertificateCopyHoldCentis), Centis(kCertificateAfterCopyCentis));

    // Whatever the clipboard holds is compared: nothing at all (the keys went
    // nowhere) is an empty text and shows as a mismatch unless the seal's
    // text is empty too.
    const std::u16string presentText = platform.clipboardText().value_or(std::u16string());
    WaitCentis(platform, kCertificateAfterReadCentis);
    s.windows.hide(Window::Form11);

    const bool matches = CertificateMatches(s.reader.lastEmbeddedText, presentText);
    s.windows.setText(Window::bunshoumei, kCertificateVerdictLabel, CertificateVerdict(matches));
    s.windows.show(Window::bunshoumei);
    return matches;
}

void RunCloseCertificate(const ReadingServices& s) {
    s.windows.hide(Window::bunshoumei);
    WaitCentis(s.platform, kCloseHideCentis);
    WaitCentis(s.platform, kCloseSettleCentis);
    stamp::SendChord(s.platform, stamp::UpArrowKeys, Centis(kUpArrowHoldCentis), Centis(kUpArrowAfterCentis));
    s.windows.show(Window::Stamper);
}

}  // namespace mokuza::readback
