#pragma once
// The pictures the program holds: the main window's banner, the splash and
// the window icon, all drawn here around one seal mark so they agree.

#include <QIcon>
#include <QPixmap>
#include <QRectF>
#include <QSize>

#include "ui/forms/form.h"

class QPainter;

namespace mokuza::ui {

// Size of the splash picture, in pixels.
inline constexpr QSize kSplashPictureSize(386, 107);

// A small round red date seal, fitted into bounds.
void PaintSealMark(QPainter& painter, const QRectF& bounds);
QPixmap BannerPicture(const QSize& size);
QPixmap SplashPicture();
QIcon ProgramIcon();
// A picture a window's description names, drawn for a control of this size.
QPixmap DrawPicture(forms::Pictures picture, const QSize& size);

}  // namespace mokuza::ui
