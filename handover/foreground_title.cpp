#include "handover/foreground_title.h"

namespace mokuza::handover {

namespace {
bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
}  // namespace

std::u16string ForegroundTitle(platform::Platform& platform) {
    std::u16string title = platform.foregroundTitle();
    if (title.size() > kMaxForegroundTitleUnits) {
        std::size_t keep = kMaxForegroundTitleUnits;
        if (IsHighSurrogate(title[keep - 1])) --keep;
        title.resize(keep);
    }
    return title;
}

}  // namespace mokuza::handover
