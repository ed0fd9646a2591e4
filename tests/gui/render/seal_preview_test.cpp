// The preview widget repaints with the seal it is given and shows a problem
// in red under the picture.

#include <gtest/gtest.h>

#include <QApplication>

#include "gui/render/gui_app.h"
#include "gui/render/pixels.h"
#include "support/wmf_builder.h"
#include "ui/preview/seal_preview.h"

namespace mokuza::ui {
namespace {

using test::CountPixels;
using test::IsRed;

// A red disc on a one-inch frame: enough of a seal for the widget.
std::string RedDisc() {
    test::WmfBuilder b(1440, 1440);
    b.mapMode(8).windowOrg(0, 0).windowExt(100, 100);
    b.pen(5, 0, 0).select(0).brush(0, 0x000000FF).select(1).ellipse(5, 5, 95, 95);
    return b.bytes();
}

int RedIn(const QImage& image, double top, double bottom) {
    return CountPixels(image, test::Part(image, 0, top, 1, bottom), IsRed);
}

// The caption's deep red and its antialiased edges.
bool IsReddish(QRgb c) { return qRed(c) > 120 && qGreen(c) < 100 && qBlue(c) < 100; }

class SealPreviewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::EnsureApplication<QApplication>(); }
};

TEST_F(SealPreviewTest, RepaintsWithTheSealItIsGiven) {
    SealPreview preview;
    preview.resize(160, 160);
    EXPECT_EQ(RedIn(preview.grab().toImage(), 0, 1), 0);

    preview.setSealBytes(RedDisc());
    const QImage shown = preview.grab().toImage();
    EXPECT_TRUE(IsRed(shown.pixel(80, 80)));
    EXPECT_GT(RedIn(shown, 0, 1), 160 * 160 / 2);

    // Bytes that are no metafile empty the picture again.
    preview.setSealBytes("not a seal");
    EXPECT_EQ(RedIn(preview.grab().toImage(), 0, 1), 0);
}

TEST_F(SealPreviewTest, ProblemIsWrittenInRedUnderThePicture) {
    SealPreview preview;
    preview.resize(200, 240);
    preview.setSealBytes(RedDisc());
    const QImage before = preview.grab().toImage();
    const QRect underPicture = test::Part(before, 0, 0.85, 1, 1);
    EXPECT_EQ(CountPixels(before, underPicture, IsReddish), 0);

    preview.setProblem(QStringLiteral("組織名が長すぎます"));
    const QImage after = preview.grab().toImage();
    EXPECT_GT(CountPixels(after, underPicture, IsReddish), 20);
    EXPECT_EQ(preview.toolTip(), QStringLiteral("組織名が長すぎます"));

    preview.setProblem({});
    EXPECT_EQ(preview.grab().toImage(), before);
}

}  // namespace
}  // namespace mokuza::ui
