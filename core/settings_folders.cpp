/*
 * Decides where the settings files, the scratch seal files and the office defaults live, then
 * creates those folders and moves settings left by earlier versions. LocateSettingsFolders works
 * only from the SettingsEnvironment passed in and from which files exist beside the program; it
 * creates nothing. PrepareSettingsFolders then creates the user and scratch folders and calls
 * MoveEarlierSettings, and ChooseSettingsFolders runs the two in that order. FindSettingsFile
 * later picks each file from the user folder first, then from the system folders in order.
 */
#include "core/settings_folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "core/utf.h"

namespace mokuza {
namespace {

namespace fs = std::filesystem;

// Folders this program makes hold a person's name: for the user alone.
constexpr mode_t kPrivateFolderMode = 0700;

// Unset gives nullopt, while a set but empty variable gives "", and AbsoluteFolder treats both the
// same.
std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

// The XDG rules: a variable that is unset, empty or not absolute is ignored.
std::optional<fs::path> AbsoluteFolder(const std::optional<std::string>& value) {
    if (!value || value->empty()) return std::nullopt;
    fs::path folder(*value);
    if (!folder.is_absolute()) return std::nullopt;
    return folder;
}

// Gives $XDG_DATA_HOME/mokuzaex, else $HOME/.local/share/mokuzaex. It is only consulted to find
// settings that earlier versions wrote there.
std::optional<fs::path> UserDataFolder(const SettingsEnvironment& environment) {
    if (auto folder = AbsoluteFolder(environment.xdgDataHome)) return *folder / kSettingsFolderName;
    if (auto home = AbsoluteFolder(environment.home)) return *home / ".local" / "share" / kSettingsFolderName;
    return std::nullopt;
}

bool Exists(const fs::path& path) {
    std::error_code error;
    // symlink_status does not follow links, so a dangling symlink counts as existing. Any error,
    // such as a parent that cannot be searched, counts as missing.
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

bool HoldsSettingsFiles(const fs::path& folder) {
    // True when any one of the names in kSettingsFileNames is present.
    return std::any_of(std::begin(kSettingsFileNames), std::end(kSettingsFileNames),
                       [&](std::string_view name) { return Exists(folder / name); });
}

// Splits PATH at each ':'. fs::equivalent compares file identity, so a symlink to a folder matches
// the folder. For "/usr/bin::/opt/x/bin" it tries /usr/bin, skips the empty entry, then tries
// /opt/x/bin. An entry that cannot be compared sets error and does not match.
bool IsOnPath(const fs::path& folder, const std::optional<std::string>& path) {
    if (!path) return false;
    std::string_view rest = *path;
    while (true) {
        const auto colon = rest.find(':');
        const std::string_view entry = rest.substr(0, colon);
        std::error_code error;
        // An empty entry stands for the current folder, which names no install.
        if (!entry.empty() && fs::equivalent(fs::path(entry), folder, error) && !error) return true;
        if (colon == std::string_view::npos) return false;
        rest.remove_prefix(colon + 1);
    }
}

// Creates every missing folder of path with mode 700, as the XDG rules ask.
bool MakePrivateFolders(const fs::path& path) {
    // Builds the path one component at a time: for "/home/u/.config/mokuzaex" it tries "/",
    // "/home", "/home/u" and so on. Components that already exist keep their mode; stat follows
    // symlinks, so a link to a folder passes. An empty path creates nothing and returns true.
    fs::path prefix;
    for (const fs::path& part : path) {
        prefix /= part;
        struct stat info {};
        if (::stat(prefix.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) return false;
            continue;
        }
        // EEXIST is tolerated because another process may create the same folder between the stat
        // and the mkdir.
        if (::mkdir(prefix.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// A folder that only this user can enter: made here when missing, never a
// symlink or someone else's (another local user may have created the name
// first in a shared place).
bool MakeOwnFolder(const fs::path& folder) {
    if (!MakePrivateFolders(folder.parent_path())) return false;
    if (::mkdir(folder.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) return false;
    struct stat info {};
    // lstat, unlike stat, sees a symlink as a non-directory, so a link planted under this name
    // fails here.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return false;
    // Strips group and other access from a folder that was already there. For example, mode 0755
    // gives 0755 & 077 = 055, which is not zero, so the folder is set to 0700.
    if ((info.st_mode & 077) != 0 && ::chmod(folder.c_str(), kPrivateFolderMode) != 0) return false;
    return true;
}

Status MoveFile(const fs::path& from, const fs::path& to) {
    std::error_code error;
    // rename fails when from and to are on different file systems, which leads to the copy below.
    fs::rename(from, to, error);
    if (!error) return success();
    // Another file system: copy, then remove the old one.
    error.clear();
    // copy_options::none makes the copy fail if `to` already exists. The original is removed only
    // after the copy succeeds.
    fs::copy_file(from, to, fs::copy_options::none, error);
    if (!error) fs::remove(from, error);
    if (error) {
        return Failure{u"設定ファイル " + u16(from.string()) + u" を " + u16(to.parent_path().string()) +
                       u" へ移せませんでした。"};
    }
    return success();
}

// Moves the settings files of the first earlier folder that has any.
Status MoveEarlierSettings(const SettingsFolders& folders) {
    // Returns at once when the user folder already holds any settings file, so files move only
    // into a folder that has none.
    if (HoldsSettingsFiles(folders.user)) return success();
    for (const fs::path& earlier : folders.earlier) {
        if (!HoldsSettingsFiles(earlier)) continue;
        for (std::string_view name : kSettingsFileNames) {
            if (!Exists(earlier / name)) continue;
            // The first move that fails ends the loop with its failure. Files moved before it stay
            // in the user folder.
            if (Status moved = MoveFile(earlier / name, folders.user / name); !moved) return moved;
        }
        // The old data folder goes when nothing else is left in it (a
        // program's folder never is empty: the program is in it).
        std::error_code ignored;
        // Errors are ignored here: a folder that is not empty, or cannot be removed, stays where
        // it is.
        if (fs::is_empty(earlier, ignored)) fs::remove(earlier, ignored);
        // Only the first earlier folder that holds files is emptied; any later ones are left
        // alone.
        return success();
    }
    return success();
}

// The home folder from the password database, for a process started
// without HOME (a cron job, some service managers).
std::optional<std::string> HomeOfThisUser() {
    // An empty HOME counts as unset. The fallback is the password entry for the effective user id.
    if (auto home = Variable("HOME"); home && !home->empty()) return home;
    if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_dir) return std::string(entry->pw_dir);
    return std::nullopt;
}

}  // namespace

SettingsEnvironment SettingsEnvironmentFromProcess() {
    return {
        .xdgConfigHome = Variable("XDG_CONFIG_HOME"),
        .xdgConfigDirs = Variable("XDG_CONFIG_DIRS"),
        .xdgDataHome = Variable("XDG_DATA_HOME"),
        .xdgRuntimeDir = Variable("XDG_RUNTIME_DIR"),
        .home = HomeOfThisUser(),
        .path = Variable("PATH"),
    };
}

fs::path RunningProgramFolder() {
    std::error_code error;
    // A Linux /proc link. When it cannot be read, the empty path is returned.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return program.parent_path();
}

bool IsWritableFolder(const fs::path& folder) {
    // The process id in the name keeps two processes from racing on one probe file. O_EXCL and
    // O_NOFOLLOW make an existing file or symlink of that name fail the test instead of being
    // opened.
    const fs::path probe = folder / (".mokuzaex-write-test-" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

bool IsPortableCopy(const fs::path& programFolder, const SettingsEnvironment& environment) {
    if (Exists(programFolder / kPortableMarkerFile)) return true;
    // The marker file alone is enough. Without it, the folder must hold settings files and must
    // not be on PATH.
    return HoldsSettingsFiles(programFolder) && !IsOnPath(programFolder, environment.path);
}

std::vector<fs::path> SystemConfigFolders(const SettingsEnvironment& environment) {
    std::vector<fs::path> folders;
    if (environment.xdgConfigDirs) {
        std::string_view rest = *environment.xdgConfigDirs;
        while (true) {
            const auto colon = rest.find(':');
            // Relative and empty entries are dropped. For "rel:/etc/office:" only /etc/office is
            // kept.
            if (auto folder = AbsoluteFolder(std::string(rest.substr(0, colon)))) folders.push_back(*folder);
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    // Used both when XDG_CONFIG_DIRS is unset and when it has no absolute entry.
    if (folders.empty()) folders.push_back("/etc/xdg");
    return folders;
}

std::vector<fs::path> SystemSettingsFolders(const SettingsEnvironment& environment) {
    std::vector<fs::path> folders = SystemConfigFolders(environment);
    for (fs::path& folder : folders) folder /= kSettingsFolderName;
    return folders;
}

std::optional<fs::path> UserConfigFolder(const SettingsEnvironment& environment) {
    // A relative or empty XDG_CONFIG_HOME falls through to HOME.
    if (auto folder = AbsoluteFolder(environment.xdgConfigHome)) return folder;
    if (auto home = AbsoluteFolder(environment.home)) return *home / ".config";
    return std::nullopt;
}

Expected<SettingsFolders> LocateSettingsFolders(const fs::path& programFolder, const SettingsEnvironment& environment) {
    SettingsFolders folders;
    folders.system = SystemSettingsFolders(environment);
    // For a portable copy, the user and scratch folders are both the program folder, and `earlier`
    // stays empty, so nothing is migrated. The system folders are still filled in.
    if (IsPortableCopy(programFolder, environment)) {
        folders.portable = true;
        folders.user = programFolder;
        folders.scratch = programFolder;
        return folders;
    }
    const auto config = UserConfigFolder(environment);
    if (!config) return Failure{u"設定を保存するフォルダーが決められません（HOME が設定されていません）。"};
    folders.user = *config / kSettingsFolderName;
    const auto runtime = AbsoluteFolder(environment.xdgRuntimeDir);
    // Falls back to the user folder when XDG_RUNTIME_DIR is unset, empty or relative.
    folders.scratch = runtime ? *runtime / kSettingsFolderName : folders.user;
    // Where earlier versions left the settings: beside an installed program,
    // then the user's data folder.
    if (HoldsSettingsFiles(programFolder)) folders.earlier.push_back(programFolder);
    if (auto data = UserDataFolder(environment)) {
        // The comparison is by text. When XDG_DATA_HOME and XDG_CONFIG_HOME are the same string,
        // the two folders match, and the data folder is skipped so that no file is moved onto
        // itself.
        if (*data != folders.user) folders.earlier.push_back(*data);
    }
    return folders;
}

Status PrepareSettingsFolders(SettingsFolders& folders) {
    if (folders.portable) return success();
    // The scratch folder is handled first. If it cannot be made this user's own, that is not an
    // error: the scratch files go to the user folder instead.
    if (folders.scratch != folders.user && !MakeOwnFolder(folders.scratch)) folders.scratch = folders.user;
    // The user folder uses MakePrivateFolders, not MakeOwnFolder, so an existing one keeps its
    // owner and mode. Writability is checked by actually creating a file.
    if (!MakePrivateFolders(folders.user) || !IsWritableFolder(folders.user)) {
        return Failure{u"設定を保存するフォルダー " + u16(folders.user.string()) + u" に書き込めません。"};
    }
    // Migration runs only after the user folder is known to exist and be writable.
    return MoveEarlierSettings(folders);
}

Expected<SettingsFolders> ChooseSettingsFolders(const fs::path& programFolder, const SettingsEnvironment& environment) {
    auto located = LocateSettingsFolders(programFolder, environment);
    if (!located) return located;
    // On failure the caller gets only the message, not the located folders.
    if (Status prepared = PrepareSettingsFolders(*located); !prepared) return Failure{prepared.error()};
    return located;
}

std::optional<fs::path> FindSettingsFile(const fs::path& userFolder, const std::vector<fs::path>& systemFolders,
                                         std::string_view name) {
    // An empty userFolder skips the user check. The existence of a file, even an empty one,
    // decides the choice, not its contents.
    if (!userFolder.empty() && Exists(userFolder / name)) return userFolder / name;
    for (const fs::path& folder : systemFolders) {
        if (Exists(folder / name)) return folder / name;
    }
    return std::nullopt;
}

}  // namespace mokuza
