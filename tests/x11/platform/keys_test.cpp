// Key batches injected through XTest reach the active window as one run in
// slot order; the frame's releases of keys nobody holds produce nothing.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/x11/x11_platform.h"
#include "handover/key_sender.h"
#include "x11/platform/x11_test_support.h"

namespace mokuza {
namespace {

using namespace std::chrono_literals;

class KeyRecorder : public QWidget {
public:
    KeyRecorder() {
        setWindowTitle("key recorder");
        setFocusPolicy(Qt::StrongFocus);
        resize(200, 100);
    }
    std::vector<std::string> events;

protected:
    void keyPressEvent(QKeyEvent* event) override { note(event, " down"); }
    void keyReleaseEvent(QKeyEvent* event) override { note(event, " up"); }

private:
    void note(QKeyEvent* event, const char* how) {
        if (event->isAutoRepeat()) return;
        std::string name;
        switch (event->key()) {
            case Qt::Key_Control: name = "Ctrl"; break;
            case Qt::Key_Shift: name = "Shift"; break;
            case Qt::Key_Home: name = "Home"; break;
            case Qt::Key_End: name = "End"; break;
            case Qt::Key_Return: name = "Enter"; break;
            case Qt::Key_Up: name = "Up"; break;
            default:
                name = event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z
                           ? std::string(1, static_cast<char>(event->key()))
                           : "key " + std::to_string(event->key());
        }
        if (event->type() == QEvent::KeyPress && event->key() != Qt::Key_Control &&
            (event->modifiers() & Qt::ControlModifier)) {
            name = "Ctrl+" + name;
        }
        events.push_back(name + how);
    }
};

struct ChordCase {
    const char* name;
    handover::KeyChord chord;
    std::vector<std::string> arrives;
};

TEST(X11Keys, ChordsArriveInTheActiveWindowInSlotOrder) {
    MOKUZA_REQUIRE_DISPLAY();
    platform::x11::X11Platform platform;
    KeyRecorder window;
    ASSERT_TRUE(test::ShowAndActivate(window));

    const ChordCase cases[] = {
        {"paste", handover::PasteKeys, {"Ctrl down", "Ctrl+V down", "Ctrl up", "V up"}},
        {"copy", handover::CopyKeys, {"Ctrl down", "Ctrl+C down", "Ctrl up", "C up"}},
        {"cut", handover::CutKeys, {"Ctrl down", "Ctrl+X down", "Ctrl up", "X up"}},
        {"select all", handover::SelectAllKeys, {"Ctrl down", "Ctrl+A down", "Ctrl up", "A up"}},
        {"enter", handover::EnterKeys, {"Enter down", "Enter up"}},
        {"up arrow", handover::UpArrowKeys, {"Up down", "Up up"}},
    };
    for (const ChordCase& c : cases) {
        // As a command does, send only once the window is really active: a
        // window of an earlier test closing may have moved the focus.
        ASSERT_TRUE(test::ShowAndActivate(window)) << c.name;
        window.events.clear();
        handover::SendChord(platform, c.chord, handover::Millis(20), handover::Millis(20));
        test::PumpUntil([&] { return window.events.size() >= c.arrives.size(); }, 3000ms);
        // Anything more (a stray press from a frame release) would show here.
        test::PumpUntil([] { return false; }, 50ms);
        EXPECT_EQ(window.events, c.arrives) << c.name;
    }
}

TEST(X11Keys, ScanCodeIsTheKeycodeAndUnknownKeysHaveNone) {
    MOKUZA_REQUIRE_DISPLAY();
    platform::x11::X11Platform platform;
    EXPECT_NE(platform.scanCodeOf('V'), 0);
    EXPECT_NE(platform.scanCodeOf('V'), platform.scanCodeOf('C'));
    EXPECT_NE(platform.scanCodeOf(handover::vk::kControl), 0);
    EXPECT_EQ(platform.scanCodeOf(0xFE), 0);  // VK_OEM_CLEAR: not something we send
}

}  // namespace
}  // namespace mokuza
