// The close boxes are refused until the desktop session ends; then they let
// the windows go, so logging out is not held up.

#include "program_fixture.h"
#include "ui/designed_window.h"
#include "ui/startup.h"

namespace mokuza::ui::test {
namespace {

TEST_F(ProgramTest, CloseIsAllowedOnceTheSessionEnds) {
    if (SessionEnding()) GTEST_SKIP() << "needs a process of its own (ctest runs each test alone)";
    ASSERT_EQ(StartUp(*program), StartOutcome::Running);
    chooseMenu(program->stamper(), "version");
    EXPECT_FALSE(program->stamper().close());
    EXPECT_FALSE(program->version().close());

    // What the session manager's commit request (or the application's quit) does.
    AllowCloseForSessionEnd();
    EXPECT_TRUE(program->version().close());
    EXPECT_TRUE(program->stamper().close());
    EXPECT_FALSE(program->stamper().isVisible());
}

TEST(SessionEnd, ApplicationQuitCountsAsSessionEnd) {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    if (SessionEnding()) GTEST_SKIP() << "needs a process of its own (ctest runs each test alone)";
    WatchSessionEnd(*application);
    ASSERT_TRUE(QMetaObject::invokeMethod(application, "aboutToQuit"));
    EXPECT_TRUE(SessionEnding());
}

}  // namespace
}  // namespace mokuza::ui::test
