/*
 * Picks English or Japanese labels from the first nonempty locale variable; only a value starting
 * with "ja" selects Japanese.
 */
#include "cli/labels.h"

#include <cstdlib>

namespace mokuza::cli {

bool JapaneseLabels() {
    // Cached in a static, so later changes to the environment have no effect.
    static const bool japanese = [] {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(name);
            if (value && *value) return std::string_view(value).substr(0, 2) == "ja";
        }
        return false;
    }();
    return japanese;
}

std::string Say(std::string_view english, std::string_view japanese) {
    return std::string(JapaneseLabels() ? japanese : english);
}

}  // namespace mokuza::cli
