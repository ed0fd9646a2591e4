#pragma once
// Where the settings files and the scratch seal files live.

#include <filesystem>
#include <optional>
#include <string>

#include "core/expected.h"

namespace mokuza::ui {

// Name of the program's folder under the user's data folder.
inline constexpr const char* kDataFolderName = "mokuzaex";

// The parts of the environment the choice depends on.
struct UserFolders {
    std::optional<std::string> xdgDataHome;  // $XDG_DATA_HOME
    std::optional<std::string> home;         // $HOME
};
UserFolders UserFoldersFromEnvironment();

// The program folder when this user can write there (a portable install: the
// settings travel with the program); otherwise $XDG_DATA_HOME/mokuzaex, or
// ~/.local/share/mokuzaex when XDG_DATA_HOME is unset, empty or relative (as
// the XDG base directory rules say), created when missing. Fails with a
// Japanese message when neither folder can be written.
Expected<std::filesystem::path> ChooseWorkFolder(const std::filesystem::path& programFolder,
                                                 const UserFolders& user);

// True when a file can be created in folder (a real try: permission bits
// alone do not tell for root, ACLs or read-only mounts).
bool IsWritableFolder(const std::filesystem::path& folder);

}  // namespace mokuza::ui
