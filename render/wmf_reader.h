#pragma once
// Walks the records of a Windows metafile (placeable or bare) and hands each
// drawing step to a WmfDevice. Every count and size is checked against the
// bytes that are left: a damaged or hostile file plays what it can and the
// reader never reads outside the bytes it was given.

#include <string_view>

#include "core/expected.h"
#include "render/wmf_device.h"

namespace mokuza::render {

// The picture's frame, or why the bytes are not a metafile the player knows.
Expected<MetafileFrame> ReadMetafileFrame(std::string_view bytes);

// Plays every record up to the end record or the first record that does not
// fit. Fails only when the header is not a metafile's; damage further in is
// not an error, the drawing simply stops there.
Status PlayMetafile(std::string_view bytes, WmfDevice& device);

}  // namespace mokuza::render
