#pragma once
// The program's own windows as the commands see them: shown, hidden,
// minimised, and the text of a control read or set by the control's name
// ("Text3", "Label15", "Option3"). No Qt type appears here, so a command with
// its pauses and messages runs in a test against a fake of this interface.
// It sits beside platform.h because the commands below the windows use it.

#include <string>
#include <string_view>

namespace mokuza::platform {

enum class Window {
    Stamper,     // main window
    Form2,       // registration of organization and name
    Form3,       // date setting
    Form8,       // please wait
    Form11,      // seal information viewer
    Form12,      // version
    Logo,        // splash
    bunshoumei,  // full-text certificate
};

// The name under which setText and text reach a window's own title bar.
inline constexpr std::u16string_view kWindowCaption = u"Caption";

class ProgramWindows {
public:
    virtual ~ProgramWindows() = default;

    // Shows the window without making it modal, in its normal state (also
    // after minimise). Creates it on first use.
    virtual void show(Window window) = 0;
    virtual void hide(Window window) = 0;
    virtual void minimise(Window window) = 0;
    virtual bool isVisible(Window window) = 0;

    // Text of a label, button, text box or option button (or, for
    // kWindowCaption, of the title bar). Multi-line text comes with CR LF line
    // breaks, as seals carry it. Empty for a control the window does not have.
    virtual std::u16string text(Window window, std::u16string_view control) = 0;
    virtual void setText(Window window, std::u16string_view control, std::u16string_view text) = 0;
    // Whether an option button is selected.
    virtual bool isSelected(Window window, std::u16string_view control) = 0;
    virtual void setControlVisible(Window window, std::u16string_view control, bool visible) = 0;
};

}  // namespace mokuza::platform
