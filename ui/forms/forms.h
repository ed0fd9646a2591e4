#pragma once
// The descriptions of the program's eight windows (ui/forms/form.h) and the
// figures they share.

#include "ui/forms/form.h"

namespace mokuza::ui::forms {

// The dialogs grow to the right by this much for the seal preview; the
// designed controls keep their places.
inline constexpr int kPreviewRoomTwips = 2040;
inline constexpr int kPreviewMarginTwips = 60;

// The splash window's whole size, twips: frameless, all of it is face.
inline constexpr int kSplashWidthTwips = 5700;
inline constexpr int kSplashHeightTwips = 1600;

extern const WindowForm kMainWindowForm;
extern const WindowForm kRegistrationForm;
extern const WindowForm kDateSettingForm;
extern const WindowForm kWaitForm;
extern const WindowForm kViewerForm;
extern const WindowForm kVersionForm;
extern const WindowForm kSplashForm;
extern const WindowForm kCertificateForm;

}  // namespace mokuza::ui::forms
