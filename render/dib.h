#pragma once
// Device-independent bitmaps as metafile records carry them.

#include <QImage>
#include <optional>
#include <string_view>

namespace mokuza::render {

// Decodes a BITMAPINFO (core or info header, uncompressed 1, 4, 8, 24 or
// 32 bits per pixel) followed by its pixel array into a top-down image.
// Nothing when a size or count does not fit the bytes given or the format
// is one the player does not read.
std::optional<QImage> DecodeDib(std::string_view bytes);

}  // namespace mokuza::render
