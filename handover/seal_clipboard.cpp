#include "handover/seal_clipboard.h"

namespace mokuza::handover {

std::vector<platform::ClipboardFormat> SealClipboardFormats(const std::string& metafile) {
    std::vector<platform::ClipboardFormat> formats;
    formats.push_back({std::string(kOfficeWmfTarget), metafile});
    for (std::string_view target : kCommonWmfTargets) formats.push_back({std::string(target), metafile});
    return formats;
}

std::string_view BaseMimeType(std::string_view target) {
    std::string_view base = target.substr(0, target.find(';'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    return base;
}

std::vector<std::string> CaptureTargets(const std::vector<std::string>& offered) {
    std::vector<std::string> targets;
    for (std::string_view wanted : kCapturePreference) {
        for (const std::string& name : offered) {
            if (BaseMimeType(name) == wanted) targets.push_back(name);
        }
    }
    return targets;
}

}  // namespace mokuza::handover
