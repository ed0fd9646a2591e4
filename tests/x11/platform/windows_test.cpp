// The window manager's view of our windows: the active window's title and
// the always-on-top state.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/x11/x11_platform.h"
#include "handover/foreground_title.h"
#include "x11/platform/x11_test_support.h"

namespace mokuza {
namespace {

using namespace std::chrono_literals;

TEST(X11Windows, ForegroundTitleReadsTheActiveWindowInUnicode) {
    MOKUZA_REQUIRE_DISPLAY();
    platform::x11::X11Platform platform;
    // One title with Japanese characters and one ASCII-only title, so the title read is checked
    // beyond ASCII.
    for (const char16_t* title : {u"テスト文書.ods - LibreOffice Calc", u"Book1 - Excel"}) {
        QWidget window;
        window.setWindowTitle(QString::fromStdU16String(title));
        window.resize(300, 100);
        ASSERT_TRUE(test::ShowAndActivate(window));
        // Polled because the window manager changes the active window asynchronously; on failure
        // the title actually read is printed.
        EXPECT_TRUE(test::PumpUntil([&] { return handover::ForegroundTitle(platform) == title; }))
            << QString::fromStdU16String(handover::ForegroundTitle(platform)).toStdString();
    }
}

TEST(X11Windows, KeepOnTopSetsTheAboveState) {
    MOKUZA_REQUIRE_DISPLAY();
    platform::x11::X11Platform platform;
    QWidget window;
    window.setWindowTitle("on top");
    window.resize(200, 100);
    ASSERT_TRUE(test::ShowAndActivate(window));

    const QStringList query = {"-id", QString::number(window.winId()), "_NET_WM_STATE"};
    // The state must lack _NET_WM_STATE_ABOVE before keepOnTop, or the later check would prove
    // nothing; xprop reads it as an outside client would.
    EXPECT_EQ(test::RunProgram("xprop", query).out.find("_NET_WM_STATE_ABOVE"), std::string::npos);
    platform.keepOnTop(window.winId());
    // Each round reruns xprop until the window manager has applied the new state or the default 5
    // s pass.
    EXPECT_TRUE(test::PumpUntil([&] {
        return test::RunProgram("xprop", query).out.find("_NET_WM_STATE_ABOVE") != std::string::npos;
    }));
}

TEST(X11Windows, ScreenSizeIsInTwips) {
    MOKUZA_REQUIRE_DISPLAY();
    platform::x11::X11Platform platform;
    const platform::ScreenSize size = platform.screenSize();
    const QRect pixels = QGuiApplication::primaryScreen()->geometry();
    // A twip is 1/1440 inch, so at 96 pixels per inch one pixel is 15 twips: 1920 pixels wide
    // gives 28800.
    EXPECT_EQ(size.widthTwips, pixels.width() * 15);
    EXPECT_EQ(size.heightTwips, pixels.height() * 15);
    EXPECT_GT(size.widthTwips, 0);
}

}  // namespace
}  // namespace mokuza
