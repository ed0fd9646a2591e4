#pragma once
// The platform for tests: no window system, no real clock. Every call is
// written to a journal in the order it happened, together with the fake time
// it happened at, and every answer the program asks for is set by the test.
//
// The clock only moves when the test or the program makes it move:
//   - advance(d) moves it by d;
//   - idle(d) moves it by d, or only up to the next scheduled action;
//   - processEvents() moves it by processEventsCost() (0 unless set) and then
//     runs the actions that are due, so a test can "press a button" in the
//     middle of a wait.
//
// Typical use:
//   FakePlatform platform;
//   platform.setForegroundTitle(u"Book1 - Excel");
//   platform.scheduleDuringEvents(30ms, [&] { window.clickStop(); });
//   RunTheCommand(platform, ...);
//   EXPECT_EQ(KeyTrace(platform.keyRuns().at(0)), "Home up, Home up, Ctrl down, ...");

#include <chrono>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/fake/fake_network.h"
#include "platform/fake/key_trace.h"
#include "platform/platform.h"

namespace mokuza::platform {

enum class FakeEventKind {
    MessageShown,           // text = the message
    TextAsked,              // text = the prompt, title = the dialog title, masked
    ClipboardCleared,
    ClipboardPut,           // formats = what was offered
    ClipboardFormatsRead,
    ClipboardDataRead,      // mimeType = the format asked for
    ClipboardTextRead,
    KeysSent,               // keys = the records of the one sendKeys call
    ForegroundTitleRead,    // text = the title answered
    ScreenSizeRead,
    KeptOnTop,              // window
    SingleInstanceClaimed,
    ProgramFolderRead,
    HelpOpened,             // file
};

struct FakeEvent {
    FakeEventKind kind{};
    std::chrono::steady_clock::time_point at{};  // fake time of the call
    std::u16string text;
    std::u16string title;
    bool masked = false;
    std::vector<KeyInput> keys;
    std::vector<ClipboardFormat> formats;
    std::string mimeType;
    NativeWindow window = 0;
    std::filesystem::path file;
};

class FakePlatform : public Platform {
public:
    using Clock = std::chrono::steady_clock;
    // Where the fake clock starts: far from zero, so that code subtracting
    // times never sees a negative or zero time point by accident.
    static constexpr Clock::duration kStartTime = std::chrono::hours(24 * 1000);

    FakePlatform();

    // --- the journal ----------------------------------------------------
    const std::vector<FakeEvent>& journal() const { return journal_; }
    std::vector<FakeEvent> events(FakeEventKind kind) const;
    std::size_t count(FakeEventKind kind) const;
    // The records of every sendKeys call, one entry per call.
    std::vector<std::vector<KeyInput>> keyRuns() const;
    // The texts of every message box shown, in order.
    std::vector<std::u16string> messages() const;
    void clearJournal() { journal_.clear(); }
    int processEventsCount() const { return processEventsCount_; }
    int idleCount() const { return idleCount_; }
    // The maxWait of every idle call, in order.
    const std::vector<std::chrono::milliseconds>& idleRequests() const { return idleRequests_; }

    // --- the clock --------------------------------------------------------
    void advance(Clock::duration d);
    void setNow(Clock::time_point t) { now_ = t; }
    // Time since the fake platform was made (or since setNow moved it).
    Clock::duration elapsed() const { return now_ - origin_; }
    void setProcessEventsCost(Clock::duration d) { processEventsCost_ = d; }
    // Runs action once, in the first processEvents at or after the fake time
    // origin + after.
    void scheduleDuringEvents(Clock::duration after, std::function<void()> action);
    // Runs action in every processEvents call.
    void onEachProcessEvents(std::function<void()> action);

    // --- the answers --------------------------------------------------------
    void setForegroundTitle(std::u16string title) { foregroundTitle_ = std::move(title); }
    // Sets the clipboard as another program would have left it.
    void setClipboard(std::vector<ClipboardFormat> formats);
    void setClipboardText(std::u16string_view text);
    // While false, clearClipboard and putClipboard fail (another program
    // holds the clipboard open).
    void setClipboardAvailable(bool available) { clipboardAvailable_ = available; }
    const std::vector<ClipboardFormat>& clipboard() const { return clipboard_; }
    // Another program pastes: takes the clipboard's content, which
    // clipboardTaken then reports.
    std::vector<ClipboardFormat> pasteClipboard() {
        clipboardTaken_ = !clipboard_.empty();
        return clipboard_;
    }
    // nullopt answers a cancelled dialog. With the queue empty, askText
    // answers cancelled.
    void queueTextAnswer(std::optional<std::u16string> answer) { textAnswers_.push_back(std::move(answer)); }
    void setSingleInstance(bool isOnlyInstance) { singleInstance_ = isOnlyInstance; }
    void setScreenSize(ScreenSize size) { screen_ = size; }
    void setProgramFolder(std::filesystem::path folder) { programFolder_ = std::move(folder); }
    void setOpenHelpResult(bool ok) { openHelpResult_ = ok; }
    // Plays the document application: called with each sendKeys batch after
    // it is journaled (for example, to put a seal on the clipboard on Ctrl+C).
    void onKeysSent(std::function<void(const std::vector<KeyInput>&)> host) { host_ = std::move(host); }
    FakeNetwork& fakeNetwork() { return network_; }

    // --- Platform -------------------------------------------------------------
    void showMessage(std::u16string_view text) override;
    std::optional<std::u16string> askText(std::u16string_view prompt, std::u16string_view title,
                                          bool masked) override;
    bool clearClipboard() override;
    bool putClipboard(const std::vector<ClipboardFormat>& formats) override;
    std::vector<std::string> clipboardFormats() override;
    std::optional<std::string> clipboardData(std::string_view mimeType) override;
    std::optional<std::u16string> clipboardText() override;
    std::optional<bool> clipboardTaken() override { return clipboardTaken_; }
    void sendKeys(const std::vector<KeyInput>& records) override;
    std::uint16_t scanCodeOf(std::uint16_t virtualKey) override;
    std::u16string foregroundTitle() override;
    ScreenSize screenSize() override;
    void keepOnTop(NativeWindow window) override;
    bool claimSingleInstance() override;
    std::filesystem::path programFolder() override;
    bool openHelp(const std::filesystem::path& file) override;
    Clock::time_point now() override { return now_; }
    void processEvents() override;
    void idle(std::chrono::milliseconds maxWait) override;
    Network& network() override { return network_; }

private:
    struct Scheduled {
        Clock::time_point due;
        std::function<void()> action;
    };
    FakeEvent& record(FakeEventKind kind);
    void runDueActions();

    std::vector<FakeEvent> journal_;
    Clock::time_point origin_;
    Clock::time_point now_;
    Clock::duration processEventsCost_{0};
    int processEventsCount_ = 0;
    int idleCount_ = 0;
    std::vector<std::chrono::milliseconds> idleRequests_;
    std::vector<Scheduled> scheduled_;
    std::vector<std::function<void()>> everyPass_;

    std::u16string foregroundTitle_;
    std::vector<ClipboardFormat> clipboard_;
    bool clipboardAvailable_ = true;
    bool clipboardTaken_ = false;
    std::deque<std::optional<std::u16string>> textAnswers_;
    bool singleInstance_ = true;
    ScreenSize screen_{1920 * 15, 1080 * 15};
    std::filesystem::path programFolder_ = "/opt/mokuzaex";
    bool openHelpResult_ = true;
    std::function<void(const std::vector<KeyInput>&)> host_;
    FakeNetwork network_;
};

}  // namespace mokuza::platform
