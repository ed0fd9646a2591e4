/*
 * Maps the Windows virtual-key codes that the key batches use onto X keysyms, for injecting keys
 * on X11.
 */
#include "platform/x11/virtual_keys.h"

#include <X11/X.h>
#include <X11/keysym.h>

namespace mokuza::platform::x11 {

// Letter codes are the upper-case ASCII values and are shifted onto the lower-case keysym range by
// offset: 'C' (0x43) gives XK_a + 2, which is XK_c. Digits shift the same way from XK_0. Any code
// not listed returns NoSymbol.
unsigned long KeysymOfVirtualKey(std::uint16_t virtualKey) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') return XK_a + (virtualKey - 'A');
    if (virtualKey >= '0' && virtualKey <= '9') return XK_0 + (virtualKey - '0');
    switch (virtualKey) {
        case 0x08: return XK_BackSpace;
        case 0x09: return XK_Tab;
        case 0x0D: return XK_Return;
        case 0x10: return XK_Shift_L;
        case 0x11: return XK_Control_L;
        case 0x12: return XK_Alt_L;
        case 0x1B: return XK_Escape;
        case 0x20: return XK_space;
        case 0x21: return XK_Page_Up;
        case 0x22: return XK_Page_Down;
        case 0x23: return XK_End;
        case 0x24: return XK_Home;
        case 0x25: return XK_Left;
        case 0x26: return XK_Up;
        case 0x27: return XK_Right;
        case 0x28: return XK_Down;
        case 0x2D: return XK_Insert;
        case 0x2E: return XK_Delete;
        default: return NoSymbol;
    }
}

}  // namespace mokuza::platform::x11
