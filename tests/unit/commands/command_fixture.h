#pragma once
// What the command tests share: the program's windows as a fake that keeps
// visibility and control texts, a timeline that merges the windows' changes
// with the platform's journal (so the order of windows, keys, clipboard and
// messages is checked in one list, each entry with its fake time), and a
// document application that answers Ctrl+V and Ctrl+C through the clipboard.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/sjis.h"
#include "core/utf.h"
#include "platform/fake/fake_platform.h"
#include "platform/program_windows.h"
#include "record/hidden_record.h"
#include "handover/seal_clipboard.h"
#include "support/temp_folder.h"

namespace mokuza::test {

using platform::FakeEvent;
using platform::FakeEventKind;
using platform::FakePlatform;
using platform::Control;
using platform::Window;

class FakeWindows : public platform::ProgramWindows {
public:
    explicit FakeWindows(FakePlatform& platform) : platform_(platform) { visible_.insert(Window::Stamper); }

    struct Change {
        std::size_t journalIndex;  // platform events before this change
        std::chrono::steady_clock::duration at;
        std::string what;          // "hide Stamper"
    };
    const std::vector<Change>& changes() const { return changes_; }

    void show(Window w) override { visible_.insert(w); note("show", w); }
    void hide(Window w) override { visible_.erase(w); note("hide", w); }
    void minimise(Window w) override { visible_.erase(w); note("minimise", w); }
    bool isVisible(Window w) override { return visible_.count(w) != 0; }
    std::u16string text(Control control) override {
        auto it = texts_.find(control);
        return it == texts_.end() ? std::u16string() : it->second;
    }
    void setText(Control control, std::u16string_view text) override { texts_[control] = std::u16string(text); }
    bool isSelected(Control control) override { return selected_.count(control) != 0; }
    void setControlVisible(Control control, bool visible) override { shownControls_[control] = visible; }

    // --- for the tests ---------------------------------------------------
    void select(Control control, bool on) {
        if (on) selected_.insert(control);
        else selected_.erase(control);
    }
    std::optional<bool> controlShown(Control control) const {
        auto it = shownControls_.find(control);
        if (it == shownControls_.end()) return std::nullopt;
        return it->second;
    }
    // What the viewer's Back button does.
    void pressViewerBack() {
        hide(Window::Form11);
        setText(Control::ViewerInfoBox, u"");
        show(Window::Stamper);
    }

private:
    void note(const char* verb, Window w) {
        changes_.push_back({platform_.journal().size(), platform_.elapsed(), std::string(verb) + " " + std::string(platform::WindowName(w))});
    }

    FakePlatform& platform_;
    std::set<Window> visible_;
    std::map<Control, std::u16string> texts_;
    std::set<Control> selected_;
    std::map<Control, bool> shownControls_;
    std::vector<Change> changes_;
};

// One line of a timeline: what happened and the fake milliseconds since the
// previous line.
struct Step {
    std::string what;
    long gapMillis = 0;
    bool operator==(const Step&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Step& s) { return out << s.what << " (+" << s.gapMillis << "ms)"; }

inline std::string Describe(const FakeEvent& e) {
    switch (e.kind) {
        case FakeEventKind::MessageShown: return "message " + Utf16ToUtf8(e.text);
        case FakeEventKind::TextAsked: return "ask " + Utf16ToUtf8(e.text);
        case FakeEventKind::ClipboardCleared: return "clear clipboard";
        case FakeEventKind::ClipboardPut: return "put clipboard";
        case FakeEventKind::KeysSent: return "keys " + platform::KeyTrace(e.keys);
        case FakeEventKind::ForegroundTitleRead: return "title";
        case FakeEventKind::ClipboardTextRead: return "read text";
        default: return "";  // reads of formats and data are the capture's own business
    }
}

// Windows' changes and the platform's journal in the order they happened.
inline std::vector<Step> Timeline(FakePlatform& platform, const FakeWindows& windows) {
    struct Timed {
        std::chrono::steady_clock::duration at;
        std::string what;
    };
    std::vector<Timed> merged;
    const auto& journal = platform.journal();
    std::size_t change = 0;
    const auto origin = platform.now() - platform.elapsed();
    for (std::size_t i = 0; i <= journal.size(); ++i) {
        while (change < windows.changes().size() && windows.changes()[change].journalIndex == i) {
            merged.push_back({windows.changes()[change].at, windows.changes()[change].what});
            ++change;
        }
        if (i == journal.size()) break;
        if (std::string what = Describe(journal[i]); !what.empty()) merged.push_back({journal[i].at - origin, what});
    }
    std::vector<Step> steps;
    std::chrono::steady_clock::duration previous{0};
    for (const Timed& t : merged) {
        steps.push_back({t.what, static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(t.at - previous).count())});
        previous = t.at;
    }
    return steps;
}

inline constexpr const char* kPressV = "keys Home up, Home up, Ctrl down, V down, End up, Shift up";
inline constexpr const char* kReleaseV = "keys Home up, Home up, Ctrl up, V up, End up, Shift up";
inline constexpr const char* kPressC = "keys Home up, Home up, Ctrl down, C down, End up, Shift up";
inline constexpr const char* kReleaseC = "keys Home up, Home up, Ctrl up, C up, End up, Shift up";
inline constexpr const char* kPressA = "keys Home up, Home up, Ctrl down, A down, End up, Shift up";
inline constexpr const char* kReleaseA = "keys Home up, Home up, Ctrl up, A up, End up, Shift up";
inline constexpr const char* kPressUp = "keys Home up, Home up, Ctrl up, Up down, End up, Shift up";
inline constexpr const char* kReleaseUp = "keys Home up, Home up, Ctrl up, Up up, End up, Shift up";

// A fake clock's WaitCentis(n) lasts n hundredths and one millisecond (it
// must see strictly more); WaitMillis(n) lasts n milliseconds.
constexpr long C(int centis) { return centis * 10L + 1; }
constexpr long M(int millis) { return millis; }

inline bool SameFormats(const std::vector<platform::ClipboardFormat>& a, const std::vector<platform::ClipboardFormat>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].mimeType != b[i].mimeType || a[i].bytes != b[i].bytes) return false;
    }
    return true;
}

inline bool IsChord(const std::vector<platform::KeyInput>& keys, std::uint16_t modifier, std::uint16_t key) {
    return keys.size() == 6 && keys[2].virtualKey == modifier && !keys[2].isRelease() && keys[3].virtualKey == key &&
           !keys[3].isRelease();
}

// A document application on the fake platform: Ctrl+V takes the clipboard's
// seal, Ctrl+C puts back the copy it was given, Ctrl+A/Ctrl+C of a text
// document puts its text.
struct FakeDocument {
    std::vector<std::vector<platform::ClipboardFormat>> pasted;
    std::optional<std::vector<platform::ClipboardFormat>> copy;  // what Ctrl+C offers
    std::optional<std::u16string> text;                          // Ctrl+C after Ctrl+A
    bool takesPaste = true;  // false: Ctrl+V goes nowhere (the document refuses it)

    void attach(FakePlatform& platform) {
        platform.onKeysSent([this, &platform](const std::vector<platform::KeyInput>& keys) {
            if (IsChord(keys, 0x11, 'V') && takesPaste) pasted.push_back(platform.pasteClipboard());
            if (IsChord(keys, 0x11, 'C')) {
                if (copy) platform.setClipboard(*copy);
                if (text) platform.setClipboardText(*text);
            }
        });
    }
};

// A placeable-metafile-sized picture with the record's Shift_JIS bytes at
// offset, as a document application's copy would carry it.
inline std::string PictureWithRecord(const std::u16string& record, std::size_t offset = 16020,
                                     std::size_t size = 40000) {
    std::string bytes(size, '\x11');
    const std::string encoded = *sjis::Encode(record);
    bytes.replace(offset, encoded.size(), encoded);
    return bytes;
}

inline record::HiddenRecordInput SampleRecord() {
    record::HiddenRecordInput in;
    in.organization = u"総務部";
    in.sealDate = u"26.12.12";
    in.personName = u"山田";
    in.serviceDate = u"2026/12/12";
    in.serviceTime = u"9:05:03";
    in.versionLabel = u"3.0 ";
    in.stampedUserCode = u"ABCDEF";
    in.text = u"本文\r\n二行目";
    return in;
}

// Calc's copy of a seal: the targets it offers, each holding the picture.
inline std::vector<platform::ClipboardFormat> OfficeCopy(const std::string& picture) {
    return {
        {"application/x-openoffice-svxb;windows_formatname=\"SVXB (StarView Bitmap/Animation)\"", picture},
        {"application/x-openoffice-emf;windows_formatname=\"Image EMF\"", picture},
        {std::string(handover::kOfficeWmfTarget), picture},
        {"image/png", "\x89PNG not a seal"},
    };
}

}  // namespace mokuza::test
