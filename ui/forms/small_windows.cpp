// Form12 (version), Logo (splash) and Form8 (please wait).
#include "ui/forms/forms.h"

namespace mokuza::ui::forms {
namespace {

using enum Control;

// Each place is left, top, width and height in twips within the window's face; the close button
// ends at 4872 + 1140 = 6012, inside the 6180-twip face.
constexpr ControlForm kVersionControls[] = {
    {.name = VersionHeading, .kind = Kind::Label, .place = {45, 45, 6900, 285}, .caption = u"Version 情報",
     .font = kSystemBold, .textColour = kTitleRed},
    // Its caption is set whenever the window shows (VersionCaption).
    {.name = VersionText, .kind = Kind::Label, .place = {180, 480, 4695, 285}, .font = Font{kFaceGothic, 9},
     .textColour = kTitleRed},
    {.name = VersionClose, .kind = Kind::Button, .place = {4872, 24, 1140, 372}, .caption = u"閉じる"},
};

// One picture over the whole face.
constexpr ControlForm kSplashControls[] = {
    {.name = SplashPicture, .kind = Kind::Picture, .place = {0, 0, kSplashWidthTwips, kSplashHeightTwips},
     .picture = Pictures::Splash},
};

// The wait window holds only this label, spanning 1320 to 4440 of its 5985-twip width.
constexpr ControlForm kWaitControls[] = {
    {.name = WaitText, .kind = Kind::Label, .place = {1320, 510, 3120, 585}, .caption = u"お待ち下さい！",
     .font = Font{kFacePMincho, 18}, .textColour = kTitleRed},
};

}  // namespace

// Fields not named here, such as topmost and frameless, keep WindowForm's defaults.
const WindowForm kVersionForm = {
    .window = Window::Form12,
    .caption = u"Version情報",
    .clientWidth = 6180,
    .clientHeight = 1425,
    .controls = kVersionControls,
};

// The face and its one picture take their size from the same two constants, so the picture covers
// the face exactly. With no caption and no frame, nothing else shows.
const WindowForm kSplashForm = {
    .window = Window::Logo,
    .clientWidth = kSplashWidthTwips,
    .clientHeight = kSplashHeightTwips,
    .background = kWhite,
    .frameless = true,
    .fixedSize = false,
    .controls = kSplashControls,
};

// The caption begins with a space, kept as written.
const WindowForm kWaitForm = {
    .window = Window::Form8,
    .caption = u" omachi",
    .clientWidth = 5985,
    .clientHeight = 1560,
    .controls = kWaitControls,
};

}  // namespace mokuza::ui::forms
