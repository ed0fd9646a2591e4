#pragma once
// Stand-in when the program is built without the network library: every
// request reports Unreachable, so the time service falls back to the PC clock.

#include "platform/network.h"

namespace mokuza::platform::x11 {

class UnreachableNetwork final : public Network {
public:
    HttpReply httpGet(std::string_view, std::chrono::milliseconds) override {
        return {NetOutcome::Unreachable, 0, {}, "built without network support"};
    }
    UdpReply udpExchange(std::string_view, std::uint16_t, std::string_view, std::chrono::milliseconds) override {
        return {NetOutcome::Unreachable, {}, "built without network support"};
    }
};

}  // namespace mokuza::platform::x11
