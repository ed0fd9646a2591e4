/*
 * Reads and writes the XDG autostart desktop entry. StartsAtLogin lets a readable user entry
 * decide alone, else the first system autostart folder holding the entry; Hidden=true in the
 * [Desktop Entry] group means off. SetStartsAtLogin writes the installed or a generated entry,
 * writes a hiding entry when a system one exists, or else removes the user's file.
 */
#include "core/autostart.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>

#include "core/atomic_file.h"
#include "core/utf.h"

namespace mokuza {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadSmallFile(const fs::path& path) {
    // A desktop entry is a few hundred bytes; a larger file is not ours.
    constexpr std::uintmax_t kLargestEntry = 64 * 1024;
    std::error_code error;
    // A missing path, a folder or a file over 64 KiB gives nullopt; a failed file_size returns
    // uintmax_t(-1), which fails the size test as well.
    if (!fs::is_regular_file(path, error) || fs::file_size(path, error) > kLargestEntry || error) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

// Hidden=true in the [Desktop Entry] group: the entry is "deleted".
bool SaysHidden(const std::string& entry) {
    std::istringstream lines(entry);
    bool inMainGroup = false;
    for (std::string line; std::getline(lines, line);) {
        // The CR is stripped so that entries with CR LF line ends still match "[Desktop Entry]"
        // and "true".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        // This is a prefix test, so "Hidden = true" also counts: its value " true" loses its
        // leading blank and equals "true". A line without '=' gives an empty value.
        if (inMainGroup && line.rfind("Hidden", 0) == 0) {
            std::string value = line.substr(line.find('=') == std::string::npos ? line.size() : line.find('=') + 1);
            while (!value.empty() && value.front() == ' ') value.erase(0, 1);
            if (value == "true") return true;
        }
    }
    return false;
}

std::optional<fs::path> SystemAutostartEntry(const SettingsEnvironment& environment) {
    for (const fs::path& folder : SystemConfigFolders(environment)) {
        std::error_code error;
        if (fs::exists(folder / "autostart" / kDesktopEntryName, error)) return folder / "autostart" / kDesktopEntryName;
    }
    return std::nullopt;
}

// Quoted as the desktop entry rules ask, so a path with blanks still works.
std::string QuotedExec(const fs::path& program) {
    std::string quoted = "\"";
    for (char c : program.string()) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string EntryFor(const fs::path& program) {
    // For a program at PREFIX/bin/mokuzaex this is PREFIX/share/applications/mokuzaex.desktop,
    // copied byte for byte when it can be read.
    const fs::path installed = program.parent_path().parent_path() / "share" / "applications" / kDesktopEntryName;
    if (auto entry = ReadSmallFile(installed)) return *entry;
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=MokuzaEX\n"
           "Exec=" + QuotedExec(program) + "\n"
           "Icon=mokuzaex\n"
           "Terminal=false\n";
}

}  // namespace

std::optional<fs::path> UserAutostartEntry(const SettingsEnvironment& environment) {
    auto config = UserConfigFolder(environment);
    if (!config) return std::nullopt;
    return *config / "autostart" / kDesktopEntryName;
}

bool StartsAtLogin(const SettingsEnvironment& environment) {
    if (auto user = UserAutostartEntry(environment)) {
        // A user entry that is missing or unreadable falls through to the system entry.
        if (auto entry = ReadSmallFile(*user)) return !SaysHidden(*entry);
    }
    if (auto system = SystemAutostartEntry(environment)) {
        auto entry = ReadSmallFile(*system);
        return entry && !SaysHidden(*entry);
    }
    return false;
}

Status SetStartsAtLogin(bool on, const SettingsEnvironment& environment, const fs::path& program) {
    const auto user = UserAutostartEntry(environment);
    if (!user) return Failure{u"自動起動の設定を保存するフォルダーが決められません（HOME が設定されていません）。"};
    const auto cannotWrite = [&] { return Failure{u"自動起動の設定 " + u16(user->string()) + u" を書けません。"}; };
    std::error_code error;
    // Off while an admin's entry starts the program for everyone: an entry
    // of the user's own that hides it.
    const bool hide = !on && SystemAutostartEntry(environment);
    if (on || hide) {
        fs::create_directories(user->parent_path(), error);
        const std::string entry =
            on ? EntryFor(program) : "[Desktop Entry]\nType=Application\nName=MokuzaEX\nHidden=true\n";
        if (error || !WriteFileAtomically(*user, entry)) return cannotWrite();
        return success();
    }
    // Removing a file that does not exist sets no error, so turning off twice still succeeds.
    fs::remove(*user, error);
    if (error) return cannotWrite();
    return success();
}

}  // namespace mokuza
