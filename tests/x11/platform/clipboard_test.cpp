// The clipboard as other programs see it: every format we put is a target
// they can fetch byte for byte, and we read what they offer.
#include <gtest/gtest.h>

#include <QStandardPaths>

#include <string>

#include "platform/x11/x11_platform.h"
#include "x11/platform/x11_test_support.h"

namespace mokuza {
namespace {

using namespace std::chrono_literals;

// Bytes a text conversion would mangle: NUL, high bytes, a lone CR, Shift_JIS.
const std::string kPictureBytes("\xD7\xCD\xC6\x9A\x00\x00\xFF\xFE\r\x89\x9F\x88\x9F\x00", 14);

void RequireXclip() {
    if (QStandardPaths::findExecutable("xclip").isEmpty()) GTEST_SKIP() << "xclip is not installed";
}

TEST(X11Clipboard, AnotherProgramReadsEveryTargetWeOffer) {
    MOKUZA_REQUIRE_DISPLAY();
    RequireXclip();
    platform::x11::X11Platform platform;
    ASSERT_TRUE(platform.putClipboard({{"image/x-wmf", kPictureBytes},
                                       {"application/x-mokuza-seal", std::string("seal\0record", 11)},
                                       {"text/plain", "印影"}}));

    const auto targets = test::RunProgram("xclip", {"-selection", "clipboard", "-o", "-t", "TARGETS"});
    ASSERT_TRUE(targets.finished);
    EXPECT_NE(targets.out.find("image/x-wmf"), std::string::npos) << targets.out;
    EXPECT_NE(targets.out.find("application/x-mokuza-seal"), std::string::npos) << targets.out;

    const auto picture = test::RunProgram("xclip", {"-selection", "clipboard", "-o", "-t", "image/x-wmf"});
    ASSERT_TRUE(picture.finished);
    EXPECT_EQ(picture.out, kPictureBytes);
    const auto text = test::RunProgram("xclip", {"-selection", "clipboard", "-o", "-t", "UTF8_STRING"});
    EXPECT_EQ(text.out, "印影");
}

// The stamp learns whether the document really fetched the seal: asking for
// the list of targets is not taking, fetching one of them is.
TEST(X11Clipboard, ToldWhenAnotherProgramTakesWhatWeOffer) {
    MOKUZA_REQUIRE_DISPLAY();
    RequireXclip();
    platform::x11::X11Platform platform;
    ASSERT_TRUE(platform.putClipboard({{"image/x-wmf", kPictureBytes}}));
    EXPECT_EQ(platform.clipboardTaken(), false);
    ASSERT_TRUE(test::RunProgram("xclip", {"-selection", "clipboard", "-o", "-t", "TARGETS"}).finished);
    EXPECT_EQ(platform.clipboardTaken(), false);
    // A target we do not offer is refused, and nothing was taken.
    test::RunProgram("xclip", {"-selection", "clipboard", "-o", "-t", "UTF8_STRING"});
    EXPECT_EQ(platform.clipboardTaken(), false);
    ASSERT_TRUE(test::RunProgram("xclip", {"-selection", "clipboard", "-o", "-t", "image/x-wmf"}).finished);
    EXPECT_EQ(platform.clipboardTaken(), true);
    // Offered anew: not taken yet.
    ASSERT_TRUE(platform.putClipboard({{"image/x-wmf", kPictureBytes}}));
    EXPECT_EQ(platform.clipboardTaken(), false);
}

TEST(X11Clipboard, ReadsWhatAnotherProgramOffers) {
    MOKUZA_REQUIRE_DISPLAY();
    RequireXclip();
    platform::x11::X11Platform platform;
    // xclip stays in the background serving the clipboard until someone else
    // takes it; the put at the end does.
    const auto owner = test::RunProgram("xclip", {"-selection", "clipboard", "-i", "-t", "image/x-wmf"},
                                        kPictureBytes);
    ASSERT_TRUE(owner.finished);
    EXPECT_TRUE(test::PumpUntil([&] { return platform.clipboardData("image/x-wmf") == kPictureBytes; }));
    EXPECT_EQ(platform.clipboardData("image/x-emf"), std::nullopt);
    EXPECT_EQ(platform.clipboardText(), std::nullopt);

    ASSERT_TRUE(platform.clearClipboard());
    ASSERT_TRUE(platform.putClipboard({{"text/plain", "after"}}));
    EXPECT_EQ(platform.clipboardText(), u"after");
}

}  // namespace
}  // namespace mokuza
