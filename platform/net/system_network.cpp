#include "platform/net/system_network.h"

#include <curl/curl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace mokuza::platform {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// The time reply is a few dozen bytes; anything far larger is not it.
constexpr std::size_t kMaxReplyBytes = 64 * 1024;
constexpr long kMaxRedirects = 3;
// Large enough for any NTP packet with extensions.
constexpr std::size_t kDatagramBufferBytes = 2048;
constexpr const char* kUserAgent = "mokuza-time/3.0";

milliseconds Remaining(Clock::time_point deadline) {
    return std::max(milliseconds{0}, std::chrono::duration_cast<milliseconds>(deadline - Clock::now()));
}

// ---- HTTP ----------------------------------------------------------------

struct CurlEasyCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

bool CurlReady() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

struct Body {
    std::string bytes;
    bool overflowed = false;
};

std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* target) {
    auto* body = static_cast<Body*>(target);
    const std::size_t length = size * count;
    if (body->bytes.size() + length > kMaxReplyBytes) {
        body->overflowed = true;
        return 0;  // makes libcurl stop with CURLE_WRITE_ERROR
    }
    body->bytes.append(data, length);
    return length;
}

NetOutcome OutcomeOf(CURLcode code) {
    switch (code) {
        case CURLE_OK: return NetOutcome::Ok;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT: return NetOutcome::Unreachable;
        case CURLE_OPERATION_TIMEDOUT: return NetOutcome::TimedOut;
        default: return NetOutcome::Failed;
    }
}

// ---- UDP -----------------------------------------------------------------

class SocketHandle {
public:
    explicit SocketHandle(int fd) : fd_(fd) {}
    ~SocketHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

struct Address {
    int family = 0;
    sockaddr_storage storage{};
    socklen_t length = 0;
};

// A name lookup that the caller can stop waiting for: getaddrinfo() itself
// cannot be given a time limit, so it runs on a thread of its own that
// finishes in the background when the deadline has passed.
struct Lookup {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    int status = 0;
    std::vector<Address> addresses;
};

void RunLookup(const std::shared_ptr<Lookup>& lookup, const std::string& host, const std::string& service,
               int flags) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = flags;
    addrinfo* found = nullptr;
    const int status = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    std::vector<Address> addresses;
    for (addrinfo* entry = found; status == 0 && entry; entry = entry->ai_next) {
        Address address;
        address.family = entry->ai_family;
        address.length = static_cast<socklen_t>(std::min<std::size_t>(entry->ai_addrlen, sizeof address.storage));
        std::memcpy(&address.storage, entry->ai_addr, address.length);
        addresses.push_back(address);
    }
    if (found) ::freeaddrinfo(found);
    std::lock_guard lock(lookup->mutex);
    lookup->status = status;
    lookup->addresses = std::move(addresses);
    lookup->done = true;
    lookup->finished.notify_all();
}

struct Resolved {
    NetOutcome outcome = NetOutcome::Ok;
    std::vector<Address> addresses;
    std::string reason;
};

Resolved Resolve(const std::string& host, std::uint16_t port, Clock::time_point deadline) {
    const std::string service = std::to_string(port);
    // An address written as numbers needs no lookup and no thread.
    auto numeric = std::make_shared<Lookup>();
    RunLookup(numeric, host, service, AI_NUMERICHOST | AI_NUMERICSERV);
    if (numeric->status == 0) return {NetOutcome::Ok, numeric->addresses, ""};

    auto lookup = std::make_shared<Lookup>();
    try {
        std::thread([lookup, host, service] { RunLookup(lookup, host, service, AI_NUMERICSERV); }).detach();
    } catch (const std::system_error& error) {
        return {NetOutcome::Unreachable, {}, std::string("name lookup could not start: ") + error.what()};
    }
    std::unique_lock lock(lookup->mutex);
    if (!lookup->finished.wait_until(lock, deadline, [&] { return lookup->done; })) {
        return {NetOutcome::TimedOut, {}, "name lookup of " + host + " took too long"};
    }
    if (lookup->status != 0 || lookup->addresses.empty()) {
        return {NetOutcome::Unreachable, {}, host + ": " + ::gai_strerror(lookup->status)};
    }
    return {NetOutcome::Ok, lookup->addresses, ""};
}

// Waits for the one reply on a connected socket. A connected datagram socket
// only receives from the address it sent to, and learns of an ICMP "port
// unreachable" as ECONNREFUSED.
UdpReply AwaitDatagram(int fd, Clock::time_point deadline) {
    for (;;) {
        pollfd entry{fd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(Remaining(deadline).count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return {NetOutcome::Failed, "", std::string("poll: ") + std::strerror(errno)};
        if (ready == 0) return {NetOutcome::TimedOut, "", "no reply"};
        std::string buffer(kDatagramBufferBytes, '\0');
        const ssize_t received = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (received < 0 && errno == EINTR) continue;
        if (received < 0 && errno == ECONNREFUSED) return {NetOutcome::Unreachable, "", "port unreachable"};
        if (received < 0) return {NetOutcome::Failed, "", std::string("recv: ") + std::strerror(errno)};
        buffer.resize(static_cast<std::size_t>(received));
        return {NetOutcome::Ok, buffer, ""};
    }
}

}  // namespace

HttpReply SystemNetwork::httpGet(std::string_view url, milliseconds timeout) {
    if (timeout <= milliseconds{0}) return {NetOutcome::TimedOut, 0, "", "no time left"};
    if (!CurlReady()) return {NetOutcome::Unreachable, 0, "", "HTTP client could not be set up"};
    std::unique_ptr<CURL, CurlEasyCleanup> curl(curl_easy_init());
    if (!curl) return {NetOutcome::Unreachable, 0, "", "HTTP client could not be created"};

    const std::string address(url);
    const bool secure = address.size() >= 6 && curl_strnequal(address.c_str(), "https:", 6);
    Body body;
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // Follow a move of the service, but never from HTTPS down to HTTP.
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // The whole transfer, name lookup and connection included, ends by the
    // deadline. No signals: the lookup runs on libcurl's own thread.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    // CURLOPT_PROXY stays unset, so libcurl takes the proxy from the
    // environment as every other program on the machine does.

    const CURLcode code = curl_easy_perform(handle);
    HttpReply reply;
    reply.outcome = OutcomeOf(code);
    if (code == CURLE_OK) {
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &reply.status);
        reply.body = std::move(body.bytes);
    } else if (body.overflowed) {
        reply.reason = "reply larger than " + std::to_string(kMaxReplyBytes) + " bytes";
    } else {
        reply.reason = errorText[0] ? errorText : curl_easy_strerror(code);
    }
    return reply;
}

UdpReply SystemNetwork::udpExchange(std::string_view host, std::uint16_t port, std::string_view request,
                                    milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    if (timeout <= milliseconds{0}) return {NetOutcome::TimedOut, "", "no time left"};
    Resolved resolved = Resolve(std::string(host), port, deadline);
    if (resolved.outcome != NetOutcome::Ok) return {resolved.outcome, "", resolved.reason};

    // The first address that takes the request gets it; one that cannot be
    // reached at all (an IPv6 address without an IPv6 route) hands over to
    // the next.
    std::string lastError = "no address";
    for (const Address& address : resolved.addresses) {
        SocketHandle socket(::socket(address.family, SOCK_DGRAM | SOCK_CLOEXEC, 0));
        if (socket.get() < 0) {
            lastError = std::string("socket: ") + std::strerror(errno);
            continue;
        }
        if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address.storage), address.length) != 0 ||
            ::send(socket.get(), request.data(), request.size(), 0) != static_cast<ssize_t>(request.size())) {
            lastError = std::string(host) + ": " + std::strerror(errno);
            continue;
        }
        return AwaitDatagram(socket.get(), deadline);
    }
    return {NetOutcome::Unreachable, "", lastError};
}

}  // namespace mokuza::platform
