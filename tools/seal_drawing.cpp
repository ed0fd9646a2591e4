#include "tools/seal_drawing.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "core/sjis.h"
#include "seal/metafile_records.h"
#include "tools/wmf_writer.h"

namespace mokuza::tools {
namespace {

// The seal in logical units: a 320 x 320 window shown 1280 x 1280 at 1440
// units per inch, which makes it 22.6 mm across.
constexpr std::int16_t kWindowSize = 320;
constexpr std::int16_t kBoxSize = 1280;
constexpr std::uint16_t kUnitsPerInch = 1440;
constexpr Point kCentre{160, 160};
constexpr double kRadius = 150;
constexpr int kCirclePoints = 129;  // 128 segments, the last point closes it
constexpr std::int16_t kRingPenWidth = 5;
constexpr std::int16_t kLinePenWidth = 5;
// The date band between two lines at 39 % and 62 % of the height.
constexpr std::int16_t kBandTop = 125;
constexpr std::int16_t kBandBottom = 198;

// Clip rectangles: each text shows only inside its own part of the seal.
constexpr Rect kOrgClip{14, 14, 306, 122};
constexpr Rect kDateClip{14, 128, 306, 195};
constexpr Rect kNameClip{14, 201, 306, 292};

// Hidden fields: under the face, so only their bytes are there.
constexpr std::int16_t kSmallFontHeight = 40;
constexpr std::int16_t kSmallAdvance = 20;

// Markers: clipped away by their text's rectangle. Readers that ignore the
// clipping would still only draw them small and white on a white part of the
// face, so no reader shows them.
constexpr std::int16_t kMarkerFontHeight = 12;
constexpr std::int16_t kMarkerAdvance = 6;
struct MarkerSpot {
    char letter;
    Point baseline;  // below its text's clip rectangle, clear of ring, lines and texts
};
constexpr MarkerSpot kOrgMarker{'A', {30, 140}};
constexpr MarkerSpot kDateMarker{'B', {32, 216}};
constexpr MarkerSpot kNameMarker{'C', {154, 304}};
constexpr Rect kHiddenBox{96, 96, 224, 224};
constexpr std::int16_t kHiddenLeft = 100;
constexpr std::int16_t kHiddenFirstBaseline = 124;
constexpr std::int16_t kHiddenLineStep = 22;
const char* const kHiddenFields[] = {"*D01", "*E123456", "*F12345678", "*G12345678", "*H1234"};

// The bitmap under the face, the room of the hidden record; white pixels,
// since 0xFF can never start a double-byte character.
constexpr std::int16_t kBitmapWidth = 176;
constexpr std::int16_t kBitmapHeight = 128;
constexpr Rect kBitmapDest{80, 96, 240, 224};
constexpr char kWhitePixelByte = static_cast<char>(0xFF);

constexpr std::int16_t kNormalWeight = 400;
constexpr std::int16_t kSemiBoldWeight = 600;
constexpr std::uint8_t kVariablePitchRoman = 0x12;
constexpr std::uint8_t kFixedPitchRoman = 0x11;

enum class Face { Century, Mincho };

// One placeholder text: what it says, its font and how it is spaced.
struct Placeholder {
    std::u16string text;
    Face face;
    std::int16_t height;      // font cell height
    std::int16_t advance;     // per character (per digit for the date)
    std::int16_t baseline;
    double inkShare;          // share of the advance a glyph's ink takes, for centring
};

// Organizations: templates 1..12 Latin of 5, 4, 3, 2 letters, 13..24 Japanese
// of 4, 3, 2, 1 characters, repeating for each name length.
const Placeholder kOrganizations[] = {
    {u"LABOH", Face::Century, 60, 42, 110, 0.85},
    {u"LABO", Face::Century, 70, 49, 111, 0.85},
    {u"LAB", Face::Century, 70, 52, 111, 0.80},
    {u"LA", Face::Century, 80, 58, 113, 0.80},
    {u"ｒｕｖ長", Face::Mincho, 60, 54, 112, 0.95},
    {u"ｒｕｖ", Face::Mincho, 70, 64, 112, 0.95},
    {u"船橋", Face::Mincho, 70, 70, 112, 0.90},
    {u"船", Face::Mincho, 80, 80, 113, 0.90},
};
// Names: 3, 2, 1 characters.
const Placeholder kNames[] = {
    {u"甲乙丙", Face::Mincho, 60, 57, 262, 0.90},
    {u"甲乙", Face::Mincho, 70, 68, 270, 0.90},
    {u"甲", Face::Mincho, 80, 80, 278, 0.90},
};
const Placeholder kDate{u"06.08.25", Face::Century, 60, 30, 182, 0.85};
constexpr std::int16_t kDateDotAdvance = 16;

constexpr int kTemplatesPerHalf = 12;
constexpr int kOrgLengthsPerHalf = 4;

std::string shiftJis(std::u16string_view text) {
    auto bytes = sjis::Encode(text);
    if (!bytes) throw std::logic_error("placeholder not in Shift_JIS");
    return *bytes;
}

FontSpec fontFor(Face face, std::int16_t height) {
    if (face == Face::Mincho) return {height, kNormalWeight, wmf::kCharsetShiftJis, kFixedPitchRoman, shiftJis(u"ＭＳ 明朝")};
    return {height, kSemiBoldWeight, wmf::kCharsetAnsi, kVariablePitchRoman, "Century"};
}

// One advance per byte: a double-byte character carries its advance on its
// first byte and 0 on its second.
std::vector<std::int16_t> advancesFor(const std::string& bytes, std::int16_t advance, std::int16_t narrowAdvance) {
    std::vector<std::int16_t> out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (sjis::IsLeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size()) {
            out.push_back(advance);
            out.push_back(0);
            ++i;
        } else {
            out.push_back(bytes[i] == '.' ? narrowAdvance : advance);
        }
    }
    return out;
}

// Draws the placeholder centred on the seal, then its marker in the same clip
// rectangle with the baseline below it, so the marker is there in the bytes
// but never on the screen.
void drawPlaceholder(MetafileWriter& w, const Placeholder& p, MetafileWriter::Object font,
                     MetafileWriter::Object markerFont, Rect clip, MarkerSpot marker) {
    const std::string bytes = shiftJis(p.text);
    const auto advances = advancesFor(bytes, p.advance, kDateDotAdvance);
    int total = 0;
    for (auto a : advances) total += a;
    // The last glyph's ink stops short of its advance; centre the ink.
    const int trailingGap = static_cast<int>(std::lround(p.advance * (1.0 - p.inkShare)));
    const auto left = static_cast<std::int16_t>(kCentre.x - (total - trailingGap) / 2);

    w.setTextColor(wmf::kRed);
    w.selectObject(font);
    w.extTextOut({left, p.baseline}, clip, bytes, advances);

    if (marker.baseline.y - kMarkerFontHeight < clip.bottom) throw std::logic_error("marker would show");
    w.setTextColor(wmf::kWhite);
    w.selectObject(markerFont);
    w.extTextOut(marker.baseline, clip, std::string{'*', marker.letter}, {kMarkerAdvance, kMarkerAdvance});
}

std::vector<Point> circle() {
    std::vector<Point> points;
    for (int i = 0; i < kCirclePoints; ++i) {
        const double angle = 2 * std::numbers::pi * (i % (kCirclePoints - 1)) / (kCirclePoints - 1);
        points.push_back({static_cast<std::int16_t>(std::lround(kCentre.x + kRadius * std::cos(angle))),
                          static_cast<std::int16_t>(std::lround(kCentre.y - kRadius * std::sin(angle)))});
    }
    return points;
}

// Where a horizontal line at y meets the ring, inset by half the ring's pen.
std::int16_t halfChord(std::int16_t y) {
    const double dy = y - kCentre.y;
    return static_cast<std::int16_t>(std::lround(std::sqrt(kRadius * kRadius - dy * dy) - kRingPenWidth / 2.0));
}

void drawBandLine(MetafileWriter& w, std::int16_t y) {
    const std::int16_t half = halfChord(y);
    w.moveTo({static_cast<std::int16_t>(kCentre.x - half), y});
    w.lineTo({static_cast<std::int16_t>(kCentre.x + half), y});
}

Bitmap24 whiteBitmap() {
    return {kBitmapWidth, kBitmapHeight,
            std::string(BitmapRowBytes(kBitmapWidth) * static_cast<std::size_t>(kBitmapHeight), kWhitePixelByte)};
}

}  // namespace

std::string DrawSealTemplate(int number) {
    if (number < 1 || number > 2 * kTemplatesPerHalf) throw std::out_of_range("template number");
    const int index = number - 1;
    const bool japanese = index >= kTemplatesPerHalf;
    const int inHalf = index % kTemplatesPerHalf;
    const Placeholder& org = kOrganizations[(japanese ? kOrgLengthsPerHalf : 0) + inHalf % kOrgLengthsPerHalf];
    const Placeholder& name = kNames[inHalf / kOrgLengthsPerHalf];

    MetafileWriter w;
    w.setMapMode(wmf::kMapModeAnisotropic);
    w.setWindowOrg({0, 0});
    w.setWindowExt(kWindowSize, kWindowSize);
    w.setBkMode(wmf::kBkModeTransparent);
    w.setTextAlign(wmf::kTextAlignBaseline);

    // Under the face: the bitmap, then the hidden fields in their box.
    w.dibStretchBlt(kBitmapDest, whiteBitmap());
    const auto blackPen = w.createPen(wmf::kPenSolid, 1, wmf::kBlack);
    const auto hollowBrush = w.createBrush(wmf::kBrushNull, wmf::kBlack);
    const auto smallFont = w.createFont(fontFor(Face::Century, kSmallFontHeight));
    w.selectObject(blackPen);
    w.selectObject(hollowBrush);
    w.rectangle(kHiddenBox);
    w.selectObject(smallFont);
    w.setTextColor(wmf::kBlack);
    std::int16_t baseline = kHiddenFirstBaseline;
    for (const char* field : kHiddenFields) {
        const std::string bytes(field);
        w.extTextOut({kHiddenLeft, baseline}, std::nullopt, bytes,
                     std::vector<std::int16_t>(bytes.size(), kSmallAdvance));
        baseline = static_cast<std::int16_t>(baseline + kHiddenLineStep);
    }

    // The white face covers all of that.
    const auto nullPen = w.createPen(wmf::kPenNull, 0, wmf::kBlack);
    const auto whiteBrush = w.createBrush(wmf::kBrushSolid, wmf::kWhite);
    w.selectObject(nullPen);
    w.selectObject(whiteBrush);
    const auto outline = circle();
    w.polygon(outline);

    // Ring and band lines.
    const auto redPen = w.createPen(wmf::kPenSolid, kRingPenWidth, wmf::kRed);
    w.selectObject(redPen);
    w.polyline(outline);
    static_assert(kLinePenWidth == kRingPenWidth, "one red pen draws ring and lines");
    drawBandLine(w, kBandTop);
    drawBandLine(w, kBandBottom);

    // The three texts, each followed by its marker.
    const auto dateFont = w.createFont(fontFor(kDate.face, kDate.height));
    const auto orgFont = w.createFont(fontFor(org.face, org.height));
    const auto nameFont = w.createFont(fontFor(name.face, name.height));
    const auto markerFont = w.createFont(fontFor(Face::Century, kMarkerFontHeight));
    drawPlaceholder(w, kDate, dateFont, markerFont, kDateClip, kDateMarker);
    drawPlaceholder(w, org, orgFont, markerFont, kOrgClip, kOrgMarker);
    drawPlaceholder(w, name, nameFont, markerFont, kNameClip, kNameMarker);

    return w.finish(kBoxSize, kBoxSize, kUnitsPerInch);
}

Status CheckSealTemplate(const std::string& file) {
    for (char letter = 'A'; letter <= 'H'; ++letter) {
        const std::string marker{'*', letter};
        const auto first = file.find(marker);
        if (first == std::string::npos) return Failure{u"marker missing: *" + std::u16string(1, letter)};
        if (file.find(marker, first + 1) != std::string::npos)
            return Failure{u"marker twice: *" + std::u16string(1, letter)};
    }
    const auto records = wmf::ReadRecords(file);
    if (!records) return Failure{records.error()};
    for (const auto& r : *records) {
        if (r.function != static_cast<std::uint16_t>(wmf::Record::kDibStretchBlt)) continue;
        const std::size_t pixels = r.offset + wmf::kRecordHeaderBytes + wmf::kDibStretchBltFixedBytes +
                                   wmf::kBitmapInfoHeaderBytes;
        for (std::size_t i = pixels; i < r.offset + r.bytes; ++i)
            if (sjis::IsLeadByte(static_cast<unsigned char>(file[i]))) return Failure{u"bitmap byte is a lead byte"};
    }
    return success();
}

}  // namespace mokuza::tools
