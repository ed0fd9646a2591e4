#pragma once
// The windows were designed in twips (1/1440 inch) at 96 dots per inch, that
// is 15 twips to a pixel, and their fonts in points at the same resolution.
// These helpers turn the designed figures into Qt's pixels.

#include <QFont>
#include <QRect>
#include <QWidget>
#include <cmath>

namespace mokuza::ui {

inline constexpr int kTwipsPerPixel = 15;
inline constexpr double kDesignDotsPerInch = 96.0;
inline constexpr double kPointsPerInch = 72.0;
// Height of a title bar where the window manager has not told us yet (no
// frame before the first show, none offscreen). The sizes the program speaks
// of are whole windows, title bar included.
inline constexpr int kAssumedTitleBarPixels = 23;

inline int Px(int twips) { return static_cast<int>(std::lround(twips / static_cast<double>(kTwipsPerPixel))); }
inline int Twips(int pixels) { return pixels * kTwipsPerPixel; }
inline QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(Px(left), Px(top), Px(width), Px(height));
}
// Font size in pixels for a designed point size, so text keeps its place
// among the controls whatever the screen's resolution.
inline int FontPixels(double points) {
    return static_cast<int>(std::lround(points * kDesignDotsPerInch / kPointsPerInch));
}

// Whole-window geometry in twips: the frame's outer edges.
int TitleBarPixels(const QWidget& window);
int WindowWidthTwips(const QWidget& window);
int WindowHeightTwips(const QWidget& window);
int WindowLeftTwips(const QWidget& window);
int WindowTopTwips(const QWidget& window);
void SetWindowHeightTwips(QWidget& window, int heightTwips);
// Sets the size of the window's inside (its client area) as designed.
void SetClientSizeTwips(QWidget& window, int widthTwips, int heightTwips);
// Moves the window's outer top left corner.
void MoveWindowTwips(QWidget& window, int leftTwips, int topTwips);

}  // namespace mokuza::ui
