/*
 * Gives the program its own Xlib connection for injecting keys through XTest, finding the active
 * window's title, asking for the keep-above state and reading the default screen's size. XSession
 * owns the Display and closes it in its destructor; the connection is kept as void* and cast back
 * by D. The title and keep-above paths run under IgnoreXErrors, so a window that disappears
 * mid-query only ends the lookup early. Property reads go through ReadProperty, which returns raw
 * bytes that callers split into longs themselves.
 */
#include "platform/x11/x11_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <bitset>
#include <cstring>

#include "core/utf.h"
#include "platform/x11/virtual_keys.h"

namespace mokuza::platform::x11 {

namespace {

constexpr long kNetWmStateAdd = 1;       // _NET_WM_STATE action "add"
constexpr long kSourceApplication = 1;   // EWMH source indication: a normal program
constexpr long kMaxPropertyLongs = 4096;  // 16 KiB of title is plenty

Display* D(void* display) { return static_cast<Display*>(display); }

// A window can vanish between asking for the active window and reading its
// title; Xlib's default handler would end the program for that. While one
// of these lives, X errors are only noted.
class IgnoreXErrors {
public:
    // Syncing before installing the handler sends errors from earlier requests to the previous
    // handler rather than having them silently swallowed.
    explicit IgnoreXErrors(Display* display) : display_(display) {
        XSync(display_, False);
        previous_ = XSetErrorHandler(&Note);
    }
    // This sync runs before the old handler is restored, so errors from requests made while the
    // guard lived still reach Note.
    ~IgnoreXErrors() {
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }

private:
    // Xlib ignores the return value; returning at all means the error is dropped and the program
    // goes on.
    static int Note(Display*, XErrorEvent*) { return 0; }
    Display* display_;
    XErrorHandler previous_;
};

// The bytes of a window property, if it has the expected type.
std::optional<std::string> ReadProperty(Display* display, Window window, Atom property, Atom type, int format) {
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long items = 0, bytesAfter = 0;
    unsigned char* data = nullptr;
    // The length argument counts 32-bit units, so the 4096 limit reads at most 16384 bytes;
    // anything longer is cut off and left in bytesAfter.
    if (XGetWindowProperty(display, window, property, 0, kMaxPropertyLongs, False, type, &actualType,
                           &actualFormat, &items, &bytesAfter, &data) != Success) {
        return std::nullopt;
    }
    std::optional<std::string> bytes;
    // A property with another type or format reads as nullopt, just like a failed call, but the
    // buffer is still freed below.
    if (data != nullptr && actualType == type && actualFormat == format) {
        // Format 32 items are longs in memory, whatever their size on the wire.
        const std::size_t itemSize = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
        // For example, one format-32 item is 8 bytes on a 64-bit build, so a single window id
        // yields a string of sizeof(long) bytes.
        bytes.emplace(reinterpret_cast<const char*>(data), items * itemSize);
    }
    if (data != nullptr) XFree(data);
    return bytes;
}

Window ActiveWindow(Display* display) {
    const Atom netActive = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    const auto bytes = ReadProperty(display, DefaultRootWindow(display), netActive, XA_WINDOW, 32);
    // Only the first long is read; an empty or missing property falls through to the focus window.
    if (bytes && bytes->size() >= sizeof(long)) {
        long window = 0;
        std::memcpy(&window, bytes->data(), sizeof window);
        if (window != None) return static_cast<Window>(window);
    }
    // No EWMH window manager: the focus window, which may be a child of the
    // top-level window that carries the title.
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // PointerRoot means focus follows the pointer and names no window, so it counts as no active
    // window.
    if (focus == None || focus == PointerRoot) return None;
    return focus;
}

std::optional<std::string> WmNameUtf8(Display* display, Window window) {
    XTextProperty property{};
    if (XGetWMName(display, window, &property) == 0 || property.value == nullptr) return std::nullopt;
    std::optional<std::string> name;
    char** list = nullptr;
    int count = 0;
    // Negative results are errors; positive ones count characters that could not be converted, and
    // such partial conversions are still accepted.
    if (Xutf8TextPropertyToTextList(display, &property, &list, &count) >= Success && count > 0 && list) {
        name.emplace(list[0]);
    }
    if (list != nullptr) XFreeStringList(list);
    XFree(property.value);
    return name;
}

std::optional<std::string> TitleOf(Display* display, Window window) {
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    // An empty _NET_WM_NAME counts as absent, so WM_NAME is tried next.
    if (auto name = ReadProperty(display, window, netName, utf8, 8); name && !name->empty()) return name;
    return WmNameUtf8(display, window);
}

}  // namespace

std::unique_ptr<XSession> XSession::Open() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return nullptr;
    return std::unique_ptr<XSession>(new XSession(display));
}

XSession::XSession(void* display) : display_(display) {}

XSession::~XSession() { XCloseDisplay(D(display_)); }

// The result fits a KeyCode because X keycodes run 8 to 255; 0 also covers keys with no keysym
// mapping.
std::uint16_t XSession::keycodeOf(std::uint16_t virtualKey) {
    const KeySym keysym = KeysymOfVirtualKey(virtualKey);
    if (keysym == NoSymbol) return 0;
    return XKeysymToKeycode(D(display_), keysym);
}

void XSession::sendKeyRun(const std::vector<KeyInput>& records) {
    Display* display = D(display_);
    // Every fake event up to XUngrabServer is handled before any other client's request.
    XGrabServer(display);
    char keymap[32] = {};
    XQueryKeymap(display, keymap);
    std::bitset<256> down;
    // XQueryKeymap gives one bit per keycode, low bit first; for example, keycode 38 is bit 6 of
    // byte 4.
    for (int code = 0; code < 256; ++code) down[code] = (keymap[code / 8] >> (code % 8)) & 1;

    for (const KeyInput& record : records) {
        const KeyCode code = static_cast<KeyCode>(keycodeOf(record.virtualKey));
        if (code == 0) continue;
        if (record.isRelease()) {
            // Only releases are filtered; a press of a key already down is still sent, and the key
            // stays marked down.
            if (!down[code]) continue;
            XTestFakeKeyEvent(display, code, False, CurrentTime);
            down[code] = false;
        } else {
            XTestFakeKeyEvent(display, code, True, CurrentTime);
            down[code] = true;
        }
    }
    XUngrabServer(display);
    // The sync waits until the server has handled the whole run before returning.
    XSync(display, False);
}

std::u16string XSession::activeWindowTitle() {
    Display* display = D(display_);
    IgnoreXErrors guard(display);
    Window window = ActiveWindow(display);
    // Walk up from a focus child to the first window that has a title.
    while (window != None) {
        if (auto title = TitleOf(display, window)) return Utf8ToUtf16(*title).value_or(u"");
        Window root = None, parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        // A failed query, for example on a window destroyed meanwhile, ends the walk with an empty
        // title.
        if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) break;
        if (children != nullptr) XFree(children);
        // Once the parent is the root, the window just checked was top-level and had no title, so
        // nothing further up is tried.
        if (parent == root) break;
        window = parent;
    }
    return {};
}

void XSession::keepAbove(NativeWindow window) {
    Display* display = D(display_);
    IgnoreXErrors guard(display);
    const Window target = static_cast<Window>(window);
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom above = XInternAtom(display, "_NET_WM_STATE_ABOVE", False);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, target, &attributes) == 0) return;

    // The target is read first so that an invalid window id returns quietly under the guard.
    if (attributes.map_state == IsUnmapped) {
        // The window manager only honours requests for mapped windows; an
        // unmapped one gets the state it will read when it maps the window.
        const auto current = ReadProperty(display, target, state, XA_ATOM, 32);
        if (current) {
            for (std::size_t at = 0; at + sizeof(long) <= current->size(); at += sizeof(long)) {
                long atom = 0;
                std::memcpy(&atom, current->data() + at, sizeof atom);
                // An ABOVE atom already present means nothing is appended, so repeated calls never
                // list it twice.
                if (static_cast<Atom>(atom) == above) return;
            }
        }
        const long value = static_cast<long>(above);
        XChangeProperty(display, target, state, XA_ATOM, 32, PropModeAppend,
                        reinterpret_cast<const unsigned char*>(&value), 1);
        return;
    }

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = state;
    event.xclient.format = 32;
    // EWMH layout: l[1] is the first state to change, 0 in l[2] means there is no second one, and
    // l[3] gives the source.
    event.xclient.data.l[0] = kNetWmStateAdd;
    event.xclient.data.l[1] = static_cast<long>(above);
    event.xclient.data.l[2] = 0;
    event.xclient.data.l[3] = kSourceApplication;
    // The window manager receives the request because it holds substructure redirect on the root
    // window.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
}

// Both sizes are those of the default screen of the display opened from $DISPLAY.
int XSession::screenWidthPixels() const { return DisplayWidth(D(display_), DefaultScreen(D(display_))); }

int XSession::screenHeightPixels() const { return DisplayHeight(D(display_), DefaultScreen(D(display_))); }

}  // namespace mokuza::platform::x11
