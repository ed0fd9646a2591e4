#pragma once
// A window as data: its caption, designed client size, face and colours, and
// each control with its kind, typed name, place in twips, caption, font and
// colours. Plain C++ without a window system, so the Qt windows of today and
// the Win32 windows build the same windows from the same descriptions; the
// window classes add only layout details a toolkit needs and the wiring.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/window_names.h"

namespace mokuza::ui::forms {

using platform::Control;
using platform::Window;

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

// The colours the windows were designed with.
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kWindowGreen{192, 255, 192};
inline constexpr Rgb kNoteYellow{255, 255, 192};
inline constexpr Rgb kNoteDarkRed{128, 0, 0};
inline constexpr Rgb kButtonOrange{255, 128, 0};
inline constexpr Rgb kTitleRed{192, 0, 0};
inline constexpr Rgb kWarningRed{255, 0, 0};
inline constexpr Rgb kTimeStampOrange{255, 224, 192};

// Font face names as the windows were designed; each toolkit maps them to
// the faces it has.
inline constexpr std::u16string_view kFaceSystem = u"System";
inline constexpr std::u16string_view kFaceMincho = u"ＭＳ 明朝";
inline constexpr std::u16string_view kFacePMincho = u"ＭＳ Ｐ明朝";
inline constexpr std::u16string_view kFaceGothic = u"ＭＳ ゴシック";
inline constexpr std::u16string_view kFacePGothic = u"ＭＳ Ｐゴシック";

struct Font {
    std::u16string_view face{};
    double points = 0;
    bool bold = false;
};

// The windows' own face, which controls without a font of their own keep.
inline constexpr Font kSystemBold{kFaceSystem, 13.5, true};

// Left, top, width, height in twips, inside the window or the control that
// holds it.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

enum class Kind {
    Label,
    TextBox,           // one line
    MultiLineTextBox,  // several lines
    Button,
    OptionButton,
    Picture,           // a fixed picture (Pictures below)
    Frame,             // holds other controls (option buttons)
    SealPreview,       // the seal as it would be stamped now
};

// The program's own pictures, drawn by each toolkit around one seal mark.
enum class Pictures { None, Banner, SealMark, Splash, CertificateHeading };

enum class ScrollBar { Default, Always, Never };

struct ControlForm {
    Control name{};
    Kind kind = Kind::Label;
    TwipsRect place{};
    std::u16string_view caption{};  // a text box's initial text
    std::optional<Font> font{};    // none: the window's own
    std::optional<Rgb> textColour{};
    std::optional<Rgb> background{};
    bool wraps = false;           // a label's caption breaks into lines
    bool hidden = false;          // hidden until the program shows it
    bool readOnly = false;        // shown for reading and copying only
    bool masked = false;          // a password box: "*" for each character
    bool focusable = true;
    bool isDefault = false;       // the button Enter presses
    bool selected = false;        // an option button selected from the start
    ScrollBar verticalScroll = ScrollBar::Default;
    Pictures picture = Pictures::None;
    std::optional<Control> container{};  // the frame it lies in, if any
};

// The main window's menu entries, by what they do.
enum class Menu {
    Settings,      // design: holds the two below
    Registration,  // name
    DateSetting,   // dateset
    StartAtLogin,  // autostart: a check, the user's autostart entry
    Help,          // Helpdisp
    Version,       // version
    Exit,          // owari
};

// A menu entry on the main window's bar or in one of its menus.
struct MenuForm {
    Menu entry{};
    std::string_view name{};  // as designed: "design", "Helpdisp"
    std::u16string_view caption{};
    std::optional<Menu> in{};  // the menu it is in; none: on the bar
    bool checkable = false;    // shows a check mark the program sets
};

// A line the window draws on its face (the arrows of the main window), or a
// rectangle when box is set. Twips; width in pixels.
struct LineForm {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int widthPixels = 1;
    bool box = false;  // x1, y1 is the top left corner, x2, y2 the size
};

struct WindowForm {
    Window window{};
    std::u16string_view caption{};
    int clientWidth = 0;   // twips
    int clientHeight = 0;
    Rgb background = kWindowGreen;
    Font font = kSystemBold;
    bool topmost = false;    // kept above every other window
    bool frameless = false;  // no title bar or frame (the splash)
    bool fixedSize = true;
    std::span<const ControlForm> controls{};  // in tab order
    std::span<const MenuForm> menus{};
    std::span<const LineForm> lines{};
};

const WindowForm& FormOf(Window window);
// The description of a control on a window's face; nullptr for a title bar
// (a ...Caption), which its WindowForm describes.
const ControlForm* FormFor(Control control);

}  // namespace mokuza::ui::forms
