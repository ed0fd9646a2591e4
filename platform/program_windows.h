#pragma once
// The program's own windows as the commands see them: shown, hidden,
// minimised, and the text of a control read or set by the control's typed
// name (platform/window_names.h). No Qt type appears here, so a command with
// its pauses and messages runs in a test against a fake of this interface.
// It sits beside platform.h because the commands below the windows use it.

#include <string>
#include <string_view>

#include "platform/window_names.h"

namespace mokuza::platform {

class ProgramWindows {
public:
    virtual ~ProgramWindows() = default;

    // Shows the window without making it modal, in its normal state (also
    // after minimise). Creates it on first use.
    virtual void show(Window window) = 0;
    virtual void hide(Window window) = 0;
    virtual void minimise(Window window) = 0;
    virtual bool isVisible(Window window) = 0;

    // Text of a label, button, text box or option button (or, for a
    // window's ...Caption, of its title bar). Multi-line text comes with CR LF
    // line breaks, as seals carry it. Empty for a control without text (a
    // picture); the window is created first if need be.
    virtual std::u16string text(Control control) = 0;
    virtual void setText(Control control, std::u16string_view text) = 0;
    // Whether an option button is selected.
    virtual bool isSelected(Control control) = 0;
    virtual void setControlVisible(Control control, bool visible) = 0;
};

}  // namespace mokuza::platform
