#pragma once
// The platform of the desktop program on Linux/X11. Needs a QApplication
// made before it (dialogs, clipboard and events are Qt's); keys, titles and
// always-on-top go through its own X connection. Without an X display (Qt
// offscreen) keys and titles do nothing, the screen comes from Qt.
//
// Notes for the windows:
//  - keepOnTop asks the window manager once; Qt rewrites _NET_WM_STATE when
//    it maps a window, so give topmost windows Qt::WindowStaysOnTopHint too
//    and call keepOnTop after show().
//  - sendKeys goes to whatever window has the focus: hide or minimise the
//    program's windows first and let the window manager give the focus back.

#include <memory>
#include <optional>

#include "platform/platform.h"

namespace mokuza::platform::x11 {

class XSession;
class SingleInstanceLock;

// Windows' twips per pixel at 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;

class X11Platform final : public Platform {
public:
    X11Platform();
    ~X11Platform() override;

    void showMessage(std::u16string_view text) override;
    std::optional<std::u16string> askText(std::u16string_view prompt, std::u16string_view title,
                                          bool masked) override;
    bool clearClipboard() override;
    bool putClipboard(const std::vector<ClipboardFormat>& formats) override;
    std::vector<std::string> clipboardFormats() override;
    std::optional<std::string> clipboardData(std::string_view mimeType) override;
    std::optional<std::u16string> clipboardText() override;
    std::optional<bool> clipboardTaken() override;
    void sendKeys(const std::vector<KeyInput>& records) override;
    std::uint16_t scanCodeOf(std::uint16_t virtualKey) override;
    std::u16string foregroundTitle() override;
    ScreenSize screenSize() override;
    void keepOnTop(NativeWindow window) override;
    // An instance that cannot make its lock file (a read-only runtime
    // folder, a file of another user) is let run: refusing to start would be
    // worse than a second window.
    bool claimSingleInstance() override;
    std::filesystem::path programFolder() override;
    bool openHelp(const std::filesystem::path& file) override;
    std::chrono::steady_clock::time_point now() override;
    void processEvents() override;
    void idle(std::chrono::milliseconds maxWait) override;
    Network& network() override;

private:
    std::unique_ptr<XSession> x_;
    std::unique_ptr<SingleInstanceLock> instanceLock_;
    std::unique_ptr<Network> network_;
    // Set when another program fetches one of the formats of the last
    // putClipboard; shared with that content, which the clipboard owns.
    std::shared_ptr<bool> clipboardTaken_;
};

}  // namespace mokuza::platform::x11
