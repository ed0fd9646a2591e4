#pragma once
// The stamp command behind "押印": time query, password check, the
// personalised seal with its hidden record, the picture on the clipboard,
// the program's windows stepped aside, Ctrl+V into the document, and the
// main window back.
//
// Everything it touches comes in through StampServices, so the whole
// command, with its pauses, keys and messages, runs against the fake
// platform in tests.

#include <functional>
#include <string_view>

#include "core/program_state.h"
#include "platform/platform.h"
#include "platform/program_windows.h"
#include "seal/personalise.h"
#include "handover/seal_clipboard.h"

namespace mokuza::stamp {

// Pauses of the handover script, in hundredths of a second (Centis) and
// milliseconds (Millis), in the order they happen.
inline constexpr int kAfterShowWaitCentis = 2;      // please-wait window shown
inline constexpr int kAfterSealCentis = 2;          // seal personalised
inline constexpr int kAfterTextRefusedCentis = 5;   // text too long, main window back
inline constexpr int kAfterRecordCentis = 10;       // record written and read back
inline constexpr int kFocusReturnCentis = 50;       // document takes the focus back
inline constexpr int kFocusSettleCentis = 10;
inline constexpr int kBeforePasteMillis = 20;
inline constexpr int kPasteHoldMillis = 20;         // between press and release batch
inline constexpr int kAfterPasteMillis = 20;
inline constexpr int kAfterDeleteCentis = 10;
// How long the document may take to fetch the pasted seal, and how often
// the program looks whether it has.
inline constexpr int kPasteTakenLimitMillis = 3000;
inline constexpr int kPasteTakenStepMillis = 20;

// Said first when a stamp fails for a reason outside the user's input.
inline constexpr std::u16string_view kStampFailedMessage = u"押印出来ませんでした。";
inline constexpr std::u16string_view kClipboardRefusedMessage =
    u"クリップボードが他のプログラムに使われているため、印影を渡せません。もう一度やり直して下さい。";
inline constexpr std::u16string_view kSealUnreadableMessage = u"印影ファイルを読めません。もう一度やり直して下さい。";
inline constexpr std::u16string_view kPasteNotTakenMessage =
    u"印影を文書に貼り付けられませんでした。表計算のセルを選んでから、もう一度押印して下さい。";

struct StampServices {
    platform::Platform& platform;
    platform::ProgramWindows& windows;
    ProgramState& state;
    // Asks the time service for serviceDate and serviceTime and shows the
    // main window's notice when it gives no answer.
    std::function<void()> queryTime;
    // The PC clock written into the seal's hidden field.
    ClockReader sealClock = LocalTimeOfDay;
};

enum class StampOutcome {
    Pasted,            // the seal was on the clipboard, Ctrl+V was sent and (where the
                       // platform can tell) the document fetched the seal
    PasswordMissing,   // refused before anything was hidden
    PasswordTooLong,
    TextTooLong,       // refused after the seal was personalised
    Failed,            // a failure on the way; the user was told what
    NotPasted,         // Ctrl+V was sent but the document never fetched the seal
};

StampOutcome RunStamp(const StampServices& services);

}  // namespace mokuza::stamp
