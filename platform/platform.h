#pragma once
// Every operating-system service the windows and commands use, behind one
// interface: the desktop program gets the X11 implementation (platform/x11/),
// tests get the recording fake (platform/fake/). No Qt or X11 type appears
// here, so the commands that use it are plain C++.
//
// All methods are called on the user-interface thread.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/network.h"

namespace mokuza::platform {

// The title every message box carries.
inline constexpr std::u16string_view kMessageTitle = u"MokuzaEX";

// One keyboard input record, as the key batches describe it: a Windows
// virtual-key code, its scan code and the flags (1 = extended key press,
// 3 = extended key release).
inline constexpr std::uint32_t kKeyFlagExtended = 1;  // KEYEVENTF_EXTENDEDKEY
inline constexpr std::uint32_t kKeyFlagKeyUp = 2;     // KEYEVENTF_KEYUP
inline constexpr std::uint32_t kKeyFlagsPress = kKeyFlagExtended;
inline constexpr std::uint32_t kKeyFlagsRelease = kKeyFlagExtended | kKeyFlagKeyUp;

struct KeyInput {
    std::uint16_t virtualKey = 0;
    std::uint16_t scanCode = 0;
    std::uint32_t flags = 0;
    bool isRelease() const { return (flags & kKeyFlagKeyUp) != 0; }
};

// One representation of the clipboard's content: a MIME type (or X11
// target name) and its bytes.
struct ClipboardFormat {
    std::string mimeType;
    std::string bytes;
};

// A top-level window of the program, as the platform knows it (the X11
// window id under X11, a counter in the fake).
using NativeWindow = std::uintptr_t;

struct ScreenSize {
    int widthTwips = 0;
    int heightTwips = 0;
};

class Platform {
public:
    Platform() = default;
    virtual ~Platform() = default;
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // --- messages -------------------------------------------------------
    // A modal message box with one OK button under kMessageTitle; returns
    // when the user has pressed OK.
    virtual void showMessage(std::u16string_view text) = 0;
    // A modal dialog asking for one line of text; nullopt when cancelled.
    // masked hides what is typed (passwords).
    virtual std::optional<std::u16string> askText(std::u16string_view prompt, std::u16string_view title,
                                                  bool masked) = 0;

    // --- clipboard ------------------------------------------------------
    // Empties the clipboard; false when the clipboard could not be taken.
    virtual bool clearClipboard() = 0;
    // Offers the same picture in several formats at once (the program keeps
    // serving them until another program takes the clipboard).
    virtual bool putClipboard(const std::vector<ClipboardFormat>& formats) = 0;
    // The MIME types / targets the clipboard's owner offers now.
    virtual std::vector<std::string> clipboardFormats() = 0;
    // The clipboard's content in one format; nullopt when not offered.
    virtual std::optional<std::string> clipboardData(std::string_view mimeType) = 0;
    // The clipboard's text; nullopt when it holds none.
    virtual std::optional<std::u16string> clipboardText() = 0;
    // Whether another program has taken (pasted) one of the formats the last
    // putClipboard offered, since then; nullopt when the platform cannot
    // tell. A paste that the document refused leaves it false.
    virtual std::optional<bool> clipboardTaken() { return std::nullopt; }

    // --- keys and windows -----------------------------------------------
    // Delivers the records to the foreground window as one uninterrupted
    // run, in order.
    virtual void sendKeys(const std::vector<KeyInput>& records) = 0;
    // Scan code of a virtual key, as the key batches record it.
    virtual std::uint16_t scanCodeOf(std::uint16_t virtualKey) = 0;
    // Title of the window that has the input focus now; empty when none.
    virtual std::u16string foregroundTitle() = 0;
    virtual ScreenSize screenSize() = 0;
    // Keeps the window above all others, position and size unchanged.
    virtual void keepOnTop(NativeWindow window) = 0;

    // --- process --------------------------------------------------------
    // True when this is the only running instance; the claim holds until the
    // process ends. False when another instance already runs.
    virtual bool claimSingleInstance() = 0;
    // Folder that holds the program file.
    virtual std::filesystem::path programFolder() = 0;
    // Opens a help document with the desktop's default viewer; false on failure.
    virtual bool openHelp(const std::filesystem::path& file) = 0;

    // --- time and events, for the waits ---------------------------------
    // A monotonic clock: never jumps, never wraps, unaffected by midnight.
    virtual std::chrono::steady_clock::time_point now() = 0;
    // Handles every window event that is pending, then returns.
    virtual void processEvents() = 0;
    // Gives up the processor until an event arrives or at most maxWait has
    // passed, so that waiting costs no processor time.
    virtual void idle(std::chrono::milliseconds maxWait) = 0;

    // --- network --------------------------------------------------------
    virtual Network& network() = 0;
};

}  // namespace mokuza::platform
