#pragma once
// Starting the program when the user logs in: the desktop entry in the
// user's autostart folder ($XDG_CONFIG_HOME/autostart), as every XDG desktop
// reads it. An admin may start it for everyone with an entry in
// /etc/xdg/autostart; a user turns that off with an entry of his own that
// says Hidden=true.

#include <filesystem>
#include <optional>

#include "core/expected.h"
#include "core/settings_folders.h"

namespace mokuza {

inline constexpr const char* kDesktopEntryName = "mokuzaex.desktop";

// The user's autostart entry; nullopt when no config folder can be named.
std::optional<std::filesystem::path> UserAutostartEntry(const SettingsEnvironment& environment);

// True when the desktop will start the program at login: the user's entry
// when he has one (started unless it says Hidden=true), else an entry in a
// system autostart folder.
bool StartsAtLogin(const SettingsEnvironment& environment);

// Turns the start at login on or off for this user. On: the user's entry is
// the installed desktop entry (share/applications beside the program's
// bin folder), or, for a program that is not installed, a short entry that
// starts `program` by its full path. Off: the user's entry goes, or says
// Hidden=true when a system entry would start the program anyway. Fails
// with a Japanese message naming the file.
Status SetStartsAtLogin(bool on, const SettingsEnvironment& environment, const std::filesystem::path& program);

}  // namespace mokuza
