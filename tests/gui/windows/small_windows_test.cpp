// The version window (Form12), the splash (Logo) and the please-wait window
// (Form8).

#include <QDialogButtonBox>

#include "program_fixture.h"
#include "ui/qt_japanese.h"
#include "ui/startup.h"

namespace mokuza::ui::test {
namespace {

// Every test here starts from a running program, so the main window exists for the small windows
// to be placed against.
class SmallWindowsTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running.
        ASSERT_EQ(StartUp(*program), StartOutcome::Running);
    }
    Stamper& main() { return program->stamper(); }
};

TEST_F(SmallWindowsTest, VersionOpensOnceBelowTheMainWindowCentredAcross) {
    chooseMenu(main(), "version");
    // The second choice must reuse the open window, so the count of top-level widgets named Form12
    // stays at one.
    chooseMenu(main(), "version");
    VersionWindow& version = program->version();
    EXPECT_TRUE(version.isVisible());
    const auto windows = QApplication::topLevelWidgets();
    EXPECT_EQ(std::count_if(windows.begin(), windows.end(),
                            [](QWidget* w) { return w->objectName() == "Form12"; }),
              1);
    EXPECT_EQ(child<QLabel>(version, "Label15")->text(), QStringLiteral("この製品はMokuzaEX Version. 3.0 です。"));
    EXPECT_EQ(child<QLabel>(version, "Label16")->text(), QStringLiteral("Version 情報"));
    EXPECT_EQ(version.windowTitle(), QStringLiteral("Version情報"));
    // Positions are read in twips from whole pixels, hence the tolerance of one pixel. The main
    // window's top is 0, so the version window's top is the main window's height plus 100 twips.
    EXPECT_NEAR(WindowLeftTwips(version), (1920 * 15 - WindowWidthTwips(version)) / 2, kTwipsPerPixel);
    EXPECT_NEAR(WindowTopTwips(version), WindowTopTwips(main()) + WindowHeightTwips(main()) + 100, kTwipsPerPixel);
}

TEST_F(SmallWindowsTest, VersionCloseBoxIsRefusedAndCloseButtonHidesIt) {
    chooseMenu(main(), "version");
    VersionWindow& version = program->version();
    EXPECT_FALSE(version.close());
    EXPECT_TRUE(version.isVisible());
    main().hide();
    click(version, "Command1");
    EXPECT_FALSE(version.isVisible());
    // Command1 hides the version window and shows the main window again, even though it had been
    // hidden.
    EXPECT_TRUE(main().isVisible());
}

TEST_F(SmallWindowsTest, PleaseWaitIsCentredMinimisedAndRefusesToClose) {
    program->show(Window::Form8);
    PleaseWaitWindow& wait = program->pleaseWait();
    EXPECT_TRUE(wait.isVisible());
    // Unlike the main window, the please-wait window is not kept on top.
    EXPECT_FALSE(wait.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(wait.windowTitle(), QStringLiteral(" omachi"));
    EXPECT_EQ(program->text(Control::WaitText), u"お待ち下さい！");
    EXPECT_NEAR(WindowLeftTwips(wait), (1920 * 15 - WindowWidthTwips(wait)) / 2, kTwipsPerPixel);
    EXPECT_NEAR(WindowTopTwips(wait), (1080 * 15 - WindowHeightTwips(wait)) / 2, kTwipsPerPixel);
    EXPECT_FALSE(wait.close());
    program->minimise(Window::Form8);
    EXPECT_TRUE(wait.isMinimized());
    // Showing the window again restores it from minimised, not only from hidden.
    program->show(Window::Form8);
    EXPECT_FALSE(wait.isMinimized());
    program->hide(Window::Form8);
    EXPECT_FALSE(wait.isVisible());
}

TEST_F(SmallWindowsTest, SplashIsCentredAndHiddenOnceTheMainWindowIsActive) {
    SplashWindow& splash = program->splash();
    EXPECT_FALSE(splash.isVisible());
    // 380 x 15 = 5700 twips across, and 107 x 15 = 1605, within a pixel of 1600. Centred, its left
    // edge is (28800 - 5700) / 2 = 11550 twips.
    EXPECT_EQ(splash.size(), QSize(380, 107));  // 5700 x 1600 twips
    EXPECT_NEAR(Twips(splash.x()), (1920 * 15 - 5700) / 2, kTwipsPerPixel);
    EXPECT_NEAR(Twips(splash.y()), (1080 * 15 - 1600) / 2, kTwipsPerPixel);
}

// The standard buttons Qt makes itself (password prompts, message boxes)
// read in Japanese like everything else.
TEST(QtJapanese, StandardButtonsAreJapanese) {
    ASSERT_TRUE(LoadQtJapanese(*QCoreApplication::instance()));
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Close);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("キャンセル"));
    EXPECT_EQ(box.button(QDialogButtonBox::Close)->text(), QString::fromUtf8("閉じる"));
}

}  // namespace
}  // namespace mokuza::ui::test
