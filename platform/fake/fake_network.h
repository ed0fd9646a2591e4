#pragma once
// A network that answers from a script: each call takes the next scripted
// reply of its kind and records what was asked. With nothing scripted a call
// reports Unreachable, as a machine without a network would.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/network.h"

namespace mokuza::platform {

class FakeNetwork : public Network {
public:
    struct HttpRequest {
        std::string url;
        std::chrono::milliseconds timeout{0};
    };
    struct UdpRequest {
        std::string host;
        std::uint16_t port = 0;
        std::string request;
        std::chrono::milliseconds timeout{0};
    };

    // elapsed is how long the call takes on the fake clock (see
    // setClockAdvancer); a scripted TimedOut usually takes its whole timeout.
    void scriptHttp(HttpReply reply, std::chrono::milliseconds elapsed = std::chrono::milliseconds{0});
    void scriptUdp(UdpReply reply, std::chrono::milliseconds elapsed = std::chrono::milliseconds{0});
    // Convenience: an Ok reply with status 200 and this body.
    void scriptHttpBody(std::string body, std::chrono::milliseconds elapsed = std::chrono::milliseconds{0});

    // Called with each scripted reply's elapsed time; FakePlatform wires its
    // clock here so that network time shows in now().
    void setClockAdvancer(std::function<void(std::chrono::milliseconds)> advance);

    const std::vector<HttpRequest>& httpRequests() const { return httpRequests_; }
    const std::vector<UdpRequest>& udpRequests() const { return udpRequests_; }
    std::size_t unusedReplies() const { return http_.size() + udp_.size(); }

    HttpReply httpGet(std::string_view url, std::chrono::milliseconds timeout) override;
    UdpReply udpExchange(std::string_view host, std::uint16_t port, std::string_view request,
                         std::chrono::milliseconds timeout) override;

private:
    template <class Reply>
    struct Scripted {
        Reply reply;
        std::chrono::milliseconds elapsed;
    };
    std::deque<Scripted<HttpReply>> http_;
    std::deque<Scripted<UdpReply>> udp_;
    std::vector<HttpRequest> httpRequests_;
    std::vector<UdpRequest> udpRequests_;
    std::function<void(std::chrono::milliseconds)> advance_;
};

}  // namespace mokuza::platform
