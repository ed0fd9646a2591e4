#pragma once

#include <filesystem>
#include <string_view>

#include "core/expected.h"

namespace mokuza {

// Replaces the file at path whole: the bytes go to a temporary file beside it,
// which is flushed to disk and then renamed over the old one. A crash or a
// full disk leaves either the old file or the new one, never a part of either.
Status WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace mokuza
