#pragma once
// The operating system's network for the time service: HTTP(S) through
// libcurl (certificates checked against the system's store, the proxy taken
// from http_proxy / https_proxy / no_proxy like other programs), UDP through
// a connected datagram socket waited on with poll().

#include "platform/network.h"

namespace mokuza::platform {

class SystemNetwork final : public Network {
public:
    SystemNetwork() = default;
    SystemNetwork(const SystemNetwork&) = delete;
    SystemNetwork& operator=(const SystemNetwork&) = delete;

    HttpReply httpGet(std::string_view url, std::chrono::milliseconds timeout) override;
    UdpReply udpExchange(std::string_view host, std::uint16_t port, std::string_view request,
                         std::chrono::milliseconds timeout) override;
};

}  // namespace mokuza::platform
