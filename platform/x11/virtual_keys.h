#pragma once
// Windows virtual-key codes as X keysyms, for injecting the key batches on
// X11. Only keys the program can send are mapped.

#include <cstdint>

namespace mokuza::platform::x11 {

// The X keysym for a Windows virtual-key code; 0 (NoSymbol) for keys with no
// counterpart here. Letters map to their lower-case keysym (the key, not the
// character), digits to the digit keys, modifiers to their left-hand key.
unsigned long KeysymOfVirtualKey(std::uint16_t virtualKey);

}  // namespace mokuza::platform::x11
