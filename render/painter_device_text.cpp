// Text records: the selected font, the record's advances and alignment.
#include <QFontMetricsF>
#include <QPaintDevice>
#include <algorithm>
#include <array>
#include <cmath>

#include "core/sjis.h"
#include "render/font_map.h"
#include "render/painter_colour.h"
#include "render/painter_device.h"
#include "render/wmf_records.h"

namespace mokuza::render {
namespace {

// Sizes in device pixels beyond which a record draws nothing: glyphs that
// large are damage, not drawing, and would only cost time.
constexpr double kMinGlyphPixels = 0.5;
constexpr double kMaxGlyphPixels = 8192;
// GDI draws a font of height 0 at its default size, 12 points.
constexpr double kDefaultFontPoints = 12;
constexpr double kPointsPerInch = 72;
// Font metrics are taken once at this pixel size to turn a cell height into
// a character height.
constexpr double kMetricsProbePixels = 100;

// Windows-1252 in 0x80-0x9F; everything else is Latin-1.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// The characters of a text record and the offset of each one's first byte.
struct DecodedText {
    std::u16string chars;
    std::vector<std::uint32_t> firstByte;
};

DecodedText DecodeText(std::string_view bytes, int charset) {
    DecodedText out;
    if (charset == wmf::kCharsetShiftJis) {
        out.chars = sjis::Decode(bytes, &out.firstByte);
        return out;
    }
    out.chars.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out.chars.push_back(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
        out.firstByte.push_back(static_cast<std::uint32_t>(i));
    }
    return out;
}

}  // namespace

void PainterDevice::text(const TextRun& run) {
    const LogFont& lf = dc_.font;
    const DecodedText decoded = DecodeText(run.bytes, lf.charset);
    const double sx = dc_.toDevice.m11();
    const double sy = std::abs(dc_.toDevice.m22());
    QPaintDevice* pd = painter_.device();
    const double dpi = pd ? pd->logicalDpiY() : 96;

    QFont font = FontFor(QString::fromStdU16String(lf.face), lf.pitchAndFamily);
    font.setWeight(static_cast<QFont::Weight>(lf.weight <= 0 ? QFont::Normal : std::clamp(lf.weight, 1, 1000)));
    font.setItalic(lf.italic);
    font.setUnderline(lf.underline);
    font.setStrikeOut(lf.strikeOut);
    double emPixels = 0;
    if (lf.height < 0) {
        emPixels = -lf.height * sy;
    } else if (lf.height > 0) {
        // A positive height is the whole cell, ascent plus descent.
        font.setPixelSize(static_cast<int>(kMetricsProbePixels));
        const QFontMetricsF probe(font, pd);
        const double cell = probe.ascent() + probe.descent();
        emPixels = cell > 0 ? lf.height * sy * kMetricsProbePixels / cell : lf.height * sy;
    } else {
        emPixels = kDefaultFontPoints / kPointsPerInch * frame_.unitsPerInch * std::abs(frameToDevice_.m22());
    }
    if (!(emPixels >= kMinGlyphPixels && emPixels <= kMaxGlyphPixels)) return;
    font.setPointSizeF(emPixels * kPointsPerInch / dpi);
    if (lf.width != 0) {
        const double average = QFontMetricsF(font, pd).averageCharWidth();
        const double wanted = std::abs(lf.width * sx);
        if (average > 0) font.setStretch(std::clamp(static_cast<int>(std::lround(100 * wanted / average)), 1, 4000));
    }
    const QFontMetricsF metrics(font, pd);

    // Device advance of every character: the record's widths (a
    // double-byte character owns the widths of both its bytes), or the
    // font's own.
    const std::size_t n = decoded.chars.size();
    const bool haveAdvances = run.advances.size() >= run.bytes.size();
    std::vector<double> advance(n);
    double total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (haveAdvances) {
            const std::size_t end = i + 1 < n ? decoded.firstByte[i + 1] : run.bytes.size();
            double logical = 0;
            for (std::size_t b = decoded.firstByte[i]; b < end; ++b) logical += run.advances[b];
            advance[i] = logical * sx;
        } else {
            advance[i] = metrics.horizontalAdvance(QChar(decoded.chars[i]));
        }
        total += advance[i];
    }

    const bool updateCp = dc_.textAlign & wmf::kTaUpdateCp;
    const QPointF ref = dc_.toDevice.map(updateCp ? dc_.position : QPointF(run.at.x, run.at.y));
    double x = 0;
    if ((dc_.textAlign & wmf::kTaCenter) == wmf::kTaCenter) {
        x = -total / 2;
    } else if (dc_.textAlign & wmf::kTaRight) {
        x = -total;
    }
    double baseline = metrics.ascent();
    if ((dc_.textAlign & wmf::kTaBaseline) == wmf::kTaBaseline) {
        baseline = 0;
    } else if (dc_.textAlign & wmf::kTaBottom) {
        baseline = -metrics.descent();
    }
    if (updateCp && sx != 0) dc_.position.rx() += total / sx;

    applyClip();
    if (run.rect && (run.options & wmf::kEtoOpaque)) {
        painter_.fillRect(toDevice(*run.rect), ToColor(dc_.bkColor));
    }
    if (run.rect && (run.options & wmf::kEtoClipped)) {
        QPainterPath r;
        r.addRect(toDevice(*run.rect));
        painter_.setClipPath(r, Qt::IntersectClip);
    }
    // Escapement turns the line about its reference point, counter-clockwise
    // in tenths of a degree.
    painter_.setTransform(QTransform().translate(ref.x(), ref.y()).rotate(-lf.escapement / 10.0));
    if (dc_.bkMode == wmf::kOpaque) {
        painter_.fillRect(QRectF(std::min(x, x + total), baseline - metrics.ascent(), std::abs(total), metrics.height()),
                          ToColor(dc_.bkColor));
    }
    painter_.setFont(font);
    painter_.setPen(ToColor(dc_.textColor));
    if (!haveAdvances) {
        painter_.drawText(QPointF(x, baseline), QString::fromStdU16String(decoded.chars));
    } else {
        // Characters far outside the picture cost time and show nothing.
        const QRectF visible = painter_.transform().inverted().mapRect(target_).adjusted(-emPixels, -emPixels,
                                                                                         emPixels, emPixels);
        for (std::size_t i = 0; i < n; ++i) {
            if (x >= visible.left() && x <= visible.right()) {
                painter_.drawText(QPointF(x, baseline), QString(QChar(decoded.chars[i])));
            }
            x += advance[i];
        }
    }
    painter_.setTransform(QTransform());
}

}  // namespace mokuza::render
