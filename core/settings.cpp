#include "core/settings.h"

#include <optional>
#include <vector>

#include "core/atomic_file.h"
#include "core/read_file.h"
#include "core/settings_folders.h"
#include "core/sjis.h"
#include "core/utf.h"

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

Expected<std::string> lineBytes(std::u16string_view line) {
    auto bytes = sjis::Encode(line);
    if (!bytes) return bytes;
    *bytes += "\r\n";
    return bytes;
}

std::filesystem::path withSuffix(const std::filesystem::path& path, const char* suffix) {
    std::filesystem::path p = path;
    p += suffix;
    return p;
}

// A settings file being replaced: its new bytes first go beside it.
struct Replacement {
    std::filesystem::path path;
    std::string bytes;
    std::filesystem::path fresh() const { return withSuffix(path, ".new"); }
    std::filesystem::path kept() const { return withSuffix(path, ".old"); }
};

void removeQuietly(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

Failure renameFailure(const std::filesystem::path& path, const std::error_code& error) {
    return Failure{u"ファイルに書き込めません: " + path.u16string() + u" (" +
                   Utf8ToUtf16(error.message()).value_or(u"?") + u")"};
}

// Puts every replacement in place, or none: the new files are all written
// (and flushed) beside the old ones before the first old one is replaced, and
// the old ones are kept under a second name until the last rename is done,
// so a full disk or a refused rename at any point leaves the old set whole.
Status replaceTogether(const std::vector<Replacement>& files) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (auto written = WriteFileAtomically(files[i].fresh(), files[i].bytes); !written) {
            for (std::size_t j = 0; j <= i; ++j) removeQuietly(files[j].fresh());
            return written;
        }
    }
    std::vector<bool> hadOld(files.size(), false);
    for (std::size_t i = 0; i < files.size(); ++i) {
        removeQuietly(files[i].kept());
        std::error_code missing;
        if (!std::filesystem::exists(files[i].path, missing)) continue;
        // A second name costs nothing; a copy serves where links do not.
        std::error_code linked;
        std::filesystem::create_hard_link(files[i].path, files[i].kept(), linked);
        if (linked) std::filesystem::copy_file(files[i].path, files[i].kept(), linked);
        if (linked) {
            for (const Replacement& f : files) {
                removeQuietly(f.fresh());
                removeQuietly(f.kept());
            }
            return renameFailure(files[i].kept(), linked);
        }
        hadOld[i] = true;
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::error_code renamed;
        std::filesystem::rename(files[i].fresh(), files[i].path, renamed);
        if (!renamed) continue;
        // Undo the ones already in place: their old content comes back.
        for (std::size_t j = 0; j < i; ++j) {
            std::error_code restored;
            if (hadOld[j]) std::filesystem::rename(files[j].kept(), files[j].path, restored);
            else removeQuietly(files[j].path);
        }
        for (const Replacement& f : files) {
            removeQuietly(f.fresh());
            removeQuietly(f.kept());
        }
        return renameFailure(files[i].path, renamed);
    }
    for (const Replacement& f : files) removeQuietly(f.kept());
    return success();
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
    const std::u16string organization = TrimBlanks(state.organization);
    const std::u16string personName = TrimBlanks(state.personName);
    const std::string number = std::to_string(state.templateNumber);
    const struct {
        const char* file;
        std::u16string line;
    } lines[] = {
        {kOrganizationFile, organization},
        {kPersonNameFile, personName},
        {kTemplateNumberFile, u" " + std::u16string(number.begin(), number.end()) + u" "},
    };
    std::vector<Replacement> changed;
    for (const auto& line : lines) {
        auto bytes = lineBytes(line.line);
        if (!bytes) return Failure{bytes.error()};
        const std::filesystem::path path = state.workFolder / line.file;
        // Every stamp saves the settings; most of the time nothing changed, and
        // leaving a file alone spares a flush to disk per file and stamp.
        if (!holdsExactly(path, *bytes)) changed.push_back({path, std::move(*bytes)});
    }
    if (!changed.empty()) {
        if (auto replaced = replaceTogether(changed); !replaced) return replaced;
    }
    state.organization = organization;
    state.personName = personName;
    return success();
}

}  // namespace mokuza
