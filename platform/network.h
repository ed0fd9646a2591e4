#pragma once
// The network as the time service needs it: one HTTP GET and one UDP
// request/reply exchange, each bounded by a deadline. Implemented with
// libcurl and BSD sockets in platform/net/, and by fakes in tests.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace mokuza::platform {

enum class NetOutcome {
    Ok,           // a reply arrived (for HTTP: any status; check status)
    Unreachable,  // no client, name not resolved, connection refused
    TimedOut,     // nothing arrived before the deadline
    Failed,       // transfer broke off, TLS refused, reply unreadable
};

struct HttpReply {
    NetOutcome outcome = NetOutcome::Failed;
    long status = 0;       // HTTP status code when outcome is Ok
    std::string body;      // the reply's bytes as received
    std::string reason;    // what went wrong, for logs and `mokuza time`
};

struct UdpReply {
    NetOutcome outcome = NetOutcome::Failed;
    std::string datagram;  // the first datagram that came back
    std::string reason;
};

class Network {
public:
    virtual ~Network() = default;
    // GET url, following no redirects to other schemes, with certificate
    // checks on and the system's proxy settings honoured. Returns by timeout.
    virtual HttpReply httpGet(std::string_view url, std::chrono::milliseconds timeout) = 0;
    // Sends request to host:port over UDP and waits for one reply datagram
    // from that address until timeout.
    virtual UdpReply udpExchange(std::string_view host, std::uint16_t port, std::string_view request,
                                 std::chrono::milliseconds timeout) = 0;
};

}  // namespace mokuza::platform
