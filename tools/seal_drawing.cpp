#include "tools/seal_drawing.h"

#include <algorithm>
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

// The ink of the characters users may type, in ems of the font, measured on
// the widest fonts the readers put in place of Windows' own: DejaVu Serif Bold
// for "Century" (its W is 1.14 em, Century's own about 0.98 em) and IPAMincho
// for "ＭＳ 明朝". Each text's advances are fixed when the template is drawn, so
// every gap has to be wide enough for the widest pair that can land in it.
struct InkExtent {
    double left, right;   // from the pen position; left is negative for J and j
    double top, bottom;   // above and below the baseline
};
// Any printable ASCII: W reaches 1.135 em, J and j start 0.075 em left of the
// pen, the grave accent stands 0.80 em high, "_" hangs 0.236 em low.
constexpr InkExtent kAnyAsciiInk{-0.075, 1.135, 0.80, 0.236};
// Digits and the date's dots.
constexpr InkExtent kDigitInk{0.041, 0.655, 0.743, 0.015};
constexpr InkExtent kDotInk{0.081, 0.268, 0.172, 0.015};
// Kanji, kana and full-width forms fill the em square at most.
constexpr InkExtent kFullWidthInk{0.0, 1.0, 0.88, 0.121};

// Where the ink of ordinary text starts and ends within the first and last
// advance (capitals in Century, digits, kanji): the texts are centred on that,
// so that "ACME" sits in the middle and "WWWW" still fits.
struct TypicalInk {
    double left, right;
};
constexpr TypicalInk kCapitalsInk{0.04, 0.777};
constexpr TypicalInk kDigitsInk{0.05, 0.63};
constexpr TypicalInk kKanjiInk{0.05, 0.95};

// A positive font height is the whole cell, ascent plus descent; the ems of
// a cell are the smallest among the readers' fonts (DejaVu Serif 1.175, MS
// Mincho 1.0), which gives the largest letters for a height.
constexpr double kCenturyCellEms = 1.175;
constexpr double kMinchoCellEms = 1.0;

// White kept between any two letters, and between ink and the red lines.
constexpr double kMinLetterGap = 4;
constexpr double kMinRingGap = 4;
constexpr double kMinBandGap = 3;
// The band's two ends stay blank, so the date stands clear of the ring.
constexpr double kBandEndBlank = 48;
constexpr double kRingInnerRadius = kRadius - kRingPenWidth / 2.0;

enum class Region { AboveBand, InBand, BelowBand };

// One placeholder text: what it says, its font, and where it stands.
struct Placeholder {
    std::u16string text;
    Face face;
    std::int16_t height;  // font cell height
    Region region;
};

// Organizations: templates 1..12 Latin of 5, 4, 3, 2 letters, 13..24 Japanese
// of 4, 3, 2, 1 characters, repeating for each name length. The heights are
// the largest at which the widest letters still clear the ring.
const Placeholder kOrganizations[] = {
    {u"LABOH", Face::Century, 41, Region::AboveBand},
    {u"LABO", Face::Century, 50, Region::AboveBand},
    {u"LAB", Face::Century, 62, Region::AboveBand},
    {u"LA", Face::Century, 78, Region::AboveBand},
    {u"ｒｕｖ長", Face::Mincho, 51, Region::AboveBand},
    {u"ｒｕｖ", Face::Mincho, 62, Region::AboveBand},
    {u"船橋", Face::Mincho, 70, Region::AboveBand},
    {u"船", Face::Mincho, 80, Region::AboveBand},
};
// Names: 3, 2, 1 characters.
const Placeholder kNames[] = {
    {u"甲乙丙", Face::Mincho, 60, Region::BelowBand},
    {u"甲乙", Face::Mincho, 70, Region::BelowBand},
    {u"甲", Face::Mincho, 80, Region::BelowBand},
};
const Placeholder kDate{u"06.08.25", Face::Century, 55, Region::InBand};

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

// One character's place in the text: its first byte, its byte count and
// what may be drawn there.
struct CharSlot {
    std::size_t firstByte, bytes;
    InkExtent ink;
};

// The date keeps digits and dots apart, so a dot takes less room than a
// digit; an organization may hold any letter in any place.
std::vector<CharSlot> slotsOf(const std::string& bytes, const Placeholder& p) {
    std::vector<CharSlot> slots;
    for (std::size_t i = 0; i < bytes.size();) {
        const bool wide = sjis::IsLeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size();
        InkExtent ink = kAnyAsciiInk;
        if (wide || p.face == Face::Mincho) ink = kFullWidthInk;
        else if (p.region == Region::InBand) ink = bytes[i] == '.' ? kDotInk : kDigitInk;
        slots.push_back({i, wide ? 2u : 1u, ink});
        i += wide ? 2 : 1;
    }
    return slots;
}

// A text laid out: where its pen starts, one advance per byte (a double-byte
// character carries its advance on its first byte and 0 on its second), and
// the box the widest letters could fill.
struct TextLayout {
    Point start;
    std::vector<std::int16_t> advances;
    double inkLeft, inkRight, inkTop, inkBottom;
};

bool insideRing(double x, double y) {
    return std::hypot(x - kCentre.x, y - kCentre.y) <= kRingInnerRadius - kMinRingGap;
}

TextLayout layOut(const Placeholder& p, const std::string& bytes) {
    const double em = p.height / (p.face == Face::Mincho ? kMinchoCellEms : kCenturyCellEms);
    const auto slots = slotsOf(bytes, p);
    TextLayout out;
    out.advances.assign(bytes.size(), 0);
    double top = 0, bottom = 0;
    int beforeLast = 0;  // advances up to the last character's pen position
    for (std::size_t i = 0; i < slots.size(); ++i) {
        top = std::max(top, slots[i].ink.top * em);
        bottom = std::max(bottom, slots[i].ink.bottom * em);
        if (i + 1 == slots.size()) break;
        const double needed = (slots[i].ink.right - slots[i + 1].ink.left) * em + kMinLetterGap;
        const auto advance = static_cast<std::int16_t>(std::ceil(needed));
        out.advances[slots[i].firstByte] = advance;
        beforeLast += advance;
    }
    // The last character needs no room after it, but a reader adding up the
    // advances for centring still counts one.
    const auto& last = slots.back();
    out.advances[last.firstByte] = static_cast<std::int16_t>(std::ceil((last.ink.right - last.ink.left) * em + kMinLetterGap));

    const TypicalInk typical = p.face == Face::Mincho ? kKanjiInk : p.region == Region::InBand ? kDigitsInk : kCapitalsInk;
    const double left = kCentre.x - (beforeLast + (typical.left + typical.right) * em) / 2;
    double baseline = 0;
    switch (p.region) {
        case Region::AboveBand: baseline = std::floor(kBandTop - kLinePenWidth / 2.0 - kMinBandGap - bottom); break;
        case Region::BelowBand: baseline = std::ceil(kBandBottom + kLinePenWidth / 2.0 + kMinBandGap + top); break;
        case Region::InBand: baseline = std::round((kBandTop + kBandBottom) / 2.0 + (top - bottom) / 2); break;
    }
    out.start = {static_cast<std::int16_t>(std::lround(left)), static_cast<std::int16_t>(baseline)};
    out.inkLeft = out.start.x + slots.front().ink.left * em;
    out.inkRight = out.start.x + beforeLast + last.ink.right * em;
    out.inkTop = baseline - top;
    out.inkBottom = baseline + bottom;
    return out;
}

// The widest letters a user can type must stay inside the ring and off the
// band's lines; a drawing that breaks this is not shipped.
void checkFits(const TextLayout& t, Rect clip, bool inBand) {
    for (double x : {t.inkLeft, t.inkRight})
        for (double y : {t.inkTop, t.inkBottom})
            if (!insideRing(x, y)) throw std::logic_error("text would touch the ring");
    if (t.inkTop < clip.top || t.inkBottom > clip.bottom) throw std::logic_error("text would leave its band");
    if (inBand && (t.inkLeft < kBandEndBlank || t.inkRight > kWindowSize - kBandEndBlank))
        throw std::logic_error("date would reach the band's ends");
}

// Draws the placeholder centred on the seal, then its marker in the same clip
// rectangle with the baseline below it, so the marker is there in the bytes
// but never on the screen.
void drawPlaceholder(MetafileWriter& w, const Placeholder& p, MetafileWriter::Object font,
                     MetafileWriter::Object markerFont, Rect clip, MarkerSpot marker) {
    const std::string bytes = shiftJis(p.text);
    const TextLayout layout = layOut(p, bytes);
    checkFits(layout, clip, p.region == Region::InBand);

    w.setTextColor(wmf::kRed);
    w.selectObject(font);
    w.extTextOut(layout.start, clip, bytes, layout.advances);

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
