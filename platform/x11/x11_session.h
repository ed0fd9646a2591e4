#pragma once
// The program's own connection to the X server, for what Qt does not offer:
// synthetic keys (XTest), the active window's title and the always-on-top
// state (EWMH). No X11 type appears here, so Qt code can include it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace mokuza::platform::x11 {

class XSession {
public:
    // nullptr when no X display can be opened ($DISPLAY unset or refused).
    static std::unique_ptr<XSession> Open();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // The X keycode of the key, which serves as its scan code; 0 when the
    // key has no keycode in the current keyboard map.
    std::uint16_t keycodeOf(std::uint16_t virtualKey);

    // Injects the records in order as one run, with the server grabbed so no
    // other client's requests come between them. A release of a key that is
    // not down is dropped: on Windows it is a no-op, and the frame of every
    // key batch sends such releases. The X.Org server drops them as well, but
    // that is its habit, not a promise of XTest, so we do not lean on it.
    // Records of keys without a keycode are dropped too. Returns once the
    // server has processed the run.
    void sendKeyRun(const std::vector<KeyInput>& records);

    // Title of the window the window manager reports active
    // (_NET_ACTIVE_WINDOW), read from _NET_WM_NAME (UTF-8) or else WM_NAME;
    // without a window manager, of the window with the input focus. Empty
    // when none.
    std::u16string activeWindowTitle();

    // Asks the window manager to keep the window above others
    // (_NET_WM_STATE_ABOVE); for a window not yet mapped, sets the state the
    // window manager reads when it maps it.
    void keepAbove(NativeWindow window);

    int screenWidthPixels() const;
    int screenHeightPixels() const;

private:
    explicit XSession(void* display);
    void* display_;  // Display*
};

}  // namespace mokuza::platform::x11
