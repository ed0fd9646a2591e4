// Stamper, the main window: a small panel at the top right corner of the
// screen. Places are inside the face below the menu bar.
#include "ui/forms/forms.h"

#include "ui/embedded_text.h"

namespace mokuza::ui::forms {
namespace {

using enum Control;

constexpr Font kMincho{kFaceMincho, 9.75};
constexpr Font kPMincho{kFacePMincho, 9.75};

constexpr ControlForm kControls[] = {
    {.name = MainBanner, .kind = Kind::Picture, .place = {330, 150, 2835, 795}, .picture = Pictures::Banner},
    // Right of the banner and of "戻る", which shows there while the help is open.
    {.name = MainPreview, .kind = Kind::SealPreview, .place = {5820, 45, 1260, 1065}},
    {.name = StampButton, .kind = Kind::Button, .place = {150, 1170, 1875, 720}, .caption = u"押印", .font = kSystemBold},
    {.name = ViewButton, .kind = Kind::Button, .place = {5130, 1140, 1935, 720}, .caption = u"印影情報の閲覧",
     .font = kSystemBold, .background = kButtonOrange},
    {.name = PasswordSwitchHeading, .kind = Kind::Label, .place = {2670, 1320, 1905, 555},
     .caption = u"押印時に閲覧用パスワードを埋め込む", .font = kMincho, .wraps = true},
    {.name = PasswordSwitch, .kind = Kind::Frame, .place = {2700, 1890, 1785, 705}},
    {.name = EmbedPasswordOption, .kind = Kind::OptionButton, .place = {120, 0, 1665, 315}, .caption = u"埋め込む",
     .font = kMincho, .container = PasswordSwitch},
    {.name = NoPasswordOption, .kind = Kind::OptionButton, .place = {120, 360, 1725, 315},
     .caption = u"埋め込まない", .font = kMincho, .container = PasswordSwitch},
    {.name = StampInstruction, .kind = Kind::Label, .place = {150, 2280, 2115, 675},
     .caption = u"目的文書にキャレットを立ててから実行して下さい。", .font = kMincho, .textColour = kNoteDarkRed,
     .background = kNoteYellow, .wraps = true},
    {.name = ViewInstruction, .kind = Kind::Label, .place = {5100, 2160, 1890, 645},
     .caption = u"日付印を一度だけクリックしてから行なって下さい。", .font = kMincho, .textColour = kNoteDarkRed,
     .background = kNoteYellow, .wraps = true},
    {.name = PasswordLabel, .kind = Kind::Label, .place = {2550, 2700, 1995, 255}, .caption = u"印影情報用パスワード",
     .font = kPMincho, .wraps = true},
    // Shown as typed: a mistyped, unseen password would lock the record
    // away from its own author, and it guards only this program's viewer.
    {.name = PasswordBox, .kind = Kind::TextBox, .place = {2520, 2940, 2055, 315}, .font = kMincho},
    {.name = ServiceNotice, .kind = Kind::TextBox, .place = {2850, 3210, 3315, 345}, .font = Font{kFaceSystem, 13.5},
     .hidden = true, .readOnly = true, .focusable = false},
    {.name = EmbeddedTextCounter, .kind = Kind::Label, .place = {450, 3270, 1965, 315},
     .caption = kEmbeddedTextInitialCaption, .font = kPMincho},
    {.name = EmbeddedTextBox, .kind = Kind::MultiLineTextBox, .place = {60, 3540, 7065, 2625},
     .caption = kEmbeddedTextInitial, .font = Font{kFacePGothic, 11.25}, .verticalScroll = ScrollBar::Always},
    // Lies over the text box's lower right corner, above it.
    {.name = CompareButton, .kind = Kind::Button, .place = {5400, 5220, 1395, 555}, .caption = u"文書比較",
     .font = kSystemBold},
    {.name = MainBackButton, .kind = Kind::Button, .place = {4680, 240, 1035, 495}, .caption = u"戻る",
     .font = kSystemBold, .hidden = true},
};

// Help, version and exit are commands on the bar itself, with no items.
constexpr MenuForm kMenus[] = {
    {.entry = Menu::Settings, .name = "design", .caption = u"設定"},
    {.entry = Menu::Registration, .name = "name", .caption = u"組織・氏名登録/更新", .in = Menu::Settings},
    {.entry = Menu::DateSetting, .name = "dateset", .caption = u"日付設定", .in = Menu::Settings},
    {.entry = Menu::StartAtLogin, .name = "autostart", .caption = u"ログイン時に起動", .in = Menu::Settings,
     .checkable = true},
    {.entry = Menu::Help, .name = "Helpdisp", .caption = u"Help"},
    {.entry = Menu::Version, .name = "version", .caption = u"Version情報"},
    {.entry = Menu::Exit, .name = "owari", .caption = u"終了"},
};

// The frame around the password switch (Shape2) and the arrows that lead
// from the instructions up to their buttons.
constexpr LineForm kLines[] = {
    {.x1 = 2550, .y1 = 1260, .x2 = 2055, .y2 = 1380, .widthPixels = 1, .box = true},
    {.x1 = 930, .y1 = 2310, .x2 = 930, .y2 = 1890, .widthPixels = 2},
    {.x1 = 930, .y1 = 1890, .x2 = 990, .y2 = 2010, .widthPixels = 2},
    {.x1 = 5670, .y1 = 2160, .x2 = 5670, .y2 = 1860, .widthPixels = 2},
    {.x1 = 5670, .y1 = 1890, .x2 = 5760, .y2 = 2010, .widthPixels = 2},
};

}  // namespace

// The designed height is the full window's face; the window's own height
// changes (full, collapsed while the help is open).
const WindowForm kMainWindowForm = {
    .window = Window::Stamper,
    .caption = u"MokuzaEX",
    .clientWidth = 7170,
    .clientHeight = 7500,
    .topmost = true,
    .fixedSize = false,
    .controls = kControls,
    .menus = kMenus,
    .lines = kLines,
};

}  // namespace mokuza::ui::forms
