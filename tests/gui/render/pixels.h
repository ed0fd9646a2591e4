#pragma once
// Colour classes and region counts for judging rendered seals.

#include <QImage>
#include <QRect>

namespace mokuza::test {

inline bool IsRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 90 && qBlue(c) < 90; }
inline bool IsWhite(QRgb c) { return qRed(c) > 245 && qGreen(c) > 245 && qBlue(c) > 245; }
// Red ink blended into white never gets dark; anything dark is a marker,
// a hidden field or the bitmap showing through.
inline bool IsDark(QRgb c) { return qRed(c) < 110 && qGreen(c) < 110 && qBlue(c) < 110; }

template <class Pred>
int CountPixels(const QImage& image, QRect area, Pred pred) {
    area = area.intersected(image.rect());
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) n += pred(image.pixel(x, y)) ? 1 : 0;
    }
    return n;
}

// The area of fractions (0..1) of the image's width and height.
inline QRect Part(const QImage& image, double left, double top, double right, double bottom) {
    return QRect(QPoint(int(left * image.width()), int(top * image.height())),
                 QPoint(int(right * image.width()) - 1, int(bottom * image.height()) - 1));
}

}  // namespace mokuza::test
