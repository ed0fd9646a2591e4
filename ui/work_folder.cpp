/*
 * Picks the folder for the settings and scratch files. The program folder is used when a file can
 * actually be created there; otherwise a per-user data folder is derived from XDG_DATA_HOME or
 * HOME and created when missing. UserFoldersFromEnvironment captures those two variables, so
 * ChooseWorkFolder itself works only on the values it is given.
 */
#include "ui/work_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "core/utf.h"

namespace mokuza::ui {
namespace {

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable becomes nullopt, while a set but empty one stays an empty string.
    // UserDataFolder treats both as absent.
    if (!value) return std::nullopt;
    return std::string(value);
}

std::optional<std::filesystem::path> UserDataFolder(const UserFolders& user) {
    // For example, XDG_DATA_HOME="data" is relative and so is skipped. With HOME="/home/a" the
    // result is then /home/a/.local/share/mokuzaex.
    if (user.xdgDataHome && !user.xdgDataHome->empty() && std::filesystem::path(*user.xdgDataHome).is_absolute())
        return std::filesystem::path(*user.xdgDataHome) / kDataFolderName;
    if (user.home && !user.home->empty()) return std::filesystem::path(*user.home) / ".local" / "share" / kDataFolderName;
    return std::nullopt;
}

}  // namespace

UserFolders UserFoldersFromEnvironment() { return {Variable("XDG_DATA_HOME"), Variable("HOME")}; }

bool IsWritableFolder(const std::filesystem::path& folder) {
    // The process id in the name keeps two running copies from colliding on the exclusive create.
    const std::filesystem::path probe = folder / (".mokuzaex-write-test-" + std::to_string(::getpid()));
    // O_CREAT with O_EXCL must make a new file, so success proves that creation is permitted here.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

Expected<std::filesystem::path> ChooseWorkFolder(const std::filesystem::path& programFolder,
                                                 const UserFolders& user) {
    if (IsWritableFolder(programFolder)) return programFolder;
    const auto dataFolder = UserDataFolder(user);
    if (!dataFolder) {
        return Failure{u"設定を保存するフォルダーが決められません（HOME が設定されていません）。"};
    }
    std::error_code error;
    // The error_code overload reports failure instead of throwing. A folder that already exists is
    // not an error.
    std::filesystem::create_directories(*dataFolder, error);
    // Creation can succeed, or the folder can already exist, while it is still not writable, so
    // the real test runs afterwards.
    if (error || !IsWritableFolder(*dataFolder)) {
        return Failure{u"設定を保存するフォルダー " + u16(dataFolder->string()) + u" に書き込めません。"};
    }
    return *dataFolder;
}

}  // namespace mokuza::ui
