#pragma once
// Draws the seals (and any placeable Windows metafile) with Qt, for the
// preview in the windows and "mokuza render".

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <string_view>

#include "core/expected.h"

namespace mokuza::render {

// Draws the metafile so that its frame fills target (in the painter's
// current coordinates), clipped to target. Fails only when the bytes are
// not a metafile; a damaged file draws what it can.
Status RenderMetafile(std::string_view bytes, QPainter& painter, QRectF target);

// The picture's size in inches, for keeping its aspect.
Expected<QSizeF> MetafileSizeInches(std::string_view bytes);

// The picture on white, its longer side sizePixels, its aspect kept. A null
// image when the bytes are not a metafile or sizePixels is not positive.
QImage RenderToImage(std::string_view bytes, int sizePixels);

}  // namespace mokuza::render
