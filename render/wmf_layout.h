#pragma once
// Where a metafile's records start and what frame the picture has: the
// placeable header, the standard header, and for a bare metafile the window
// its records set.

#include <cstddef>
#include <string_view>

#include "core/expected.h"
#include "render/wmf_device.h"

namespace mokuza::render {

struct StandardHeader {
    std::size_t recordsStart = 0;
    std::size_t objectCount = 0;
};

struct Layout {
    MetafileFrame frame;
    StandardHeader header;
};

Expected<Layout> ReadLayout(std::string_view bytes);

}  // namespace mokuza::render
