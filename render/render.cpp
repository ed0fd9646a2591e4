/*
 * Plays a metafile onto a QPainter, reports its size in inches and renders it to an image.
 * RenderToImage scales the picture so its longer side spans sizePixels, fills the image with
 * white, and draws it through RenderMetafile. RenderMetafile gives the device a target in device
 * pixels, clears the world transform while playing, and restores the painter's state afterwards.
 */
#include "render/render.h"

#include <algorithm>
#include <cmath>

#include "render/painter_device.h"
#include "render/wmf_reader.h"

namespace mokuza::render {

Status RenderMetafile(std::string_view bytes, QPainter& painter, QRectF target) {
    // Saving first lets the restore below undo the transform and any state changed during
    // playback.
    painter.save();
    const QTransform outer = painter.worldTransform();
    // The device works in pixels of the paint device; fold the caller's
    // transform into the target so both agree.
    PainterDevice device(painter, outer.mapRect(target));
    painter.setWorldTransform(QTransform());
    const Status played = PlayMetafile(bytes, device);
    painter.restore();
    return played;
}

Expected<QSizeF> MetafileSizeInches(std::string_view bytes) {
    const auto frame = ReadMetafileFrame(bytes);
    if (!frame) return Failure{frame.error()};
    const auto& b = frame->box;
    return QSizeF(std::abs(b.right - b.left) / double(frame->unitsPerInch),
                  std::abs(b.bottom - b.top) / double(frame->unitsPerInch));
}

QImage RenderToImage(std::string_view bytes, int sizePixels) {
    const auto inches = MetafileSizeInches(bytes);
    if (!inches || sizePixels <= 0) return {};
    const double longer = std::max(inches->width(), inches->height());
    // For example, a 2 by 1 inch picture at 200 pixels gives 200 by 100. The minimum of 1 keeps a
    // very thin picture from giving an empty image.
    const int w = std::max(1, static_cast<int>(std::lround(sizePixels * inches->width() / longer)));
    const int h = std::max(1, static_cast<int>(std::lround(sizePixels * inches->height() / longer)));
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // If playback fails, the result is a null image.
    if (!RenderMetafile(bytes, painter, QRectF(0, 0, w, h))) return {};
    painter.end();
    return image;
}

}  // namespace mokuza::render
