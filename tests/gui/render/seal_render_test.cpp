// The 24 seal templates and personalised seals as the player draws them:
// a red ring, white face, red texts in their three places, and nothing of
// the markers, hidden fields or the covered bitmap.

#include <gtest/gtest.h>

#include <QDir>
#include <cmath>

#include "core/utf.h"
#include "gui/render/gui_app.h"
#include "gui/render/pixels.h"
#include "render/render.h"
#include "seal/personalise.h"
#include "seal/template.h"

namespace mokuza::render {
namespace {

using test::CountPixels;
using test::IsDark;
using test::IsRed;
using test::IsWhite;
using test::Part;

constexpr int kSize = 300;
constexpr int kTemplateCount = 24;
constexpr double kPi = 3.14159265358979323846;

// Where the seal's parts lie, as fractions of the picture: the band between
// the two lines at about 39 % and 62 % of the height.
struct Regions {
    static QRect Top(const QImage& i) { return Part(i, 0.15, 0.12, 0.85, 0.37); }
    static QRect Band(const QImage& i) { return Part(i, 0.12, 0.42, 0.88, 0.59); }
    static QRect Bottom(const QImage& i) { return Part(i, 0.15, 0.65, 0.85, 0.88); }
};

void ExpectSealLooksRight(const QImage& image, const std::string& what) {
    ASSERT_FALSE(image.isNull()) << what;
    EXPECT_EQ(CountPixels(image, image.rect(), IsDark), 0) << what << ": dark pixels show";

    // The ring: every ray from the centre meets red near the rim.
    const QPointF centre(image.width() / 2.0, image.height() / 2.0);
    const double radius = std::min(image.width(), image.height()) / 2.0;
    for (int ray = 0; ray < 32; ++ray) {
        const double a = ray * 2 * kPi / 32;
        bool red = false;
        for (double r = 0.92 * radius; r < radius && !red; r += 0.5) {
            const QPoint p = (centre + QPointF(std::cos(a) * r, std::sin(a) * r)).toPoint();
            red = image.rect().contains(p) && IsRed(image.pixel(p));
        }
        EXPECT_TRUE(red) << what << ": ring missing at ray " << ray;
    }

    // The face between ring and texts is white: above the organization,
    // below the name, and beside the date inside the band.
    // The ring's pen lies about 2.5 % to 4 % in from the edge.
    for (const QRect& blank : {Part(image, 0.42, 0.06, 0.58, 0.10), Part(image, 0.42, 0.90, 0.58, 0.94),
                               Part(image, 0.06, 0.45, 0.14, 0.55), Part(image, 0.86, 0.45, 0.94, 0.55)}) {
        EXPECT_EQ(CountPixels(image, blank, IsWhite), blank.width() * blank.height())
            << what << ": face not white at " << blank.x() << "," << blank.y();
    }

    // Red text in all three places.
    for (const QRect& text : {Regions::Top(image), Regions::Band(image), Regions::Bottom(image)}) {
        EXPECT_GT(CountPixels(image, text, IsRed), 150) << what << ": no text at y " << text.y();
    }
}

class SealRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::EnsureApplication(); }
};

TEST_F(SealRenderTest, EveryTemplateShowsRingFaceAndTextsOnly) {
    for (int n = 1; n <= kTemplateCount; ++n) {
        const auto t = LookupTemplate(n);
        ASSERT_TRUE(t.ok()) << n;
        ExpectSealLooksRight(RenderToImage(t->bytes, kSize), "template " + std::to_string(n));
    }
}

SealValues Values(int templateNumber, const char* organization, const char* name) {
    SealValues v;
    v.organization = u16(organization);
    v.personName = u16(name);
    v.sealDate = u"26.12.12";
    v.serviceTime = u"9:41:07";
    v.pcTime = u"9:41:08";
    v.userCode = u"ABC123456";
    v.versionLabel = u"3.00";
    v.templateNumber = templateNumber;
    return v;
}

TEST_F(SealRenderTest, PersonalisedSealsShowTheirOwnTexts) {
    struct Case {
        int templateNumber;
        const char* organization;
        const char* name;
    } cases[] = {{2, "ACME", "山田太"}, {9, "KOBE1", "林"}, {13, "総務部長", "佐藤花"}, {24, "港", "辻"}};
    for (const auto& c : cases) {
        const auto t = LookupTemplate(c.templateNumber);
        ASSERT_TRUE(t.ok());
        const auto seal = PersonaliseBytes(*t, Values(c.templateNumber, c.organization, c.name));
        ASSERT_TRUE(seal.ok()) << c.organization;
        const QImage image = RenderToImage(*seal, kSize);
        ExpectSealLooksRight(image, c.organization);
        // The texts changed, so the pictures of the top and bottom differ
        // from the template's placeholders; the ring does not move.
        const QImage plain = RenderToImage(t->bytes, kSize);
        for (const QRect& r : {Regions::Top(image), Regions::Band(image), Regions::Bottom(image)}) {
            EXPECT_NE(image.copy(r), plain.copy(r)) << c.organization << " at y " << r.y();
        }
    }
}

TEST_F(SealRenderTest, TruncatedTemplatesNeverCrash) {
    // Every length through the headers and the bitmap record's start, then
    // every length from the bitmap's end, where the drawing records lie.
    const auto t = LookupTemplate(1);
    ASSERT_TRUE(t.ok());
    const std::string_view whole = t->bytes;
    constexpr std::size_t kHeadBytes = 1024;
    constexpr std::size_t kStride = 61;
    for (std::size_t n = 0; n <= whole.size(); n += (n < kHeadBytes || n + 4096 > whole.size()) ? 1 : kStride) {
        RenderToImage(whole.substr(0, n), 24);
    }
    const QImage cut = RenderToImage(whole.substr(0, whole.size() - 1000), 100);
    EXPECT_FALSE(cut.isNull());
}

}  // namespace
}  // namespace mokuza::render
