#pragma once
// Where the program's windows go on the screen. All values are twips.

namespace mokuza::ui {

// The main window's height while only its title, menu bar and top strip
// show (the help is open beside it).
inline constexpr int kCollapsedMainWindowTwips = 1550;
// Gap between the main window's lower edge and the version window.
inline constexpr int kVersionWindowGapTwips = 100;

// Top edge of the seal viewer whenever it becomes active.
inline constexpr int kViewerTopTwips = 600;

// Left edge that puts a window against the screen's right edge.
constexpr int RightAlignedLeft(int screenWidth, int windowWidth) { return screenWidth - windowWidth; }

// Edge that centres a window on one axis: the difference halved with integer
// division, as the windows were designed.
constexpr int CentredEdge(int screenExtent, int windowExtent) { return (screenExtent - windowExtent) / 2; }

// Top edge of the version window: just below the main window.
constexpr int BelowMainWindow(int mainTop, int mainHeight) { return mainTop + mainHeight + kVersionWindowGapTwips; }

}  // namespace mokuza::ui
