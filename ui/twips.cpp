/*
 * Converts whole-window sizes and positions between twips and Qt pixels. Heights count the title
 * bar, taken from the frame once the window manager has given one and from kAssumedTitleBarPixels
 * before that.
 */
#include "ui/twips.h"

#include <algorithm>

namespace mokuza::ui {

int TitleBarPixels(const QWidget& window) {
    // A frame 623 pixels high around a 600-pixel inside gives 23. Before the first show the two
    // are equal, so the assumed height is used.
    const int decoration = window.frameGeometry().height() - window.geometry().height();
    return decoration > 0 ? decoration : kAssumedTitleBarPixels;
}

int WindowWidthTwips(const QWidget& window) { return Twips(window.frameGeometry().width()); }
// The inside height plus the title bar; any bottom border in the frame is not counted.
int WindowHeightTwips(const QWidget& window) { return Twips(window.height() + TitleBarPixels(window)); }
int WindowLeftTwips(const QWidget& window) { return Twips(window.frameGeometry().left()); }
int WindowTopTwips(const QWidget& window) { return Twips(window.frameGeometry().top()); }

void SetWindowHeightTwips(QWidget& window, int heightTwips) {
    // 4500 twips is 300 pixels, minus a 23-pixel title bar leaves 277 for the inside. The floor of
    // 1 keeps the size positive when the twips are less than the title bar.
    window.resize(window.width(), std::max(1, Px(heightTwips) - TitleBarPixels(window)));
}

void SetClientSizeTwips(QWidget& window, int widthTwips, int heightTwips) {
    window.resize(Px(widthTwips), Px(heightTwips));
}

void MoveWindowTwips(QWidget& window, int leftTwips, int topTwips) { window.move(Px(leftTwips), Px(topTwips)); }

}  // namespace mokuza::ui
