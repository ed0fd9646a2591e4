/*
 * Turns key records into one comma-separated line, such as "Home up, Ctrl down", so a test can
 * compare a whole key sequence with one string.
 */
#include "platform/fake/key_trace.h"

#include <cstdio>

namespace mokuza::platform {

std::string VirtualKeyName(std::uint16_t virtualKey) {
    switch (virtualKey) {
        case 0x0D: return "Enter";
        case 0x10: return "Shift";
        case 0x11: return "Ctrl";
        case 0x23: return "End";
        case 0x24: return "Home";
        case 0x26: return "Up";
        default: break;
    }
    // Letters and digits need no table: the code is cast straight to its character, so 'A' prints
    // as "A".
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9')) {
        return std::string(1, static_cast<char>(virtualKey));
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "VK 0x%02X", static_cast<unsigned>(virtualKey));
    return buffer;
}

std::string KeyTrace(const std::vector<KeyInput>& records) {
    std::string trace;
    for (const KeyInput& record : records) {
        // The separator goes before every record but the first, so an empty list gives an empty
        // string.
        if (!trace.empty()) trace += ", ";
        trace += VirtualKeyName(record.virtualKey);
        trace += record.isRelease() ? " up" : " down";
    }
    return trace;
}

}  // namespace mokuza::platform
