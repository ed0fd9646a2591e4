#pragma once
// The program's own windows as the commands see them: shown, hidden,
// minimised, and the text of a control read or set by the control's name
// ("Text3", "Label15", "Option3"). No Qt type appears here, so a command with
// its pauses and messages runs in a test against a fake of this interface.

#include <string>
#include <string_view>

namespace mokuza::ui {

enum class Window {
    Stamper,     // main window
    Form2,       // registration of organization and name
    Form3,       // date setting
    Form8,       // please wait
    Form12,      // version
    Logo,        // splash
    // The seal information viewer (Form11) and the full-text certificate
    // (bunshoumei) join this list with the reading commands that open them.
};

class ProgramWindows {
public:
    virtual ~ProgramWindows() = default;

    // Shows the window without making it modal, in its normal state (also
    // after minimise). Creates it on first use.
    virtual void show(Window window) = 0;
    virtual void hide(Window window) = 0;
    virtual void minimise(Window window) = 0;
    virtual bool isVisible(Window window) = 0;

    // Text of a label, button, text box or option button. Multi-line text
    // comes with CR LF line breaks, as seals carry it. Empty for a control
    // the window does not have.
    virtual std::u16string text(Window window, std::u16string_view control) = 0;
    virtual void setText(Window window, std::u16string_view control, std::u16string_view text) = 0;
    // Whether an option button is selected.
    virtual bool isSelected(Window window, std::u16string_view control) = 0;
    virtual void setControlVisible(Window window, std::u16string_view control, bool visible) = 0;
};

}  // namespace mokuza::ui
