/*
 * Turns time source addresses, https or http JSON endpoints and ntp servers, into
 * TimeServiceConfig, reads them from timeserver.dt line by line, and chooses between a
 * command-line source and the settings files. ApplyTimeSource picks ApplyJson or ApplyNtp by
 * scheme, and both check host and port through SplitHostPort. Each accepted line overwrites the
 * JSON URL or the NTP server, so a later line of the same kind wins. The first bad line stops
 * reading with a Japanese message that quotes it.
 */
#include "time/time_config.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "core/read_file.h"
#include "core/utf.h"

namespace mokuza {
namespace {

// Dropped from the start of the file so the first line still parses.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr unsigned kHighestPort = 65535;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char lower, char c) { return lower == std::tolower(static_cast<unsigned char>(c)); });
}

std::string_view TrimLine(std::string_view line) {
    // Carriage return counts as blank, so CRLF lines from getline leave no trailing '\r'.
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    while (!line.empty() && isBlank(line.back())) line.remove_suffix(1);
    return line;
}

// Printable ASCII without blanks: what an address may hold.
bool IsPlainAddress(std::string_view text) {
    // Bytes from 0x80 up fail whether char is signed or unsigned, so any non-ASCII address is
    // refused.
    return std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

// The message quotes the source and names the three accepted schemes.
Failure Unreadable(std::string_view source) {
    return Failure{u"時刻の取得先「" + u16(source) +
                   u"」を読めません。https://、http:// または ntp:// で始まるアドレスを書いてください。"};
}

// "host", "host:port", "[v6]" or "[v6]:port" into host and port.
bool SplitHostPort(std::string_view authority, std::string& host, std::uint16_t& port) {
    std::string_view portText;
    // Bracketed IPv6 literal: "[::1]:8080" gives host "::1" and port 8080; "[]" leaves the host
    // empty and is refused below.
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = std::string(authority.substr(1, close - 1));
        const std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (!rest.starts_with(':')) return false;
            portText = rest.substr(1);
            if (portText.empty()) return false;
        }
    } else {
        // Split at the first colon, so "a:b:c" leaves "b:c" as the port text, which the digit test
        // refuses.
        const auto colon = authority.find(':');
        host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) {
            portText = authority.substr(colon + 1);
            if (portText.empty()) return false;
        }
    }
    if (host.empty()) return false;
    // With no port text the caller's port stays as it was: kNtpPort from NtpServer, or 0 in
    // ApplyJson.
    if (!portText.empty()) {
        // At most five digits, so stoul cannot overflow; 0 and values above 65535 are refused.
        if (portText.size() > 5 || !std::all_of(portText.begin(), portText.end(), ::isdigit)) return false;
        const unsigned value = static_cast<unsigned>(std::stoul(std::string(portText)));
        if (value == 0 || value > kHighestPort) return false;
        port = static_cast<std::uint16_t>(value);
    }
    return true;
}

Status ApplyNtp(std::string_view source, std::string_view rest, TimeServiceConfig& config) {
    if (rest.ends_with('/')) rest.remove_suffix(1);
    // Any path, query, fragment or user part makes the address unreadable.
    if (rest.find_first_of("/?#@") != std::string_view::npos) return Unreadable(source);
    NtpServer server;
    if (!SplitHostPort(rest, server.host, server.port)) return Unreadable(source);
    // The whole server is replaced, so a port from an earlier ntp line does not carry over.
    config.ntp = server;
    return success();
}

Status ApplyJson(std::string_view source, std::string_view afterScheme, TimeServiceConfig& config) {
    const auto pathStart = afterScheme.find_first_of("/?#");
    const std::string_view authority = afterScheme.substr(0, pathStart);
    std::string host;
    std::uint16_t port = 0;
    // Host and port are parsed only to check them; the URL is kept as written.
    if (authority.find('@') != std::string_view::npos || !SplitHostPort(authority, host, port)) {
        return Unreadable(source);
    }
    std::string url(source);
    const std::string_view path =
        pathStart == std::string_view::npos ? std::string_view{} : afterScheme.substr(pathStart);
    // The host root stands for the service's usual place.
    if (path.empty() || path == "/") {
        url = std::string(source.substr(0, source.size() - path.size())) + std::string(kJsonServicePath);
    }
    config.jsonUrl = url;
    return success();
}

}  // namespace

Status ApplyTimeSource(std::string_view source, TimeServiceConfig& config) {
    // Empty input, blanks and non-ASCII are refused before any scheme is tried.
    if (source.empty() || !IsPlainAddress(source)) return Unreadable(source);
    for (std::string_view scheme : {"https://", "http://"}) {
        if (StartsWithNoCase(source, scheme)) return ApplyJson(source, source.substr(scheme.size()), config);
    }
    constexpr std::string_view kNtpScheme = "ntp://";
    if (StartsWithNoCase(source, kNtpScheme)) return ApplyNtp(source, source.substr(kNtpScheme.size()), config);
    return Unreadable(source);
}

Expected<TimeServiceConfig> ReadTimeServerFile(const std::filesystem::path& folder) {
    TimeServiceConfig config;
    const std::filesystem::path path = folder / kTimeServerFile;
    FileProblem problem = FileProblem::None;
    auto content = ReadWholeFile(path, kSettingsFileLimit, &problem);
    // A missing file is not an error: the defaults are returned.
    if (problem == FileProblem::Missing) return config;
    if (!content) return Failure{content.error()};
    std::string& text = *content;
    if (std::string_view(text).starts_with(kUtf8Bom)) text.erase(0, kUtf8Bom.size());
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::string_view source = TrimLine(line);
        // Lines are trimmed first, so an indented "#" line is a comment too.
        if (source.empty() || source.starts_with('#')) continue;
        if (Status applied = ApplyTimeSource(source, config); !applied) {
            // The file name is put before the message so the user knows where the bad line is.
            return Failure{u"timeserver.dt: " + applied.error()};
        }
    }
    return config;
}

Expected<TimeServiceSettings> FindTimeServiceSettings(const std::filesystem::path& userFolder,
                                                      const std::vector<std::filesystem::path>& systemFolders) {
    const auto file = FindSettingsFile(userFolder, systemFolders, kTimeServerFile);
    // No file in any folder gives the defaults with an empty file path.
    if (!file) return TimeServiceSettings{};
    // The file's own folder is passed, since ReadTimeServerFile joins kTimeServerFile to it again.
    auto config = ReadTimeServerFile(file->parent_path());
    if (!config) return Failure{config.error()};
    return TimeServiceSettings{.config = std::move(*config), .file = *file};
}

Expected<TimeServiceSettings> ChooseTimeServiceSettings(const std::string* commandLineSource,
                                                        const std::filesystem::path* configFolder,
                                                        const SettingsFolders& folders) {
    // A command-line source is applied to the defaults and no file is read; a JSON source
    // therefore keeps the default NTP server behind it.
    if (commandLineSource) {
        TimeServiceSettings settings;
        if (Status applied = ApplyTimeSource(*commandLineSource, settings.config); !applied) {
            return Failure{applied.error()};
        }
        return settings;
    }
    std::vector<std::filesystem::path> searched = folders.system;
    // With --config, that folder is searched first, then the user's folder, then the system
    // folders; an empty user folder is left out.
    if (!folders.user.empty()) searched.insert(searched.begin(), folders.user);
    if (configFolder) return FindTimeServiceSettings(*configFolder, searched);
    return FindTimeServiceSettings(folders.user, folders.system);
}

std::string NtpSourceName(const NtpServer& server) {
    const bool bracket = server.host.find(':') != std::string::npos;
    return "ntp://" + (bracket ? "[" + server.host + "]" : server.host) + ":" + std::to_string(server.port);
}

}  // namespace mokuza
