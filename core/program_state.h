#pragma once
// The one record of settings, dates, times and codes that every window and
// command of the program reads and writes. It lives as long as the process
// and is only touched from the user-interface thread.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace mokuza {

enum class DateMode : std::int16_t { Manual = 0, Automatic = 1 };

struct ProgramState {
    // Folder of the user's settings files (core/settings_folders.h).
    std::filesystem::path workFolder;
    // Folder of the scratch seal files; empty: the work folder.
    std::filesystem::path scratchFolder;
    // The office's default settings, read for a file the work folder lacks.
    std::vector<std::filesystem::path> systemFolders;
    std::u16string organization = u"総務部";
    std::u16string personName = u"山田";
    // Seal template chosen from the organization and the name, 1..24.
    std::int16_t templateNumber = 18;
    // Text of the seal's date band, eight characters (yy.mm.dd when automatic).
    std::u16string sealDate;
    DateMode dateMode = DateMode::Automatic;
    // Last answer of the time service: yyyy/mm/dd (or yy/mm/dd from the PC
    // clock) and h:mm:ss without a leading zero on the hour.
    std::u16string serviceDate;
    std::u16string serviceTime;
    // Identifies the installation: at least six capital letters.
    std::u16string userCode;
    // The six characters last written into the seal's *E field.
    std::u16string stampedUserCode;
    std::u16string versionLabel = u"3.0 ";
    // Normal height of the main window, in twips.
    int mainWindowHeight = 7200;
};

inline const std::filesystem::path& ScratchFolder(const ProgramState& state) {
    return state.scratchFolder.empty() ? state.workFolder : state.scratchFolder;
}

// Highest and lowest template numbers.
inline constexpr int kFirstTemplate = 1;
inline constexpr int kLastTemplate = 24;

}  // namespace mokuza
