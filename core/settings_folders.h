#pragma once
// Where the settings files and the scratch seal files live, for the desktop
// program and the command-line tool alike.
//
// An installed program keeps the user's settings in $XDG_CONFIG_HOME/mokuzaex
// (~/.config/mokuzaex) and its scratch seal files in the user's runtime
// folder ($XDG_RUNTIME_DIR/mokuzaex), which nobody else may enter. An office
// puts its defaults (timeserver.dt, and organi.dt, namae.dt, stpmode.dt for a
// user who has none) in /etc/xdg/mokuzaex, or the folders $XDG_CONFIG_DIRS
// names. A portable copy keeps everything beside the program.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/expected.h"

namespace mokuza {

// Name of the program's folder under each XDG folder.
inline constexpr const char* kSettingsFolderName = "mokuzaex";
// A file of this name beside the program makes the copy portable.
inline constexpr const char* kPortableMarkerFile = "portable";
// The time service's sources (time/time_config.h reads it).
inline constexpr const char* kTimeServerFile = "timeserver.dt";

// The parts of the environment the choice depends on; unset variables are
// nullopt.
struct SettingsEnvironment {
    std::optional<std::string> xdgConfigHome;
    std::optional<std::string> xdgConfigDirs;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> xdgRuntimeDir;
    std::optional<std::string> home;
    std::optional<std::string> path;  // $PATH
};
SettingsEnvironment SettingsEnvironmentFromProcess();

struct SettingsFolders {
    // The user's settings: read first, and the only place they are saved.
    std::filesystem::path user;
    // The scratch seal files (dummyx.pic, dummy.pic).
    std::filesystem::path scratch;
    // The office's defaults, most important first; read only.
    std::vector<std::filesystem::path> system;
    // Settings beside the program.
    bool portable = false;
    // Folders that earlier versions wrote settings into, most recent first;
    // PrepareSettingsFolders moves their files to `user` once.
    std::vector<std::filesystem::path> earlier;
};

// Every settings file the program reads, in the user's folder or the system's.
inline constexpr std::string_view kSettingsFileNames[] = {"organi.dt", "namae.dt", "stpmode.dt", kTimeServerFile};

// Portable when the program folder holds a file named "portable", or already
// holds settings files and is not a folder on $PATH: a folder on PATH is
// where binaries are installed (~/.local/bin, /usr/bin), and settings files
// found there were left by an earlier version that wrote beside the program;
// they are moved to the user's folder instead.
bool IsPortableCopy(const std::filesystem::path& programFolder, const SettingsEnvironment& environment);

// Decides the folders; touches nothing. Fails (with a Japanese message) only
// when no user folder can be named: no usable XDG_CONFIG_HOME and no HOME.
Expected<SettingsFolders> LocateSettingsFolders(const std::filesystem::path& programFolder,
                                                const SettingsEnvironment& environment);

// Makes the user and scratch folders (mode 700 for what it creates) and, when
// the user's folder holds no settings file yet, moves those of the first
// earlier folder that has any into it. A scratch folder that cannot be made
// safely (not ours, a symlink) becomes the user's folder. Fails with a
// Japanese message naming the folder that cannot be written or the file that
// cannot be moved; the folders still say where the settings are read from.
Status PrepareSettingsFolders(SettingsFolders& folders);

// LocateSettingsFolders, then PrepareSettingsFolders.
Expected<SettingsFolders> ChooseSettingsFolders(const std::filesystem::path& programFolder,
                                                const SettingsEnvironment& environment);

// The file to read for `name`: the user's when it exists there (even an
// empty one: a user's own file is never overruled), else the first system
// folder's, else nullopt.
std::optional<std::filesystem::path> FindSettingsFile(const std::filesystem::path& userFolder,
                                                      const std::vector<std::filesystem::path>& systemFolders,
                                                      std::string_view name);

// $XDG_CONFIG_DIRS (or /etc/xdg when unset or empty), absolute entries only.
std::vector<std::filesystem::path> SystemConfigFolders(const SettingsEnvironment& environment);
// The same, each followed by "mokuzaex".
std::vector<std::filesystem::path> SystemSettingsFolders(const SettingsEnvironment& environment);

// $XDG_CONFIG_HOME, or ~/.config when it is unset, empty or relative;
// nullopt without either.
std::optional<std::filesystem::path> UserConfigFolder(const SettingsEnvironment& environment);

// The folder of the running program's file; empty when it cannot be told.
std::filesystem::path RunningProgramFolder();

// True when a file can be created in folder (a real try: permission bits
// alone do not tell for root, ACLs or read-only mounts).
bool IsWritableFolder(const std::filesystem::path& folder);

}  // namespace mokuza
