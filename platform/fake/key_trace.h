#pragma once
// Readable form of key records for test assertions:
// "Home up, Home up, Ctrl down, V down, End up, Shift up".

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace mokuza::platform {

// "Ctrl", "Shift", "Home", "End", "Enter", "Up", "A".."Z", "0".."9";
// anything else as "VK 0x2E".
std::string VirtualKeyName(std::uint16_t virtualKey);
std::string KeyTrace(const std::vector<KeyInput>& records);

}  // namespace mokuza::platform
