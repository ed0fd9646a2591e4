#include "platform/fake/fake_network.h"

#include <utility>

namespace mokuza::platform {

void FakeNetwork::scriptHttp(HttpReply reply, std::chrono::milliseconds elapsed) {
    http_.push_back({std::move(reply), elapsed});
}

void FakeNetwork::scriptUdp(UdpReply reply, std::chrono::milliseconds elapsed) {
    udp_.push_back({std::move(reply), elapsed});
}

void FakeNetwork::scriptHttpBody(std::string body, std::chrono::milliseconds elapsed) {
    HttpReply reply;
    reply.outcome = NetOutcome::Ok;
    reply.status = 200;
    reply.body = std::move(body);
    scriptHttp(std::move(reply), elapsed);
}

void FakeNetwork::setClockAdvancer(std::function<void(std::chrono::milliseconds)> advance) {
    advance_ = std::move(advance);
}

HttpReply FakeNetwork::httpGet(std::string_view url, std::chrono::milliseconds timeout) {
    httpRequests_.push_back({std::string(url), timeout});
    if (http_.empty()) {
        return {NetOutcome::Unreachable, 0, {}, "no scripted HTTP reply"};
    }
    Scripted<HttpReply> next = std::move(http_.front());
    http_.pop_front();
    if (advance_) advance_(next.elapsed);
    return next.reply;
}

UdpReply FakeNetwork::udpExchange(std::string_view host, std::uint16_t port, std::string_view request,
                                  std::chrono::milliseconds timeout) {
    udpRequests_.push_back({std::string(host), port, std::string(request), timeout});
    if (udp_.empty()) {
        return {NetOutcome::Unreachable, {}, "no scripted UDP reply"};
    }
    Scripted<UdpReply> next = std::move(udp_.front());
    udp_.pop_front();
    if (advance_) advance_(next.elapsed);
    return next.reply;
}

}  // namespace mokuza::platform
