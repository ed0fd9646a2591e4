// Form2 (registration) and Form3 (date setting). Each dialog grows to the
// right of its designed area by kPreviewRoomTwips for a seal preview; the
// designed controls keep their places.
#include "ui/forms/forms.h"

namespace mokuza::ui::forms {
namespace {

using enum Control;

// Designed client sizes in twips, before the preview room is added in each WindowForm.
constexpr int kRegistrationWidth = 4335;
constexpr int kRegistrationHeight = 2565;
constexpr int kDateSettingWidth = 4200;
constexpr int kDateSettingHeight = 2010;

// The preview starts right at the designed width and is inset by the margin at the top, bottom and
// right. For registration it starts at x = 4335 and is kRegistrationHeight minus two margins tall.
constexpr TwipsRect PreviewPlace(int designedWidth, int designedHeight) {
    return {designedWidth, kPreviewMarginTwips, kPreviewRoomTwips - kPreviewMarginTwips,
            designedHeight - 2 * kPreviewMarginTwips};
}

// OK is the only default button here, so a Return through Qt's default-button handling presses it.
constexpr ControlForm kRegistrationControls[] = {
    {.name = RegistrationPreview, .kind = Kind::SealPreview, .place = PreviewPlace(kRegistrationWidth, kRegistrationHeight)},
    {.name = OrganizationLabel, .kind = Kind::Label, .place = {450, 315, 1365, 330}, .caption = u"組織ｺｰﾄﾞ：",
     .font = kSystemBold},
    {.name = PersonNameLabel, .kind = Kind::Label, .place = {840, 900, 780, 336}, .caption = u"名前：",
     .font = kSystemBold},
    {.name = OrganizationBox, .kind = Kind::TextBox, .place = {1845, 270, 1140, 435}},
    {.name = PersonNameBox, .kind = Kind::TextBox, .place = {1848, 840, 1140, 420}},
    {.name = RegistrationOk, .kind = Kind::Button, .place = {948, 1872, 735, 420}, .caption = u"OK",
     .isDefault = true},
    {.name = RegistrationCancel, .kind = Kind::Button, .place = {2304, 1872, 960, 420}, .caption = u"Cancel"},
};

// The automatic option starts selected. TodayLabel has no designed caption.
constexpr ControlForm kDateSettingControls[] = {
    {.name = DateSettingPreview, .kind = Kind::SealPreview, .place = PreviewPlace(kDateSettingWidth, kDateSettingHeight)},
    {.name = DateSettingOk, .kind = Kind::Button, .place = {1260, 1395, 780, 375}, .caption = u"OK",
     .isDefault = true},
    {.name = DateSettingCancel, .kind = Kind::Button, .place = {2430, 1395, 1005, 375}, .caption = u"Cancel"},
    {.name = AutomaticDateOption, .kind = Kind::OptionButton, .place = {810, 450, 1275, 285}, .caption = u"自動設定",
     .selected = true},
    {.name = ManualDateOption, .kind = Kind::OptionButton, .place = {810, 855, 1320, 330}, .caption = u"手動設定"},
    {.name = TodayLabel, .kind = Kind::Label, .place = {2295, 450, 1095, 330}, .font = kSystemBold},
    {.name = ManualDateBox, .kind = Kind::TextBox, .place = {2295, 810, 1095, 405}},
};

}  // namespace

// The client width adds the preview room to the designed width, 4335 + kPreviewRoomTwips, while
// the height stays as designed. The dialog is kept above other windows.
const WindowForm kRegistrationForm = {
    .window = Window::Form2,
    .caption = u"所属・氏名の登録/更新",
    .clientWidth = kRegistrationWidth + kPreviewRoomTwips,
    .clientHeight = kRegistrationHeight,
    .topmost = true,
    .controls = kRegistrationControls,
};

// Same layout rule as registration: 4200 + kPreviewRoomTwips wide and 2010 twips high, kept above
// other windows.
const WindowForm kDateSettingForm = {
    .window = Window::Form3,
    .caption = u"日付設定",
    .clientWidth = kDateSettingWidth + kPreviewRoomTwips,
    .clientHeight = kDateSettingHeight,
    .topmost = true,
    .controls = kDateSettingControls,
};

}  // namespace mokuza::ui::forms
