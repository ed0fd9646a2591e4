#pragma once
// The compare command behind "文書比較": is the text on the clipboard the
// text embedded in the seal selected in the document? The seal is copied
// out of the document with Ctrl+C and read off the clipboard as the view
// command does (the document application's copy keeps the record), while
// the viewer window stands by in its waiting state.

#include <string_view>

#include "readback/capture.h"

namespace mokuza::readback {

// Pauses of the compare command's handover.
inline constexpr int kCompareHideCentis = 80;
inline constexpr int kCompareAfterClearCentis = 30;
inline constexpr int kCompareAfterClearMillis = 100;
inline constexpr int kCompareCopyHoldMillis = 50;
inline constexpr int kCompareAfterCopyCentis = 50;
inline constexpr int kCompareAfterWaitingCentis = 50;
inline constexpr int kCompareAfterSaveCentis = 10;
inline constexpr int kCompareAfterReadCentis = 20;
inline constexpr int kCompareSettleCentis = 80;

enum class CompareOutcome {
    Match,
    Differ,
    Unreadable,     // no record, or no embedded text to compare
    WrongPassword,  // also a cancelled password dialog
    Left,           // the viewer's Back ended it
};

CompareOutcome RunCompareDocument(const ReadingServices& services);

}  // namespace mokuza::readback
