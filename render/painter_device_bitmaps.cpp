// Bitmap records: a DIB drawn into its destination with its raster operation.
#include <cmath>

#include "render/dib.h"
#include "render/painter_device.h"
#include "render/wmf_records.h"

namespace mokuza::render {
namespace {

// Maps the three raster operations that combine source and destination onto Qt's raster modes; any
// other code, a plain copy included, draws with ordinary source-over.
QPainter::CompositionMode CompositionFor(std::uint32_t rasterOp) {
    switch (rasterOp) {
        case wmf::kSrcAnd: return QPainter::RasterOp_SourceAndDestination;
        case wmf::kSrcPaint: return QPainter::RasterOp_SourceOrDestination;
        case wmf::kSrcInvert: return QPainter::RasterOp_SourceXorDestination;
        default: return QPainter::CompositionMode_SourceOver;
    }
}

}  // namespace

void PainterDevice::dib(const DibDraw& draw) {
    const auto image = DecodeDib(draw.dib);
    if (!image) return;
    const int w = std::abs(draw.srcWidth), h = std::abs(draw.srcHeight);
    // Bottom-up sources count rows from the image's bottom edge: with height 100, srcY 10 and h
    // 20, the top row is 70.
    const int top = draw.srcYFromBottom ? image->height() - draw.srcY - h : draw.srcY;
    // Clipping to the image drops any source area outside the bitmap, and an empty overlap draws
    // nothing.
    const QRect source = QRect(draw.srcX, top, w, h).intersected(image->rect());
    if (source.isEmpty()) return;
    const double destWidth = draw.dest.right - draw.dest.left;
    const double destHeight = draw.dest.bottom - draw.dest.top;
    if (destWidth == 0 || destHeight == 0) return;
    // A negative extent on one side only mirrors the picture.
    const bool mirrorX = (destWidth < 0) != (draw.srcWidth < 0);
    const bool mirrorY = (destHeight < 0) != (draw.srcHeight < 0);
    QImage part = image->copy(source);
    if (mirrorX || mirrorY) part = part.mirrored(mirrorX, mirrorY);
    const QRectF dest = QRectF(draw.dest.left, draw.dest.top, destWidth, destHeight).normalized();

    applyClip();
    // Drawing under the logical-to-device transform lets the destination rectangle stay in logical
    // units.
    painter_.setTransform(dc_.toDevice);
    painter_.setCompositionMode(CompositionFor(draw.rasterOp));
    painter_.drawImage(dest, part);
    // Resetting the composition mode and transform leaves the painter as later records expect it.
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.setTransform(QTransform());
}

}  // namespace mokuza::render
