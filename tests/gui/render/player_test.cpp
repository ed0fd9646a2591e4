// The player against small metafiles built here: mapping, objects, text,
// bitmaps, and damaged files.

#include <gtest/gtest.h>

#include <QPainter>
#include <functional>
#include <random>

#include "gui/render/gui_app.h"
#include "gui/render/pixels.h"
#include "render/font_map.h"
#include "render/render.h"
#include "support/wmf_builder.h"

namespace mokuza::render {
namespace {

using test::CountPixels;
using test::IsDark;
using test::IsRed;
using test::IsWhite;
using test::WmfBuilder;

// COLORREF keeps red in its lowest byte, so kRed is 0x000000FF and kBlue 0x00FF0000; IsBlue and
// IsGreen below accept only such near-pure channels.
constexpr std::uint32_t kRed = 0x000000FF;  // COLORREF 0x00BBGGRR
constexpr std::uint32_t kBlue = 0x00FF0000;
constexpr std::uint32_t kGreen = 0x0000FF00;
// kNullPen is the pen style that draws nothing, so the filled shapes show only their brush colour;
// kSolid serves as the solid style for both pens and brushes.
constexpr int kNullPen = 5;
constexpr int kSolid = 0;

// One inch square, window 100 x 100: at 100 pixels one logical unit is one pixel.
WmfBuilder Canvas(int objects = 8) {
    // The last argument sizes the object table, so tests about running out of slots can pass 2 or
    // 3.
    WmfBuilder b(1440, 1440, 1440, objects);
    b.mapMode(8).windowOrg(0, 0).windowExt(100, 100);
    return b;
}

// size is the image's width and the height follows the frame's aspect; a one-inch square at 100
// gives 100 x 100 pixels.
QImage Render(const WmfBuilder& b, int size = 100) { return RenderToImage(b.bytes(), size); }

// Same thresholds as test::IsRed with the channels swapped, so anti-aliased edges are counted as
// neither colour.
bool IsBlue(QRgb c) { return qBlue(c) > 200 && qRed(c) < 90 && qGreen(c) < 90; }
bool IsGreen(QRgb c) { return qGreen(c) > 200 && qRed(c) < 90 && qBlue(c) < 90; }

class PlayerTest : public ::testing::Test {
protected:
    // Runs once before any test in the suite, because text drawing needs an application object.
    static void SetUpTestSuite() { test::EnsureApplication(); }
};

// Two inches by one, rendered 300 wide, gives 300 x 150 and 1.5 pixels per unit: the rectangle
// from x 100 to 200 covers pixels 150 to 299, so 160 and 295 are red and 10 stays white.
TEST_F(PlayerTest, FrameKeepsAspectAndWindowFillsIt) {
    WmfBuilder b(2880, 1440, 1440);
    b.mapMode(8).windowOrg(0, 0).windowExt(200, 100);
    b.pen(kNullPen, 0, 0).select(0).brush(kSolid, kRed).select(1).rectangle(100, 0, 200, 100);
    const QImage image = RenderToImage(b.bytes(), 300);
    ASSERT_EQ(image.size(), QSize(300, 150));
    EXPECT_TRUE(IsWhite(image.pixel(10, 75)));
    EXPECT_TRUE(IsRed(image.pixel(160, 75)));
    EXPECT_TRUE(IsRed(image.pixel(295, 5)));
}

TEST_F(PlayerTest, WindowOriginShiftsTheDrawing) {
    WmfBuilder b(1440, 1440);
    // Logical (50, 50) maps to pixel (0, 0), so the rectangle 50..100 covers pixels 0..49: (25,
    // 25) is red and (75, 75) is white.
    b.mapMode(8).windowOrg(50, 50).windowExt(100, 100);
    b.pen(kNullPen, 0, 0).select(0).brush(kSolid, kRed).select(1).rectangle(50, 50, 100, 100);
    const QImage image = Render(b);
    EXPECT_TRUE(IsRed(image.pixel(25, 25)));
    EXPECT_TRUE(IsWhite(image.pixel(75, 75)));
}

TEST_F(PlayerTest, PhysicalMapModeCountsUpwards) {
    // MM_TWIPS: one unit is 1/1440 inch and y grows upwards, so the
    // rectangle at negative y lies in the picture's upper half.
    WmfBuilder b(1440, 1440);
    b.mapMode(6).windowOrg(0, 0);
    b.pen(kNullPen, 0, 0).select(0).brush(kSolid, kRed).select(1).rectangle(0, 0, 1440, -720);
    const QImage image = Render(b);
    // 720 twips is half an inch, 50 pixels at this size, so rows 0 to 49 are red and row 75 is
    // not.
    EXPECT_TRUE(IsRed(image.pixel(50, 25)));
    EXPECT_TRUE(IsWhite(image.pixel(50, 75)));
}

TEST_F(PlayerTest, NewObjectsTakeTheLowestFreeSlot) {
    // Selecting slot 0 after its pen was removed must give the green brush, and the red brush must
    // skip slot 1, still held by blue, and land in 2.
    WmfBuilder b = Canvas(3);
    b.pen(kNullPen, 0, 0)           // slot 0
        .brush(kSolid, kBlue)       // slot 1
        .select(0)
        .remove(0)
        .brush(kSolid, kGreen)      // slot 0 again
        .brush(kSolid, kRed)        // slot 2
        .select(0)
        .rectangle(0, 0, 50, 100)
        .select(2)
        .rectangle(50, 0, 100, 100);
    const QImage image = Render(b);
    EXPECT_TRUE(IsGreen(image.pixel(25, 50)));
    EXPECT_TRUE(IsRed(image.pixel(75, 50)));
}

TEST_F(PlayerTest, ObjectsBeyondTheTableAreRefusedNotStored) {
    // A table of two: the third brush has nowhere to go, selecting index 2
    // or anything larger changes nothing.
    WmfBuilder b = Canvas(2);
    b.pen(kNullPen, 0, 0).brush(kSolid, kRed).brush(kSolid, kBlue);
    // select(0) and select(1) set the null pen and the red brush; the three refused selects must
    // leave red in place over the whole canvas.
    b.select(0).select(1).select(2).select(40000).rectangle(0, 0, 100, 100);
    const QImage image = Render(b);
    EXPECT_TRUE(IsRed(image.pixel(50, 50)));
}

TEST_F(PlayerTest, RestoreDcBringsBackTheSavedBrush) {
    WmfBuilder b = Canvas();
    b.pen(kNullPen, 0, 0).select(0).brush(kSolid, kRed).brush(kSolid, kBlue);
    // Two saves stack red and then blue; restoreDc(-2) goes back past both to the first save, so
    // the rectangle is red rather than blue.
    b.select(1).saveDc().select(2).saveDc().restoreDc(-2).rectangle(0, 0, 100, 100);
    const QImage image = Render(b);
    EXPECT_TRUE(IsRed(image.pixel(50, 50)));
}

TEST_F(PlayerTest, PolygonFillModeDecidesTheHole) {
    // A square drawn twice round: alternate leaves it empty, winding fills it.
    const std::vector<WmfBuilder::Pt> twice{{10, 10}, {90, 10}, {90, 90}, {10, 90}, {10, 10},
                                            {90, 10}, {90, 90}, {10, 90}};
    for (const auto& [mode, filled] : {std::pair{1, false}, std::pair{2, true}}) {
        WmfBuilder b = Canvas();
        b.pen(kNullPen, 0, 0).select(0).brush(kSolid, kRed).select(1);
        // The record sets the fill mode from its one parameter before the polygon; the centre (50,
        // 50) is enclosed twice by the two rounds, so only mode 2 paints it.
        b.record(0x0106, {std::uint16_t(mode)}).polygon(twice);
        EXPECT_EQ(IsRed(Render(b).pixel(50, 50)), filled) << "fill mode " << mode;
    }
}

TEST_F(PlayerTest, PensStrokeAndTheNullPenDoesNot) {
    WmfBuilder b = Canvas();
    // A 4-wide red pen in slot 0 and a null brush in slot 1, so the ellipse's outline shows but
    // its inside stays white.
    b.pen(kSolid, 4, kRed).select(0).brush(1, 0).select(1);  // null brush
    b.moveTo(0, 20).lineTo(100, 20).polyline({{0, 80}, {100, 80}}).ellipse(30, 30, 70, 70);
    // The null pen goes into slot 2; its vertical line through (50, 10) must leave that pixel
    // white.
    b.pen(kNullPen, 0, 0).select(2).polyline({{50, 0}, {50, 100}});
    const QImage image = Render(b);
    EXPECT_TRUE(IsRed(image.pixel(50, 20)));
    EXPECT_TRUE(IsRed(image.pixel(50, 80)));
    EXPECT_TRUE(IsRed(image.pixel(30, 50)));  // the ellipse's outline
    EXPECT_TRUE(IsWhite(image.pixel(50, 50)));  // its inside and the null pen's line
    EXPECT_TRUE(IsWhite(image.pixel(50, 10)));
}

TEST_F(PlayerTest, BitmapIsStretchedOverItsDestination) {
    WmfBuilder b = Canvas();
    // A 7 x 3 source stretched over x 20..80 and y 20..60, so (50, 40) lies inside and (50, 70)
    // and (10, 40) outside; the pixel value 0x0000FF must come out blue.
    b.solidBitmap(20, 20, 60, 40, 7, 3, 0x0000FF);  // odd width: rows are padded
    const QImage image = Render(b);
    EXPECT_TRUE(IsBlue(image.pixel(50, 40)));
    EXPECT_TRUE(IsWhite(image.pixel(50, 70)));
    EXPECT_TRUE(IsWhite(image.pixel(10, 40)));
}

// Text: a red "H" in a serif face, 40 units high, drawn at (50, 50) with
// the given alignment; the rows and columns its ink covers tell where it went.
QRect InkOf(int align, std::vector<int> advances = {}, std::string_view text = "H") {
    WmfBuilder b = Canvas();
    b.font(-40, "Century").select(0).textColor(kRed).bkMode(1).textAlign(align);
    b.extTextOut(50, 50, text, {}, std::move(advances));
    const QImage image = Render(b);
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Uniting single-pixel rects builds the bounding box of every non-white pixel,
            // anti-aliased edges included; nothing drawn leaves an empty QRect.
            if (!IsWhite(image.pixel(x, y))) ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

TEST_F(PlayerTest, TextAlignmentPlacesTheReferencePoint) {
    // 24 puts the baseline on y 50: the ink may end one row lower for anti-aliasing, and a 40-unit
    // glyph cannot start above row 15.
    const QRect baseline = InkOf(24);
    EXPECT_LE(baseline.bottom(), 51);
    EXPECT_GE(baseline.top(), 15);
    EXPECT_GE(baseline.left(), 50);

    // With 0 the reference point is the top, so all ink lies at or below row 50.
    const QRect top = InkOf(0);
    EXPECT_GE(top.top(), 50);

    // With 8 the bottom of the text cell sits on row 50, and the descent space below the baseline
    // lifts the ink above where 24 left it.
    const QRect bottom = InkOf(8);
    EXPECT_LE(bottom.bottom(), 50);
    EXPECT_LT(bottom.bottom(), baseline.bottom());

    // 6 centres the glyph on x 50 within two pixels, and 2 ends it there.
    const QRect centre = InkOf(24 | 6);
    EXPECT_NEAR((centre.left() + centre.right()) / 2.0, 50, 2);
    const QRect right = InkOf(24 | 2);
    EXPECT_LE(right.right(), 51);
}

TEST_F(PlayerTest, UpdateCpWritesFromTheCurrentPositionAndMovesIt) {
    // TA_UPDATECP ignores the record's own point: two runs written at
    // (0, 0) land one after the other from the MoveTo point.
    WmfBuilder b = Canvas();
    // Baseline alignment with the update flag: the first "I" starts at the MoveTo point x 20, and
    // its advance of 30 puts the second at x 50.
    b.font(-30, "Century").select(0).textColor(kRed).bkMode(1).textAlign(24 | 1).moveTo(20, 60);
    b.extTextOut(0, 0, "I", {}, {30}).extTextOut(0, 0, "I", {}, {30});
    const QImage image = Render(b);
    // Nothing left of x 18 or below row 62 (baseline 60 plus anti-aliasing); each run must leave
    // ink in its own 25-pixel column.
    EXPECT_EQ(CountPixels(image, QRect(0, 0, 18, 100), IsRed), 0);
    EXPECT_EQ(CountPixels(image, QRect(0, 62, 100, 38), IsRed), 0);
    EXPECT_GT(CountPixels(image, QRect(18, 30, 25, 32), IsRed), 10);
    EXPECT_GT(CountPixels(image, QRect(48, 30, 25, 32), IsRed), 10);
}

TEST_F(PlayerTest, AdvanceWidthsSpaceTheCharacters) {
    // Zero advances stack both letters on one spot; an advance of 40 moves the second 40 units,
    // and 35 leaves room for edge pixels.
    const QRect tight = InkOf(24, {0, 0}, "II");
    const QRect wide = InkOf(24, {40, 0}, "II");
    EXPECT_GE(wide.width() - tight.width(), 35);
}

TEST_F(PlayerTest, ClippedTextShowsOnlyInsideItsRectangle) {
    // As the seals hide their markers: a black "*A" whose baseline lies
    // below the clip rectangle's bottom edge shows nothing.
    WmfBuilder b = Canvas();
    b.font(-20, "Century").select(0).bkMode(1).textAlign(24).textColor(0x02000000);
    // The clip rectangle ends at row 60 and the dark text's baseline is 90, so none of it may
    // show; the red "XX" at baseline 50 must.
    b.extTextOut(10, 90, "*A", {0, 0, 100, 60}, {10, 10});
    b.textColor(kRed).extTextOut(10, 50, "XX", {0, 0, 100, 60}, {12, 12});
    const QImage image = Render(b);
    EXPECT_EQ(CountPixels(image, image.rect(), IsDark), 0);
    EXPECT_GT(CountPixels(image, image.rect(), IsRed), 20);
}

TEST_F(PlayerTest, ShiftJisTextDrawsKanjiWithAMinchoFace) {
    WmfBuilder b = Canvas();
    // The third argument is the charset, 128, under which the face name and text bytes are read as
    // Shift-JIS.
    b.font(-60, "\x82\x6c\x82\x72 \x96\xbe\x92\xa9", 128).select(0).bkMode(1).textAlign(24).textColor(kRed);
    b.extTextOut(20, 70, "\x93\x63", {0, 0, 100, 100}, {60, 0});  // 田
    const QImage image = Render(b);
    // 田 fills most of its em square with red strokes, a missing glyph box
    // or "??" would not reach across it.
    const QRect box(20, 20, 60, 50);
    EXPECT_GT(CountPixels(image, box, IsRed), 300);
    // One of the three middle rows at x 50 must be red, allowing a row of rounding for the
    // character's middle stroke.
    EXPECT_TRUE(IsRed(image.pixel(50, 45)) || IsRed(image.pixel(50, 44)) || IsRed(image.pixel(50, 46)));
}

TEST_F(PlayerTest, OpaqueBackgroundFillsBehindText) {
    WmfBuilder b = Canvas();
    // A red background in slots 0 and 1; the font then takes slot 2.
    b.pen(kNullPen, 0, 0).select(0).brush(kSolid, kRed).select(1).rectangle(0, 0, 100, 100);
    b.font(-30, "Century").select(2).textColor(kBlue).textAlign(0);
    // The two words form the colour 0x00FFFFFF, white, and bkMode(2) makes it opaque, so white
    // must cover the red behind the blue text.
    b.record(0x0201, {0xFFFF, 0x00FF}).bkMode(2).extTextOut(10, 10, "ii");
    const QImage image = Render(b);
    EXPECT_GT(CountPixels(image, QRect(10, 10, 10, 30), IsWhite), 20);
    // Far from the text the red rectangle stays, so the background is painted only behind the
    // characters.
    EXPECT_TRUE(IsRed(image.pixel(80, 80)));
}

TEST_F(PlayerTest, FontFacesMapToInstalledKinds) {
    struct Case {
        const char* face;
        const char* first;
    } cases[] = {
        {"ＭＳ 明朝", "IPAMincho"}, {"MS Mincho", "IPAMincho"},  {"ＭＳ Ｐゴシック", "IPAGothic"},
        {"MS PGothic", "IPAGothic"}, {"Century", "DejaVu Serif"}, {"Times New Roman", "DejaVu Serif"},
        {"Arial", "DejaVu Sans"},
    };
    for (const auto& c : cases) {
        // value(0) gives an empty string when no family is listed, so a missing mapping fails the
        // comparison instead of crashing.
        EXPECT_EQ(FontFamiliesFor(QString::fromUtf8(c.face)).value(0), QString::fromUtf8(c.first)) << c.face;
    }
    // An unknown face falls back on its family bits: the second family listed must be the serif
    // one.
    EXPECT_EQ(FontFamiliesFor("Wingdings", 0x10).value(1), "DejaVu Serif");  // FF_ROMAN
}

// Damage: every case plays the red rectangle that comes before it and
// neither crashes nor reads outside the bytes (the sanitizer build checks).
TEST_F(PlayerTest, DamagedRecordsStopOrSkipButDrawWhatCameBefore) {
    struct Case {
        const char* name;
        std::function<void(WmfBuilder&)> damage;
    } cases[] = {
        {"polygon count beyond record", [](WmfBuilder& b) { b.record(0x0324, {5000, 1, 2, 3, 4}); }},
        {"polypolygon counts beyond record", [](WmfBuilder& b) { b.record(0x0538, {2, 60000, 60000, 1, 1}); }},
        {"text count beyond record", [](WmfBuilder& b) { b.record(0x0A32, {10, 10, 9000, 0, 0x4141}); }},
        {"textout count beyond record", [](WmfBuilder& b) { b.record(0x0521, {9000, 0x4141}); }},
        {"empty rectangle record", [](WmfBuilder& b) { b.record(0x041B, {}); }},
        {"dib header larger than record", [](WmfBuilder& b) {
             b.record(0x0B41, {0x20, 0xCC, 1, 1, 0, 0, 10, 10, 0, 0, 0xFFFF, 0x7FFF, 1, 0, 1, 0, 1, 24});
         }},
        {"dib stride beyond record", [](WmfBuilder& b) {
             b.record(0x0B41, {0x20, 0xCC, 1, 1, 0, 0, 10, 10, 0, 0, 40, 0, 0x1000, 0, 0x1000, 0, 1, 24,
                               0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
         }},
        {"palette count beyond record", [](WmfBuilder& b) {
             b.record(0x0F43, {0x20, 0xCC, 0, 1, 1, 0, 0, 10, 10, 0, 0, 40, 0, 1, 0, 1, 0, 1, 8,
                               0, 0, 0, 0, 0, 0, 0, 0, 0xFFFF, 0xFFFF, 0, 0, 0, 0});
         }},
        {"font with short record", [](WmfBuilder& b) { b.record(0x02FB, {0xFFD8}).select(2).extTextOut(0, 0, "x"); }},
        {"zero window extent", [](WmfBuilder& b) { b.windowExt(0, 0).record(0x020E, {0, 0}); }},
        {"restore beyond saves", [](WmfBuilder& b) { b.restoreDc(-5).restoreDc(7).restoreDc(0); }},
        {"absurd glyph size", [](WmfBuilder& b) { b.font(-32768, "Century").select(2).extTextOut(0, 0, "W"); }},
        {"record size below header", [](WmfBuilder& b) { b.record(0x0000, {}).record(0x041B, {1, 2, 3, 4}); }},
    };
    for (const auto& c : cases) {
        WmfBuilder b = Canvas(3);
        // A table of three and a red rectangle over 0..50 drawn before each damage, so (25, 25)
        // shows whether what came first survived.
        b.pen(kNullPen, 0, 0).select(0).brush(kSolid, kRed).select(1).rectangle(0, 0, 50, 50);
        c.damage(b);
        const QImage image = Render(b);
        ASSERT_FALSE(image.isNull()) << c.name;
        EXPECT_TRUE(IsRed(image.pixel(25, 25))) << c.name;
    }
}

TEST_F(PlayerTest, RecordsThatDoNotFitTheFileEndTheDrawing) {
    WmfBuilder b = Canvas();
    b.pen(kNullPen, 0, 0).select(0).brush(kSolid, kRed).select(1).rectangle(0, 0, 50, 50);
    // The tails below are appended straight after these bytes and are read as the file's next
    // records.
    std::string bytes = b.bytes(false);
    // A record that claims 1 GB, then one that claims less than its header.
    for (const std::string& tail : {std::string("\x00\x00\x00\x20\x1b\x04", 6), std::string("\x02\x00\x00\x00\x1b\x04", 6)}) {
        // Both tails must still give an image, with the rectangle drawn before them.
        const QImage image = RenderToImage(bytes + tail, 100);
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(IsRed(image.pixel(25, 25)));
    }
}

TEST_F(PlayerTest, RefusesWhatIsNotAMetafile) {
    for (const std::string& bytes : {std::string(), std::string("PNG\r\n"), std::string(64, '\0'),
                                    std::string("\xD7\xCD\xC6\x9A", 4) + std::string(40, '\0')}) {
        QImage image(10, 10, QImage::Format_RGB32);
        QPainter painter(&image);
        // Each of these must be refused both ways: RenderMetafile reports it through ok() and
        // RenderToImage returns a null image.
        EXPECT_FALSE(RenderMetafile(bytes, painter, QRectF(0, 0, 10, 10)).ok());
        EXPECT_TRUE(RenderToImage(bytes, 50).isNull());
    }
}

TEST_F(PlayerTest, SurvivesEveryTruncationAndRandomRecords) {
    WmfBuilder b = Canvas();
    b.pen(kSolid, 3, kRed).select(0).brush(2, kBlue, 4).select(1).font(-20, "Century").select(2);
    b.solidBitmap(0, 0, 50, 50, 5, 5, 0x00FF00).polygon({{0, 0}, {50, 90}, {90, 10}});
    b.extTextOut(5, 50, "AB", {0, 0, 90, 90}, {20, 20}).textOut(5, 80, "xy").ellipse(10, 10, 40, 40);
    const std::string whole = b.bytes();
    // Every prefix length from empty to whole; the only demand is no crash or out-of-bounds read,
    // so the images are discarded.
    for (std::size_t n = 0; n <= whole.size(); ++n) RenderToImage(whole.substr(0, n), 32);

    // Random records after a valid header: sizes, functions and parameters
    // all drawn from the generator, with a fixed seed so failures repeat.
    std::mt19937 random(20261212);
    const std::string header = Canvas().bytes(false);
    const std::uint16_t functions[] = {0x0324, 0x0325, 0x0538, 0x0A32, 0x0521, 0x0B41, 0x0F43, 0x0940,
                                       0x02FA, 0x02FB, 0x02FC, 0x0142, 0x012D, 0x01F0, 0x0127, 0x001E,
                                       0x020C, 0x020E, 0x0103, 0x0416, 0x0415, 0x012E, 0x061C};
    for (int round = 0; round < 300; ++round) {
        std::string bytes = header;
        for (int r = 0; r < 12; ++r) {
            // Sizes count 16-bit words and include the 3-word header, so 3 to 26 words leave 0 to
            // 46 bytes of random parameters.
            const std::uint32_t words = 3 + random() % 24;
            const std::uint16_t f = functions[random() % std::size(functions)];
            // The size goes in as four little-endian bytes, the upper two always zero since words
            // stays below 256, followed by the two-byte function.
            bytes += std::string{char(words & 0xFF), char(words >> 8), 0, 0, char(f & 0xFF), char(f >> 8)};
            for (std::uint32_t i = 6; i < words * 2; ++i) bytes.push_back(char(random()));
        }
        const QImage image = RenderToImage(bytes, 48);
        // Random records may draw anything or nothing, but a valid header must always yield an
        // image.
        EXPECT_FALSE(image.isNull());
    }
}

}  // namespace
}  // namespace mokuza::render
