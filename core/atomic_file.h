#pragma once

#include <filesystem>
#include <string_view>

#include "core/expected.h"

namespace mokuza {

enum class Durability {
    // Flushed to disk before the rename: settings and files the user keeps.
    Durable,
    // Not flushed: scratch files that live for a second (the seal being
    // stamped). Still replaced whole, so readers never see half a file.
    Scratch,
};

// Replaces the file at path whole: the bytes go to a temporary file beside it,
// which is (for Durable) flushed to disk and then renamed over the old one. A
// crash or a full disk leaves either the old file or the new one, never a
// part of either.
Status WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                           Durability durability = Durability::Durable);

}  // namespace mokuza
