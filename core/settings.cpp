#include "core/settings.h"

#include <optional>

#include "core/atomic_file.h"
#include "core/read_file.h"
#include "core/settings_folders.h"
#include "core/sjis.h"

namespace mokuza {
namespace {

// Files this short hold nothing but a line ending, or at most one letter of it.
constexpr std::size_t kShortestUsableFile = 4;

// The first line of the file decoded from Shift_JIS, or nullopt when the file
// is missing, too short or unreadable.
std::optional<std::u16string> readFirstLine(const std::filesystem::path& path) {
    auto read = ReadWholeFile(path, kSettingsFileLimit);
    if (!read || read->size() < kShortestUsableFile) return std::nullopt;
    std::string& bytes = *read;
    const auto end = bytes.find_first_of("\r\n");
    if (end != std::string::npos) bytes.resize(end);
    return sjis::Decode(bytes);
}

std::optional<int> parseTemplateNumber(std::u16string_view line) {
    const std::u16string text = TrimBlanks(line);
    if (text.empty() || text.size() > 4) return std::nullopt;
    int value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return value;
}

bool holdsExactly(const std::filesystem::path& path, std::string_view bytes) {
    const auto current = ReadWholeFile(path, kSettingsFileLimit);
    return current && *current == bytes;
}

Status writeLine(const std::filesystem::path& path, std::u16string_view line) {
    auto bytes = sjis::Encode(line);
    if (!bytes) return Failure{bytes.error()};
    *bytes += "\r\n";
    // Every stamp saves the settings; most of the time nothing changed, and
    // leaving the file alone spares a flush to disk per file and stamp.
    if (holdsExactly(path, *bytes)) return success();
    return WriteFileAtomically(path, *bytes);
}

}  // namespace

std::u16string TrimBlanks(std::u16string_view text) {
    const auto first = text.find_first_not_of(u' ');
    if (first == std::u16string_view::npos) return {};
    const auto last = text.find_last_not_of(u' ');
    return std::u16string(text.substr(first, last - first + 1));
}

void LoadSettings(ProgramState& state) {
    const auto firstLine = [&](const char* name) -> std::optional<std::u16string> {
        const auto path = FindSettingsFile(state.workFolder, state.systemFolders, name);
        if (!path) return std::nullopt;
        return readFirstLine(*path);
    };
    if (auto line = firstLine(kTemplateNumberFile)) {
        if (auto number = parseTemplateNumber(*line); number && *number >= kFirstTemplate && *number <= kLastTemplate)
            state.templateNumber = static_cast<std::int16_t>(*number);
    }
    if (auto line = firstLine(kPersonNameFile)) state.personName = TrimBlanks(*line);
    if (auto line = firstLine(kOrganizationFile)) state.organization = TrimBlanks(*line);
}

Status SaveSettings(ProgramState& state) {
    state.organization = TrimBlanks(state.organization);
    state.personName = TrimBlanks(state.personName);
    if (auto s = writeLine(state.workFolder / kOrganizationFile, state.organization); !s) return s;
    if (auto s = writeLine(state.workFolder / kPersonNameFile, state.personName); !s) return s;
    const std::string number = std::to_string(state.templateNumber);
    return writeLine(state.workFolder / kTemplateNumberFile, u" " + std::u16string(number.begin(), number.end()) + u" ");
}

}  // namespace mokuza
