/*
 * Maps each window to its fixed description and finds a single control's description by looking
 * through the controls of the window that platform::WindowOf assigns it to.
 */
#include "ui/forms/forms.h"

#include <cstdlib>

namespace mokuza::ui::forms {

const WindowForm& FormOf(Window window) {
    switch (window) {
        case Window::Stamper: return kMainWindowForm;
        case Window::Form2: return kRegistrationForm;
        case Window::Form3: return kDateSettingForm;
        case Window::Form8: return kWaitForm;
        case Window::Form11: return kViewerForm;
        case Window::Form12: return kVersionForm;
        case Window::Logo: return kSplashForm;
        case Window::bunshoumei: return kCertificateForm;
    }
    // The switch covers every Window value, so this is reached only for a value outside the
    // enumeration.
    std::abort();
}

const ControlForm* FormFor(Control control) {
    for (const ControlForm& form : FormOf(platform::WindowOf(control)).controls) {
        // The first entry with that name wins; a control absent from its window's list yields
        // nullptr, so callers must check before using it.
        if (form.name == control) return &form;
    }
    // A title bar is the window's caption, not a control of its face.
    return nullptr;
}

}  // namespace mokuza::ui::forms
