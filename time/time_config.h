#pragma once
// Where TimeService asks for the time. By default the national NTP service;
// an office may name its own host of the JSON time service, or another NTP
// server, in the file timeserver.dt: the user's beside the settings files,
// else the office's in /etc/xdg/mokuzaex (core/settings_folders.h):
//
//   https://time.example.jp              JSON service ("/cgi-bin/json" is
//   https://time.example.jp/cgi-bin/json  added when the path is empty)
//   http://10.0.0.5:8080/cgi-bin/json
//   ntp://ntp.example.jp[:port]          NTP server in place of ntp.nict.jp
//
// One source a line; a JSON line and an ntp line may stand together. Blank
// lines and lines starting with "#" are ignored.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <vector>

#include "core/expected.h"
#include "core/settings_folders.h"
#include "time/sntp.h"

namespace mokuza {

inline constexpr std::string_view kDefaultNtpHost = "ntp.nict.jp";
// The path at which a host of the JSON service answers.
inline constexpr std::string_view kJsonServicePath = "/cgi-bin/json";
// All sources together may take this long before the PC clock is used, so a
// dead network holds up start-up or a stamp only briefly.
inline constexpr std::chrono::milliseconds kTimeServiceDeadline{3000};

struct NtpServer {
    std::string host{kDefaultNtpHost};
    std::uint16_t port = kNtpPort;
};

struct TimeServiceConfig {
    // Full URL of the JSON reply; empty when no JSON endpoint is set.
    std::string jsonUrl;
    NtpServer ntp;
    std::chrono::milliseconds deadline = kTimeServiceDeadline;
};

// Applies one source line (forms above) to config. A line that is none of
// the forms is refused with a Japanese message naming it.
Status ApplyTimeSource(std::string_view source, TimeServiceConfig& config);

// The configuration from folder/timeserver.dt; the defaults when the file
// does not exist. A file that cannot be read or holds a bad line is refused.
Expected<TimeServiceConfig> ReadTimeServerFile(const std::filesystem::path& folder);

// A configuration and the timeserver.dt it was read from (empty: none was
// found, the defaults apply).
struct TimeServiceSettings {
    TimeServiceConfig config;
    std::filesystem::path file;
};

// timeserver.dt from userFolder, else from the first of systemFolders that
// has one, else the defaults: the one lookup of the program and the tool.
Expected<TimeServiceSettings> FindTimeServiceSettings(const std::filesystem::path& userFolder,
                                                      const std::vector<std::filesystem::path>& systemFolders);

// What the command line and timeserver.dt decide together: the source given
// with `--source` (with the national NTP service behind a JSON endpoint;
// no file is read), else timeserver.dt of `--config DIR` when given, then of
// the user's folder, then of the system's; else the defaults.
Expected<TimeServiceSettings> ChooseTimeServiceSettings(const std::string* commandLineSource,
                                                        const std::filesystem::path* configFolder,
                                                        const SettingsFolders& folders);

// The NTP server as a source address, "ntp://host:port".
std::string NtpSourceName(const NtpServer& server);

}  // namespace mokuza
