#include "platform/fake/fake_platform.h"

#include <algorithm>
#include <utility>

#include "core/utf.h"

namespace mokuza::platform {

namespace {

// What MapVirtualKey answers on a PC keyboard for the keys the program sends,
// so that recorded scan codes look like the real ones.
std::uint16_t PcScanCode(std::uint16_t virtualKey) {
    switch (virtualKey) {
        case 0x0D: return 0x1C;  // Enter
        case 0x10: return 0x2A;  // Shift
        case 0x11: return 0x1D;  // Ctrl
        case 0x23: return 0x4F;  // End
        case 0x24: return 0x47;  // Home
        case 0x26: return 0x48;  // Up
        case 'A': return 0x1E;
        case 'C': return 0x2E;
        case 'V': return 0x2F;
        case 'X': return 0x2D;
        default: return 0;
    }
}

constexpr std::string_view kPlainText = "text/plain";
constexpr std::string_view kUtf8Text = "text/plain;charset=utf-8";

}  // namespace

FakePlatform::FakePlatform() : origin_(Clock::time_point(kStartTime)), now_(origin_) {
    network_.setClockAdvancer([this](std::chrono::milliseconds d) { advance(d); });
}

FakeEvent& FakePlatform::record(FakeEventKind kind) {
    FakeEvent& event = journal_.emplace_back();
    event.kind = kind;
    event.at = now_;
    return event;
}

std::vector<FakeEvent> FakePlatform::events(FakeEventKind kind) const {
    std::vector<FakeEvent> matching;
    std::copy_if(journal_.begin(), journal_.end(), std::back_inserter(matching),
                 [kind](const FakeEvent& e) { return e.kind == kind; });
    return matching;
}

std::size_t FakePlatform::count(FakeEventKind kind) const {
    return static_cast<std::size_t>(std::count_if(journal_.begin(), journal_.end(),
                                                  [kind](const FakeEvent& e) { return e.kind == kind; }));
}

std::vector<std::vector<KeyInput>> FakePlatform::keyRuns() const {
    std::vector<std::vector<KeyInput>> runs;
    for (const FakeEvent& e : journal_) {
        if (e.kind == FakeEventKind::KeysSent) runs.push_back(e.keys);
    }
    return runs;
}

std::vector<std::u16string> FakePlatform::messages() const {
    std::vector<std::u16string> texts;
    for (const FakeEvent& e : journal_) {
        if (e.kind == FakeEventKind::MessageShown) texts.push_back(e.text);
    }
    return texts;
}

void FakePlatform::advance(Clock::duration d) { now_ += d; }

void FakePlatform::scheduleDuringEvents(Clock::duration after, std::function<void()> action) {
    scheduled_.push_back({origin_ + after, std::move(action)});
}

void FakePlatform::onEachProcessEvents(std::function<void()> action) { everyPass_.push_back(std::move(action)); }

void FakePlatform::setClipboard(std::vector<ClipboardFormat> formats) {
    clipboard_ = std::move(formats);
    clipboardTaken_ = false;
}

void FakePlatform::setClipboardText(std::u16string_view text) {
    clipboard_ = {{std::string(kPlainText), Utf16ToUtf8(text)}};
    clipboardTaken_ = false;
}

void FakePlatform::showMessage(std::u16string_view text) { record(FakeEventKind::MessageShown).text = text; }

std::optional<std::u16string> FakePlatform::askText(std::u16string_view prompt, std::u16string_view title,
                                                    bool masked) {
    FakeEvent& event = record(FakeEventKind::TextAsked);
    event.text = prompt;
    event.title = title;
    event.masked = masked;
    if (textAnswers_.empty()) return std::nullopt;
    std::optional<std::u16string> answer = std::move(textAnswers_.front());
    textAnswers_.pop_front();
    return answer;
}

bool FakePlatform::clearClipboard() {
    record(FakeEventKind::ClipboardCleared);
    if (!clipboardAvailable_) return false;
    clipboard_.clear();
    clipboardTaken_ = false;
    return true;
}

bool FakePlatform::putClipboard(const std::vector<ClipboardFormat>& formats) {
    record(FakeEventKind::ClipboardPut).formats = formats;
    if (!clipboardAvailable_) return false;
    clipboard_ = formats;
    clipboardTaken_ = false;
    return true;
}

std::vector<std::string> FakePlatform::clipboardFormats() {
    record(FakeEventKind::ClipboardFormatsRead);
    std::vector<std::string> names;
    for (const ClipboardFormat& f : clipboard_) names.push_back(f.mimeType);
    return names;
}

std::optional<std::string> FakePlatform::clipboardData(std::string_view mimeType) {
    record(FakeEventKind::ClipboardDataRead).mimeType = mimeType;
    for (const ClipboardFormat& f : clipboard_) {
        if (f.mimeType == mimeType) return f.bytes;
    }
    return std::nullopt;
}

std::optional<std::u16string> FakePlatform::clipboardText() {
    record(FakeEventKind::ClipboardTextRead);
    for (std::string_view wanted : {kUtf8Text, kPlainText}) {
        for (const ClipboardFormat& f : clipboard_) {
            if (f.mimeType == wanted) return Utf8ToUtf16(f.bytes).value_or(u"\uFFFD");
        }
    }
    return std::nullopt;
}

void FakePlatform::sendKeys(const std::vector<KeyInput>& records) {
    record(FakeEventKind::KeysSent).keys = records;
    if (host_) host_(records);
}

std::uint16_t FakePlatform::scanCodeOf(std::uint16_t virtualKey) { return PcScanCode(virtualKey); }

std::u16string FakePlatform::foregroundTitle() {
    record(FakeEventKind::ForegroundTitleRead).text = foregroundTitle_;
    return foregroundTitle_;
}

ScreenSize FakePlatform::screenSize() {
    record(FakeEventKind::ScreenSizeRead);
    return screen_;
}

void FakePlatform::keepOnTop(NativeWindow window) { record(FakeEventKind::KeptOnTop).window = window; }

bool FakePlatform::claimSingleInstance() {
    record(FakeEventKind::SingleInstanceClaimed);
    return singleInstance_;
}

std::filesystem::path FakePlatform::programFolder() {
    record(FakeEventKind::ProgramFolderRead);
    return programFolder_;
}

bool FakePlatform::openHelp(const std::filesystem::path& file) {
    record(FakeEventKind::HelpOpened).file = file;
    return openHelpResult_;
}

void FakePlatform::runDueActions() {
    // Actions may schedule further actions or start nested waits, so take the
    // due ones out before running any of them.
    std::vector<std::function<void()>> due;
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        if (it->due <= now_) {
            due.push_back(std::move(it->action));
            it = scheduled_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& action : due) action();
    std::vector<std::function<void()>> every = everyPass_;
    for (auto& action : every) action();
}

void FakePlatform::processEvents() {
    ++processEventsCount_;
    now_ += processEventsCost_;
    runDueActions();
}

void FakePlatform::idle(std::chrono::milliseconds maxWait) {
    ++idleCount_;
    idleRequests_.push_back(maxWait);
    Clock::time_point until = now_ + maxWait;
    // A real idle returns early when an event arrives; the next scheduled
    // action is that event.
    for (const Scheduled& s : scheduled_) {
        if (s.due > now_ && s.due < until) until = s.due;
    }
    if (until > now_) now_ = until;
}

}  // namespace mokuza::platform
