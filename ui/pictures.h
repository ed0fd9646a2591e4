#pragma once
// The pictures the program holds: the main window's banner, the splash and
// the window icon, all drawn here around one seal mark so they agree.

#include <QIcon>
#include <QPixmap>
#include <QRectF>
#include <QSize>

class QPainter;

namespace mokuza::ui {

// Size of the splash picture, in pixels.
inline constexpr QSize kSplashPictureSize(386, 107);

// A small round red date seal, fitted into bounds.
void PaintSealMark(QPainter& painter, const QRectF& bounds);
QPixmap BannerPicture(const QSize& size);
QPixmap SplashPicture();
QIcon ProgramIcon();

}  // namespace mokuza::ui
