// The Windows body of the time service's network: HTTP(S) through WinHTTP
// (certificates checked against the Windows store, the proxy from the
// system's settings), UDP through a connected Winsock datagram socket.
#include "platform/net/system_network.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <winhttp.h>

#include <algorithm>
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
// A DWORD because WinHttpSetOption reads it through a pointer with sizeof.
constexpr DWORD kMaxRedirects = 3;
// Large enough for any NTP packet with extensions.
constexpr std::size_t kDatagramBufferBytes = 2048;
// Wide because WinHttpOpen takes a wide-character agent string.
constexpr const wchar_t* kUserAgent = L"mokuza-time/3.0";

// Clamped at zero so a passed deadline becomes a zero wait for WSAPoll rather than a negative one.
milliseconds Remaining(Clock::time_point deadline) {
    return std::max(milliseconds{0}, std::chrono::duration_cast<milliseconds>(deadline - Clock::now()));
}

// Converts UTF-8 to UTF-16 in two calls: the first only measures, the second fills a string of
// exactly that size.
std::wstring Widen(std::string_view text) {
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    // A failed measurement returns 0, so the result is an empty string rather than an error.
    std::wstring wide(static_cast<std::size_t>(std::max(n, 0)), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

std::string SystemMessage(DWORD code) {
    char* text = nullptr;
    // When winhttp.dll is loaded, its message table is searched before the system's, so WinHTTP
    // error codes get text too.
    HMODULE winhttp = GetModuleHandleW(L"winhttp.dll");
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM |
                        (winhttp ? FORMAT_MESSAGE_FROM_HMODULE : 0);
    const DWORD length = FormatMessageA(flags, winhttp, code, MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), reinterpret_cast<char*>(&text), 0, nullptr);
    // With no text found, the number alone is reported, for example "error 12002".
    std::string message = length && text ? std::string(text, length) : "error " + std::to_string(code);
    if (text) LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.')) message.pop_back();
    return message;
}

// ---- HTTP ----------------------------------------------------------------

struct InternetHandle {
    // Owns one WinHTTP handle and closes it on scope exit, so every early return in BlockingGet
    // releases the request, connection and session.
    HINTERNET handle = nullptr;
    explicit InternetHandle(HINTERNET h) : handle(h) {}
    ~InternetHandle() {
        if (handle) WinHttpCloseHandle(handle);
    }
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
};

// Only a failed lookup, a failed connect and a timeout are told apart; every other WinHTTP error
// counts as Failed.
NetOutcome OutcomeOf(DWORD error) {
    switch (error) {
        case ERROR_WINHTTP_NAME_NOT_RESOLVED:
        case ERROR_WINHTTP_CANNOT_CONNECT: return NetOutcome::Unreachable;
        case ERROR_WINHTTP_TIMEOUT: return NetOutcome::TimedOut;
        default: return NetOutcome::Failed;
    }
}

// One GET with WinHTTP's blocking calls. WinHTTP bounds each phase (lookup,
// connect, send, receive) on its own, not the whole; the caller waits for the
// one deadline and abandons the worker that runs this when it passes.
HttpReply BlockingGet(const std::wstring& url, milliseconds timeout) {
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    // A length of -1 makes WinHttpCrackUrl point into url instead of copying, so host and path
    // must be copied out while url is alive.
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(url.c_str(), 0, 0, &parts) || (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS))
        return {NetOutcome::Failed, 0, "", "not an http or https address"};
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
    // The query part, if any, is appended to the path so the request keeps it.
    path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (path.empty()) path = L"/";

    // The system's proxy settings (as the browser uses them); older systems
    // know only the proxy set with netsh.
    InternetHandle session(WinHttpOpen(kUserAgent, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    // Retried with the default proxy setting when the automatic one cannot be opened.
    if (!session.handle)
        session.handle = WinHttpOpen(kUserAgent, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
    if (!session.handle) return {NetOutcome::Unreachable, 0, "", "HTTP client could not be set up: " + SystemMessage(GetLastError())};
    // Each of resolve, connect, send and receive gets the whole budget: with 2000 ms, every phase
    // may take up to 2000 ms, so the total can exceed it.
    const int phase = static_cast<int>(std::max<milliseconds::rep>(timeout.count(), 1));
    WinHttpSetTimeouts(session.handle, phase, phase, phase, phase);
    // WinHttpCrackUrl fills nPort with the scheme's default port when the URL names none.
    InternetHandle connection(WinHttpConnect(session.handle, host.c_str(), parts.nPort, 0));
    if (!connection.handle) return {OutcomeOf(GetLastError()), 0, "", SystemMessage(GetLastError())};
    const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    InternetHandle request(WinHttpOpenRequest(connection.handle, L"GET", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                              WINHTTP_DEFAULT_ACCEPT_TYPES, secure ? WINHTTP_FLAG_SECURE : 0));
    if (!request.handle) return {OutcomeOf(GetLastError()), 0, "", SystemMessage(GetLastError())};
    // Follow a move of the service, but never from HTTPS down to HTTP.
    DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_DISALLOW_HTTPS_TO_HTTP;
    WinHttpSetOption(request.handle, WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy);
    DWORD redirects = kMaxRedirects;
    WinHttpSetOption(request.handle, WINHTTP_OPTION_MAX_HTTP_AUTOMATIC_REDIRECTS, &redirects, sizeof redirects);

    // Either failure ends the request; the error is read before anything else can overwrite it.
    if (!WinHttpSendRequest(request.handle, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !WinHttpReceiveResponse(request.handle, nullptr)) {
        const DWORD error = GetLastError();
        return {OutcomeOf(error), 0, "", SystemMessage(error)};
    }
    HttpReply reply;
    DWORD status = 0;
    DWORD size = sizeof status;
    // The status is read as a number; if the query fails it stays 0.
    WinHttpQueryHeaders(request.handle, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX, &status,
                        &size, WINHTTP_NO_HEADER_INDEX);
    for (;;) {
        char buffer[4096];
        DWORD got = 0;
        // Reads until WinHTTP reports zero bytes, which marks the end of the body.
        if (!WinHttpReadData(request.handle, buffer, sizeof buffer, &got)) {
            const DWORD error = GetLastError();
            return {OutcomeOf(error), 0, "", SystemMessage(error)};
        }
        if (got == 0) break;
        // Checked before appending: with 63,000 bytes held and 4,096 more arriving, the total
        // passes 65,536 and the reply fails without growing.
        if (reply.body.size() + got > kMaxReplyBytes)
            return {NetOutcome::Failed, 0, "", "reply larger than " + std::to_string(kMaxReplyBytes) + " bytes"};
        reply.body.append(buffer, got);
    }
    // Ok for any status that arrived; the caller decides what a 404 or 500 means.
    reply.outcome = NetOutcome::Ok;
    reply.status = static_cast<long>(status);
    return reply;
}

// What a worker hands back; shared, so an abandoned worker finishes into it
// after the caller has gone.
struct Pending {
    // Guards done and reply, which the worker writes and httpGet reads.
    std::mutex mutex;
    std::condition_variable finished;
    // Set together with reply under the mutex; it is the wait predicate, so a wakeup without it is
    // ignored.
    bool done = false;
    HttpReply reply;
};

// ---- UDP -----------------------------------------------------------------

bool WinsockReady() {
    // The function-local static starts Winsock once per process, even with several threads calling
    // at once.
    static const bool ready = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return ready;
}

// Closes the socket on scope exit, so each skipped address in udpExchange releases its socket
// before the next is tried.
class SocketHandle {
public:
    explicit SocketHandle(SOCKET s) : s_(s) {}
    ~SocketHandle() {
        if (s_ != INVALID_SOCKET) closesocket(s_);
    }
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;
    SOCKET get() const { return s_; }

private:
    SOCKET s_;
};

struct Address {
    int family = 0;
    sockaddr_storage storage{};
    // An int because Winsock's connect takes the address length as int.
    int length = 0;
};

// A name lookup that the caller can stop waiting for: getaddrinfo() cannot
// be given a time limit, so it runs on a thread of its own that finishes in
// the background when the deadline has passed.
struct Lookup {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    int status = 0;
    std::vector<Address> addresses;
};

// Called directly for numeric addresses and on a detached thread for names; results are published
// under the mutex and then waiters are woken.
void RunLookup(const std::shared_ptr<Lookup>& lookup, const std::string& host, const std::string& service, int flags) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_flags = flags;
    addrinfo* found = nullptr;
    const int status = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    std::vector<Address> addresses;
    // A nonzero status skips the loop, so a failed lookup publishes no addresses.
    for (addrinfo* entry = found; status == 0 && entry; entry = entry->ai_next) {
        Address address;
        address.family = entry->ai_family;
        // Clamped to the storage size so the copy cannot run past it.
        address.length = static_cast<int>(std::min<std::size_t>(entry->ai_addrlen, sizeof address.storage));
        std::memcpy(&address.storage, entry->ai_addr, static_cast<std::size_t>(address.length));
        addresses.push_back(address);
    }
    if (found) freeaddrinfo(found);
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
    // AI_NUMERICHOST fails at once for a name, so only real names pay for a thread.
    RunLookup(numeric, host, service, AI_NUMERICHOST | AI_NUMERICSERV);
    if (numeric->status == 0) return {NetOutcome::Ok, numeric->addresses, ""};

    auto lookup = std::make_shared<Lookup>();
    try {
        // The lambda holds its own shared_ptr and copies of host and service, so the thread can
        // finish safely after Resolve has returned on timeout.
        std::thread([lookup, host, service] { RunLookup(lookup, host, service, AI_NUMERICSERV); }).detach();
    } catch (const std::system_error& error) {
        return {NetOutcome::Unreachable, {}, std::string("name lookup could not start: ") + error.what()};
    }
    std::unique_lock lock(lookup->mutex);
    // wait_until returns false only when the deadline passes with done still unset.
    if (!lookup->finished.wait_until(lock, deadline, [&] { return lookup->done; }))
        return {NetOutcome::TimedOut, {}, "name lookup of " + host + " took too long"};
    if (lookup->status != 0 || lookup->addresses.empty())
        return {NetOutcome::Unreachable, {}, host + ": " + SystemMessage(static_cast<DWORD>(lookup->status))};
    return {NetOutcome::Ok, lookup->addresses, ""};
}

// Waits for the one reply on a connected socket. A connected datagram socket
// only receives from the address it sent to; Windows reports an ICMP "port
// unreachable" for it as WSAECONNRESET.
UdpReply AwaitDatagram(SOCKET s, Clock::time_point deadline) {
    for (;;) {
        WSAPOLLFD entry{};
        entry.fd = s;
        entry.events = POLLRDNORM;
        // The wait is recomputed from the shared deadline, so time spent resolving and sending is
        // already subtracted.
        const int ready = WSAPoll(&entry, 1, static_cast<INT>(Remaining(deadline).count()));
        if (ready == SOCKET_ERROR) return {NetOutcome::Failed, "", "poll: " + SystemMessage(static_cast<DWORD>(WSAGetLastError()))};
        if (ready == 0) return {NetOutcome::TimedOut, "", "no reply"};
        std::string buffer(kDatagramBufferBytes, '\0');
        const int received = recv(s, buffer.data(), static_cast<int>(buffer.size()), 0);
        if (received == SOCKET_ERROR) {
            const int error = WSAGetLastError();
            // Both codes mean the peer answered with "port unreachable".
            if (error == WSAECONNRESET || error == WSAECONNREFUSED) return {NetOutcome::Unreachable, "", "port unreachable"};
            // The datagram was larger than the buffer; Winsock filled the buffer with its first
            // 2048 bytes, which are returned as the reply.
            if (error == WSAEMSGSIZE) return {NetOutcome::Ok, buffer, ""};
            return {NetOutcome::Failed, "", "recv: " + SystemMessage(static_cast<DWORD>(error))};
        }
        // Cut to the bytes actually received.
        buffer.resize(static_cast<std::size_t>(received));
        return {NetOutcome::Ok, buffer, ""};
    }
}

}  // namespace

HttpReply SystemNetwork::httpGet(std::string_view url, milliseconds timeout) {
    if (timeout <= milliseconds{0}) return {NetOutcome::TimedOut, 0, "", "no time left"};
    // Taken once, so the wait below and the worker's phases start from the same moment.
    const Clock::time_point deadline = Clock::now() + timeout;
    auto pending = std::make_shared<Pending>();
    try {
        // The URL is converted before the thread starts; the worker gets the full timeout as its
        // per-phase budget.
        std::thread([pending, address = Widen(url), timeout] {
            HttpReply reply = BlockingGet(address, timeout);
            std::lock_guard lock(pending->mutex);
            pending->reply = std::move(reply);
            pending->done = true;
            pending->finished.notify_all();
        }).detach();
    } catch (const std::system_error& error) {
        return {NetOutcome::Unreachable, 0, "", std::string("HTTP request could not start: ") + error.what()};
    }
    std::unique_lock lock(pending->mutex);
    // On timeout the worker keeps running and later writes into pending, which its own shared_ptr
    // keeps alive.
    if (!pending->finished.wait_until(lock, deadline, [&] { return pending->done; }))
        return {NetOutcome::TimedOut, 0, "", "no reply in time"};
    // Moved out while the lock is still held, after done was seen set.
    return std::move(pending->reply);
}

UdpReply SystemNetwork::udpExchange(std::string_view host, std::uint16_t port, std::string_view request, milliseconds timeout) {
    // One deadline covers the lookup and the wait for the reply.
    const Clock::time_point deadline = Clock::now() + timeout;
    if (timeout <= milliseconds{0}) return {NetOutcome::TimedOut, "", "no time left"};
    if (!WinsockReady()) return {NetOutcome::Unreachable, "", "network could not be set up"};
    Resolved resolved = Resolve(std::string(host), port, deadline);
    if (resolved.outcome != NetOutcome::Ok) return {resolved.outcome, "", resolved.reason};

    // The first address that takes the request gets it; one that cannot be
    // reached at all (an IPv6 address without an IPv6 route) hands over to
    // the next.
    std::string lastError = "no address";
    for (const Address& address : resolved.addresses) {
        // Each address gets a fresh socket of its own family, IPv4 or IPv6.
        SocketHandle socket(::socket(address.family, SOCK_DGRAM, IPPROTO_UDP));
        if (socket.get() == INVALID_SOCKET) {
            lastError = "socket: " + SystemMessage(static_cast<DWORD>(WSAGetLastError()));
            continue;
        }
        // Connecting fixes the peer, so only its datagrams arrive; a send that takes fewer bytes
        // than the request counts as a failure.
        if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address.storage), address.length) != 0 ||
            ::send(socket.get(), request.data(), static_cast<int>(request.size()), 0) != static_cast<int>(request.size())) {
            // Overwritten by each failing address, so the reason reported is the last one's.
            lastError = std::string(host) + ": " + SystemMessage(static_cast<DWORD>(WSAGetLastError()));
            continue;
        }
        // Once one address has taken the request, a failed or missing reply does not move on to
        // the next.
        return AwaitDatagram(socket.get(), deadline);
    }
    // Reached only when no address could take the request.
    return {NetOutcome::Unreachable, "", lastError};
}

}  // namespace mokuza::platform
