/*
 * Builds the time service settings for `mokuza time` and `mokuza seal` from the process
 * environment and the program's folder, plus an optional --config folder made absolute. A second
 * function writes the report line about which timeserver.dt was used.
 */
#include "cli/time_settings.h"

#include <filesystem>

#include "core/settings_folders.h"

namespace mokuza::cli {

Expected<TimeServiceSettings> TimeSettingsForCommandLine(const std::string* commandLineSource,
                                                         const std::string* configFolder) {
    const SettingsEnvironment environment = SettingsEnvironmentFromProcess();
    auto located = LocateSettingsFolders(RunningProgramFolder(), environment);
    // Without a home folder there is no user's file; the office's still counts.
    const SettingsFolders folders =
        located ? *located : SettingsFolders{.user = {}, .scratch = {}, .system = SystemSettingsFolders(environment)};
    std::filesystem::path config;
    if (configFolder) {
        std::error_code error;
        config = std::filesystem::absolute(std::filesystem::path(*configFolder), error).lexically_normal();
        // When the folder cannot be made absolute, the text as given is used, so a --config value
        // is never dropped.
        if (error) config = *configFolder;
    }
    return ChooseTimeServiceSettings(commandLineSource, configFolder ? &config : nullptr, folders);
}

std::string TimeServerFileLine(const TimeServiceSettings& settings, bool sourceGiven) {
    std::string line = std::string(kTimeServerFile) + " ";
    if (sourceGiven) return line + "not read (--source)";
    if (settings.file.empty()) return line + "none";
    return line + settings.file.string();
}

}  // namespace mokuza::cli
