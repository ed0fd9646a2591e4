#pragma once
// GDI's colour values as Qt colours, for the painter backend's own files.

#include <QColor>

#include "render/wmf_device.h"

namespace mokuza::render {

inline QColor ToColor(ColorRef c) {
    // A palette index (high byte 1) has no palette to look into here.
    if ((c >> 24) == 0x01) return QColor(0, 0, 0);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

}  // namespace mokuza::render
