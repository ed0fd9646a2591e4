#pragma once
// The view command behind "印影情報の閲覧": checks that a spreadsheet is in
// front, copies its selected seal with Ctrl+C, takes the seal picture off
// the clipboard, finds and splits the hidden record, asks for the viewing
// password and shows the record in the viewer window Form11.

#include <string_view>

#include "readback/capture.h"

namespace mokuza::readback {

// Form11's texts.
inline constexpr std::u16string_view kViewerCaption = u"印影情報閲覧";
inline constexpr std::u16string_view kViewerWaitingText = u"お待ち下さい。";
inline constexpr std::u16string_view kViewerWaitingInfo = u"\r\n\r\n\r\n     お待ち下さい!";

// Pauses of the view command's handover.
inline constexpr int kViewHideCentis = 10;
inline constexpr int kViewAfterClearCentis = 10;
inline constexpr int kViewAfterClearMillis = 20;
inline constexpr int kViewCopyHoldMillis = 50;
inline constexpr int kViewAfterCopyCentis = 30;
inline constexpr int kViewBeforeSaveCentis = 10;
inline constexpr int kViewAfterSaveCentis = 10;
inline constexpr int kViewAfterWaitingCentis = 10;
inline constexpr int kRetryBeforeCentis = 10;
inline constexpr int kRetryAfterSaveCentis = 50;
inline constexpr int kRetryAfterReadCentis = 10;
inline constexpr int kViewSettleCentis = 20;
inline constexpr int kAfterPasswordCentis = 10;

enum class ViewOutcome {
    Shown,           // the viewer shows the record
    NotSpreadsheet,  // no key was sent
    Unreadable,      // no record, or a record that cannot be split
    LengthMismatch,
    WrongPassword,
    Left,            // Back (or a cancelled prompt) ended it; nothing shown
};

// Empties the viewer of the last reading's full-text controls and shows
// its waiting state (the viewer itself is shown by the caller).
void PrepareViewerWaiting(platform::ProgramWindows& windows);

ViewOutcome RunViewSealInformation(const ReadingServices& services);

}  // namespace mokuza::readback
