#pragma once
// The full-text certificate: for a seal whose record carries the whole text
// of its document, the viewer's "タイムスタンプと全文証明" copies the
// document's present text (Ctrl+A, Ctrl+C), compares it with the text the
// seal recorded and shows the certificate window bunshoumei. Its "閉じる"
// gives the document an Up arrow, which lifts the whole-text selection, and
// brings the main window back.

#include <string_view>

#include "readback/capture.h"

namespace mokuza::readback {

// Pauses of the certificate's handover.
inline constexpr int kCertificateHideCentis = 5;
inline constexpr int kCertificateHideMillis = 50;
inline constexpr int kSelectAllHoldMillis = 50;
inline constexpr int kSelectAllAfterMillis = 50;
inline constexpr int kSelectAllSettleMillis = 100;
inline constexpr int kCertificateAfterClearCentis = 50;
inline constexpr int kCertificateCopyHoldCentis = 50;
inline constexpr int kCertificateAfterCopyCentis = 20;
inline constexpr int kCertificateAfterReadCentis = 30;
inline constexpr int kCloseHideCentis = 5;
inline constexpr int kCloseSettleCentis = 20;
inline constexpr int kUpArrowHoldCentis = 20;
inline constexpr int kUpArrowAfterCentis = 20;

// Returns whether the present text matches the recorded one.
bool RunCertificate(const ReadingServices& services);

void RunCloseCertificate(const ReadingServices& services);

}  // namespace mokuza::readback
