// The window descriptions against the names header: every control that the
// commands can name is described on its own window, once, and lies where its
// window can show it.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "ui/forms/forms.h"

namespace mokuza::ui::forms {
namespace {

using platform::kAllWindows;
using platform::kLastControl;

// Gives "Window.DesignedName" text for failure messages.
std::string Name(Control control) {
    return std::string(platform::WindowName(platform::WindowOf(control))) + "." +
           std::string(platform::DesignedName(control));
}

// The first loop counts each control's appearances across all window forms and checks that each
// control sits on the window WindowOf gives, with no designed name repeated within one window. The
// second loop walks every Control value. A caption is never a described control: it belongs to its
// window through CaptionOf and has no form. Every other control is described exactly once, and
// FormFor returns its entry.
TEST(Forms, EveryControlIsDescribedOnItsOwnWindowOnce) {
    std::map<Control, int> described;
    for (const Window window : kAllWindows) {
        const WindowForm& form = FormOf(window);
        EXPECT_EQ(form.window, window) << platform::WindowName(window);
        std::set<std::string_view> names;
        for (const ControlForm& control : form.controls) {
            ++described[control.name];
            EXPECT_EQ(platform::WindowOf(control.name), window) << Name(control.name);
            EXPECT_TRUE(names.insert(platform::DesignedName(control.name)).second) << Name(control.name);
        }
    }
    // Casts every int from 0 to kLastControl to a Control, which takes the enumerators to be
    // contiguous from 0.
    for (int i = 0; i <= static_cast<int>(kLastControl); ++i) {
        const auto control = static_cast<Control>(i);
        if (platform::IsCaption(control)) {
            EXPECT_EQ(described.count(control), 0u) << Name(control);
            EXPECT_EQ(platform::CaptionOf(platform::WindowOf(control)), control) << Name(control);
            EXPECT_EQ(FormFor(control), nullptr) << Name(control);
        } else {
            EXPECT_EQ(described[control], 1) << Name(control);
            ASSERT_NE(FormFor(control), nullptr) << Name(control);
            EXPECT_EQ(FormFor(control)->name, control);
        }
    }
}

// A control inside a frame is measured against the frame's width and height, and any other control
// against its window's client area. Only the top-left corner must fall inside. Width and height
// need only be positive.
TEST(Forms, ControlsStartInsideTheirWindowOrFrame) {
    for (const Window window : kAllWindows) {
        const WindowForm& form = FormOf(window);
        EXPECT_GT(form.clientWidth, 0);
        EXPECT_GT(form.clientHeight, 0);
        for (const ControlForm& control : form.controls) {
            int width = form.clientWidth;
            int height = form.clientHeight;
            if (control.container) {
                // The container must be a Frame described on the same window.
                const ControlForm* frame = FormFor(*control.container);
                ASSERT_NE(frame, nullptr) << Name(control.name);
                EXPECT_EQ(frame->kind, Kind::Frame) << Name(control.name);
                EXPECT_EQ(platform::WindowOf(*control.container), window) << Name(control.name);
                width = frame->place.width;
                height = frame->place.height;
            }
            EXPECT_GE(control.place.left, 0) << Name(control.name);
            EXPECT_GE(control.place.top, 0) << Name(control.name);
            EXPECT_LT(control.place.left, width) << Name(control.name);
            EXPECT_LT(control.place.top, height) << Name(control.name);
            EXPECT_GT(control.place.width, 0) << Name(control.name);
            EXPECT_GT(control.place.height, 0) << Name(control.name);
        }
    }
}

// A few designed figures, as the windows were drawn.
TEST(Forms, DesignedFigures) {
    // Dereferences FormFor without a check, relying on the previous test's guarantee that every
    // non-caption control has a form.
    const ControlForm& stamp = *FormFor(Control::StampButton);
    EXPECT_EQ(platform::DesignedName(Control::StampButton), "Command1");
    EXPECT_EQ(stamp.caption, u"押印");
    EXPECT_EQ(stamp.place.left, 150);
    EXPECT_EQ(stamp.place.width, 1875);
    EXPECT_EQ(FormOf(Window::Form8).caption, u" omachi");
    EXPECT_EQ(FormOf(Window::Form8).clientWidth, 5985);
    const ControlForm& wait = *FormFor(Control::WaitText);
    EXPECT_EQ(wait.font->face, kFacePMincho);
    EXPECT_EQ(wait.font->points, 18);
    EXPECT_EQ(*wait.textColour, (Rgb{192, 0, 0}));
    EXPECT_EQ(FormOf(Window::Form11).clientHeight, 7680);
    EXPECT_TRUE(FormFor(Control::ViewerPasswordBox)->masked);
    // Form2's client width is its designed width plus kPreviewRoomTwips.
    EXPECT_EQ(FormOf(Window::Form2).clientWidth, 4335 + kPreviewRoomTwips);
}

}  // namespace
}  // namespace mokuza::ui::forms
