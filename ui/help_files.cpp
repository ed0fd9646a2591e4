/*
 * Turns a help name into the name of its HTML page and looks for that page in two folders relative
 * to the program, preferring the one beside it.
 */
#include "ui/help_files.h"

#include <array>

namespace mokuza::ui {

std::filesystem::path HelpPageName(std::string_view helpName) {
    std::filesystem::path page(helpName);
    // A name without an extension gains ".html"; only the last extension is replaced.
    page.replace_extension(".html");
    return page;
}

std::filesystem::path HelpDocumentPath(std::string_view helpName, const std::filesystem::path& programFolder) {
    const std::filesystem::path page = HelpPageName(helpName);
    const std::array candidates = {
        programFolder / "help" / page,
        programFolder.parent_path() / "share" / "mokuzaex" / "help" / page,
    };
    for (const auto& candidate : candidates) {
        std::error_code error;
        // The error_code overload makes a place that cannot be examined count as absent instead of
        // throwing.
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return candidates.front();
}

}  // namespace mokuza::ui
