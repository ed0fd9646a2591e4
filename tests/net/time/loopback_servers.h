#pragma once
// Small servers on 127.0.0.1 for the time service's tests and benchmark: an
// HTTP server that answers every request with one fixed reply (or accepts
// and never answers), and an NTP server that answers through a function of
// the request (or receives and never answers). Each runs on a thread of its
// own on an ephemeral port and stops when destroyed.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace mokuza::test {

// How long a server thread sleeps in poll() between looks at its stop flag.
inline constexpr int kServerPollMillis = 50;

class LoopbackServer {
public:
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    virtual ~LoopbackServer() = default;
    std::uint16_t port() const { return port_; }

protected:
    explicit LoopbackServer(int type) {
        fd_ = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("cannot bind a loopback socket");
        }
        port_ = ntohs(address.sin_port);
    }
    void start() { thread_ = std::thread([this] { loop(); }); }
    // Every derived destructor calls this before its members go.
    void stop() {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    // Waits up to kServerPollMillis for the socket to become readable.
    bool readable(int fd) const {
        pollfd entry{fd, POLLIN, 0};
        return ::poll(&entry, 1, kServerPollMillis) > 0;
    }
    bool stopping() const { return stopping_; }
    virtual void loop() = 0;

    int fd_ = -1;

private:
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

class LoopbackHttpServer : public LoopbackServer {
public:
    // status 0: accept, read the request and never answer.
    LoopbackHttpServer(int status, std::string body) : LoopbackServer(SOCK_STREAM), status_(status), body_(std::move(body)) {
        ::listen(fd_, 16);
        start();
    }
    ~LoopbackHttpServer() override {
        stop();
        for (int held : held_) ::close(held);
    }
    std::string url(const std::string& path = "/cgi-bin/json") const {
        return "http://127.0.0.1:" + std::to_string(port()) + path;
    }
    // The first line of every request received so far.
    std::vector<std::string> requestLines() const {
        std::lock_guard lock(mutex_);
        return requestLines_;
    }

private:
    void loop() override {
        while (!stopping()) {
            if (!readable(fd_)) continue;
            const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            std::string request;
            char buffer[1024];
            while (request.find("\r\n\r\n") == std::string::npos && !stopping()) {
                if (!readable(client)) continue;
                const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                if (got <= 0) break;
                request.append(buffer, static_cast<std::size_t>(got));
            }
            {
                std::lock_guard lock(mutex_);
                requestLines_.push_back(request.substr(0, request.find("\r\n")));
            }
            if (status_ == 0) {
                held_.push_back(client);
                continue;
            }
            const std::string reply = "HTTP/1.1 " + std::to_string(status_) + " Reply\r\nContent-Type: application/json\r\n" +
                                      "Content-Length: " + std::to_string(body_.size()) +
                                      "\r\nConnection: close\r\n\r\n" + body_;
            ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }

    int status_;
    std::string body_;
    std::vector<int> held_;
    mutable std::mutex mutex_;
    std::vector<std::string> requestLines_;
};

class LoopbackNtpServer : public LoopbackServer {
public:
    // Makes the reply datagram from the request; nullptr: never answer.
    using Responder = std::function<std::string(const std::string& request)>;
    explicit LoopbackNtpServer(Responder responder) : LoopbackServer(SOCK_DGRAM), responder_(std::move(responder)) {
        start();
    }
    ~LoopbackNtpServer() override { stop(); }
    int requestsSeen() const { return requests_; }

private:
    void loop() override {
        while (!stopping()) {
            if (!readable(fd_)) continue;
            char buffer[2048];
            sockaddr_storage from{};
            socklen_t length = sizeof from;
            const ssize_t got = ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
            if (got < 0) continue;
            ++requests_;
            if (!responder_) continue;
            const std::string reply = responder_(std::string(buffer, static_cast<std::size_t>(got)));
            ::sendto(fd_, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), length);
        }
    }

    Responder responder_;
    std::atomic<int> requests_{0};
};

// A loopback port with nothing behind it: bound once, then closed.
inline std::uint16_t ClosedPort(int type) {
    const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), length);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// NTP reply of a stratum-1 server for the Unix time given, echoing the
// request's transmit field as its originate field.
inline std::string NtpServerReply(const std::string& request, std::uint32_t unixSeconds, std::uint32_t fraction = 0,
                                  std::uint8_t header = (4 << 3) | 4, std::uint8_t stratum = 1) {
    constexpr std::uint32_t kUnixToNtp = 2208988800u;
    std::string packet(48, '\0');
    packet[0] = static_cast<char>(header);
    packet[1] = static_cast<char>(stratum);
    if (request.size() >= 48) packet.replace(24, 8, request.substr(40, 8));
    const std::uint32_t seconds = unixSeconds + kUnixToNtp;
    for (int i = 0; i < 4; ++i) {
        packet[32 + i] = packet[40 + i] = static_cast<char>(seconds >> (24 - 8 * i));
        packet[44 + i] = static_cast<char>(fraction >> (24 - 8 * i));
    }
    return packet;
}

}  // namespace mokuza::test
