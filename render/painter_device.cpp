#include "render/painter_device.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <algorithm>
#include <array>
#include <cmath>

#include "core/sjis.h"
#include "render/dib.h"
#include "render/font_map.h"
#include "render/wmf_records.h"

namespace mokuza::render {
namespace {

// Sizes in device pixels beyond which a record draws nothing: glyphs and
// pens that large are damage, not drawing, and would only cost time.
constexpr double kMinGlyphPixels = 0.5;
constexpr double kMaxGlyphPixels = 8192;
constexpr double kMaxPenPixels = 8192;
constexpr int kMaxSaveDepth = 256;
// GDI draws a font of height 0 at its default size, 12 points.
constexpr double kDefaultFontPoints = 12;
constexpr double kPointsPerInch = 72;
// Font metrics are taken once at this pixel size to turn a cell height into
// a character height.
constexpr double kMetricsProbePixels = 100;

QColor ToColor(ColorRef c) {
    // A palette index (high byte 1) has no palette to look into here.
    if ((c >> 24) == 0x01) return QColor(0, 0, 0);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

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

Qt::BrushStyle HatchPattern(int hatch) {
    switch (hatch) {
        case wmf::kHsHorizontal: return Qt::HorPattern;
        case wmf::kHsVertical: return Qt::VerPattern;
        case wmf::kHsFDiagonal: return Qt::FDiagPattern;
        case wmf::kHsBDiagonal: return Qt::BDiagPattern;
        case wmf::kHsCross: return Qt::CrossPattern;
        case wmf::kHsDiagCross: return Qt::DiagCrossPattern;
        default: return Qt::SolidPattern;
    }
}

QPainter::CompositionMode CompositionFor(std::uint32_t rasterOp) {
    switch (rasterOp) {
        case wmf::kSrcAnd: return QPainter::RasterOp_SourceAndDestination;
        case wmf::kSrcPaint: return QPainter::RasterOp_SourceOrDestination;
        case wmf::kSrcInvert: return QPainter::RasterOp_SourceXorDestination;
        default: return QPainter::CompositionMode_SourceOver;
    }
}

// Physical map modes: the size of one logical unit in inches.
std::optional<double> UnitInches(int mapMode) {
    switch (mapMode) {
        case wmf::kMmLoMetric: return 0.1 / 25.4;
        case wmf::kMmHiMetric: return 0.01 / 25.4;
        case wmf::kMmLoEnglish: return 0.01;
        case wmf::kMmHiEnglish: return 0.001;
        case wmf::kMmTwips: return 1.0 / 1440;
        default: return std::nullopt;
    }
}

}  // namespace

PainterDevice::PainterDevice(QPainter& painter, QRectF target) : painter_(painter), target_(target) {}

void PainterDevice::begin(const MetafileFrame& frame) {
    frame_ = frame;
    const auto& b = frame.box;
    const double bw = b.right - b.left, bh = b.bottom - b.top;
    frameToDevice_ = QTransform(target_.width() / bw, 0, 0, target_.height() / bh,
                                target_.left() - b.left * target_.width() / bw,
                                target_.top() - b.top * target_.height() / bh);
    // The player's own device context: the frame is both window and
    // viewport until the records say otherwise; GDI's stock objects.
    dc_ = DcState{};
    dc_.mapMode = wmf::kMmAnisotropic;
    dc_.windowOrg = dc_.viewportOrg = QPointF(b.left, b.top);
    dc_.windowExt = dc_.viewportExt = QPointF(bw, bh);
    dc_.pen = LogPen{wmf::kPsSolid, 0, 0};
    dc_.brush = LogBrush{wmf::kBsSolid, 0x00FFFFFF, 0, {}};
    dc_.bkMode = wmf::kOpaque;
    dc_.polyFillMode = wmf::kAlternate;
    saved_.clear();
    updateTransform();
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::TextAntialiasing);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
}

void PainterDevice::updateTransform() {
    double sx = 1, sy = 1;
    if (const auto unit = UnitInches(dc_.mapMode)) {
        sx = *unit * frame_.unitsPerInch;
        sy = -sx;  // the physical modes count y upwards
    } else if (dc_.mapMode == wmf::kMmIsotropic || dc_.mapMode == wmf::kMmAnisotropic) {
        sx = dc_.viewportExt.x() / dc_.windowExt.x();
        sy = dc_.viewportExt.y() / dc_.windowExt.y();
        if (dc_.mapMode == wmf::kMmIsotropic) {
            const double m = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
    }
    const QTransform toFrame(sx, 0, 0, sy, dc_.viewportOrg.x() - dc_.windowOrg.x() * sx,
                             dc_.viewportOrg.y() - dc_.windowOrg.y() * sy);
    dc_.toDevice = toFrame * frameToDevice_;
}

QPointF PainterDevice::toDevice(LogicalPoint p) const { return dc_.toDevice.map(QPointF(p.x, p.y)); }

QRectF PainterDevice::toDevice(const LogicalRect& r) const {
    return QRectF(toDevice(LogicalPoint{r.left, r.top}), toDevice(LogicalPoint{r.right, r.bottom})).normalized();
}

void PainterDevice::setMapMode(int mode) {
    if (mode < wmf::kMmText || mode > wmf::kMmAnisotropic) return;
    dc_.mapMode = mode;
    updateTransform();
}
void PainterDevice::setWindowOrg(int x, int y) {
    dc_.windowOrg = QPointF(x, y);
    updateTransform();
}
void PainterDevice::setWindowExt(int width, int height) {
    if (width == 0 || height == 0) return;  // GDI refuses an empty extent
    dc_.windowExt = QPointF(width, height);
    updateTransform();
}
void PainterDevice::setViewportOrg(int x, int y) {
    dc_.viewportOrg = QPointF(x, y);
    updateTransform();
}
void PainterDevice::setViewportExt(int width, int height) {
    if (width == 0 || height == 0) return;
    dc_.viewportExt = QPointF(width, height);
    updateTransform();
}
void PainterDevice::setBkMode(int mode) {
    if (mode == wmf::kTransparent || mode == wmf::kOpaque) dc_.bkMode = mode;
}
void PainterDevice::setBkColor(ColorRef color) { dc_.bkColor = color; }
void PainterDevice::setTextColor(ColorRef color) { dc_.textColor = color; }
void PainterDevice::setTextAlign(int align) { dc_.textAlign = align; }
void PainterDevice::setPolyFillMode(int mode) {
    if (mode == wmf::kAlternate || mode == wmf::kWinding) dc_.polyFillMode = mode;
}

void PainterDevice::intersectClipRect(const LogicalRect& rect) {
    QPainterPath r;
    r.addRect(toDevice(rect));
    dc_.clip = dc_.clip ? dc_.clip->intersected(r) : r;
}
void PainterDevice::excludeClipRect(const LogicalRect& rect) {
    QPainterPath all;
    all.addRect(target_);
    QPainterPath r;
    r.addRect(toDevice(rect));
    dc_.clip = (dc_.clip ? *dc_.clip : all).subtracted(r);
}

void PainterDevice::selectPen(const LogPen& pen) { dc_.pen = pen; }
void PainterDevice::selectBrush(const LogBrush& brush) { dc_.brush = brush; }
void PainterDevice::selectFont(const LogFont& font) { dc_.font = font; }

void PainterDevice::saveDc() {
    if (saved_.size() < kMaxSaveDepth) saved_.push_back(dc_);
}
void PainterDevice::restoreDc(int level) {
    const auto depth = static_cast<long>(saved_.size());
    // level < 0 counts back from the newest save, level > 0 names one.
    const long keep = level < 0 ? depth + level : level - 1;
    if (level == 0 || keep < 0 || keep >= depth) return;
    dc_ = saved_[static_cast<std::size_t>(keep)];
    saved_.resize(static_cast<std::size_t>(keep));
}

void PainterDevice::moveTo(LogicalPoint p) { dc_.position = QPointF(p.x, p.y); }
void PainterDevice::lineTo(LogicalPoint p) {
    QPainterPath path(dc_.position);
    path.lineTo(p.x, p.y);
    stroke(path);
    dc_.position = QPointF(p.x, p.y);
}

QPainterPath PainterDevice::logicalPath(std::span<const LogicalPoint> points, bool close) const {
    QPainterPath path;
    path.setFillRule(dc_.polyFillMode == wmf::kWinding ? Qt::WindingFill : Qt::OddEvenFill);
    if (points.empty()) return path;
    path.moveTo(points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) path.lineTo(points[i].x, points[i].y);
    if (close) path.closeSubpath();
    return path;
}

void PainterDevice::polygon(std::span<const LogicalPoint> points) {
    if (points.size() >= 2) fillAndStroke(logicalPath(points, true));
}
void PainterDevice::polyline(std::span<const LogicalPoint> points) {
    if (points.size() >= 2) stroke(logicalPath(points, false));
}
void PainterDevice::polyPolygon(const std::vector<std::vector<LogicalPoint>>& polygons) {
    QPainterPath all;
    all.setFillRule(dc_.polyFillMode == wmf::kWinding ? Qt::WindingFill : Qt::OddEvenFill);
    for (const auto& poly : polygons) {
        if (poly.size() >= 2) all.addPath(logicalPath(poly, true));
    }
    fillAndStroke(all);
}
void PainterDevice::rectangle(const LogicalRect& r) {
    QPainterPath path;
    path.addRect(QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom)).normalized());
    fillAndStroke(path);
}
void PainterDevice::roundRect(const LogicalRect& r, int cornerWidth, int cornerHeight) {
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom)).normalized(),
                        std::abs(cornerWidth) / 2.0, std::abs(cornerHeight) / 2.0);
    fillAndStroke(path);
}
void PainterDevice::ellipse(const LogicalRect& r) {
    QPainterPath path;
    path.addEllipse(QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom)).normalized());
    fillAndStroke(path);
}

QPen PainterDevice::makePen() const {
    const LogPen& lp = dc_.pen;
    const int style = lp.style & wmf::kPsStyleMask;
    if (style == wmf::kPsNull) return QPen(Qt::NoPen);
    QPen pen(ToColor(lp.color));
    // Paths are stroked in device pixels. Geometric widths are logical
    // units measured along x, as in GDI; a width of 0 is one pixel.
    const double devWidth = std::abs(lp.width) * std::abs(dc_.toDevice.m11());
    pen.setWidthF(std::clamp(devWidth, 1.0, kMaxPenPixels));
    switch (style) {
        case wmf::kPsDash: pen.setStyle(Qt::DashLine); break;
        case wmf::kPsDot: pen.setStyle(Qt::DotLine); break;
        case wmf::kPsDashDot: pen.setStyle(Qt::DashDotLine); break;
        case wmf::kPsDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
        default: pen.setStyle(Qt::SolidLine); break;
    }
    switch (lp.style & wmf::kPsEndCapMask) {
        case wmf::kPsEndCapSquare: pen.setCapStyle(Qt::SquareCap); break;
        case wmf::kPsEndCapFlat: pen.setCapStyle(Qt::FlatCap); break;
        default: pen.setCapStyle(Qt::RoundCap); break;
    }
    switch (lp.style & wmf::kPsJoinMask) {
        case wmf::kPsJoinBevel: pen.setJoinStyle(Qt::BevelJoin); break;
        case wmf::kPsJoinMiter: pen.setJoinStyle(Qt::MiterJoin); break;
        default: pen.setJoinStyle(Qt::RoundJoin); break;
    }
    return pen;
}

QBrush PainterDevice::makeBrush() const {
    const LogBrush& lb = dc_.brush;
    switch (lb.style) {
        case wmf::kBsNull: return QBrush(Qt::NoBrush);
        case wmf::kBsHatched: return QBrush(ToColor(lb.color), HatchPattern(lb.hatch));
        case wmf::kBsDibPattern: {
            const auto image = DecodeDib(lb.patternDib);
            if (!image) return QBrush(Qt::gray);
            QBrush brush(*image);
            // Patterns repeat in device pixels, whatever the mapping.
            brush.setTransform(QTransform::fromScale(1 / dc_.toDevice.m11(), 1 / dc_.toDevice.m22()));
            return brush;
        }
        default: return QBrush(ToColor(lb.color));
    }
}

void PainterDevice::applyClip() {
    painter_.setTransform(QTransform());
    if (dc_.clip) {
        painter_.setClipPath(*dc_.clip);
    } else {
        painter_.setClipRect(target_);
    }
}

void PainterDevice::fillAndStroke(const QPainterPath& logical) {
    applyClip();
    const QPainterPath device = dc_.toDevice.map(logical);
    const QBrush brush = makeBrush();
    if (brush.style() != Qt::NoBrush) {
        if (dc_.brush.style == wmf::kBsHatched && dc_.bkMode == wmf::kOpaque) {
            painter_.fillPath(device, ToColor(dc_.bkColor));
        }
        if (brush.style() == Qt::TexturePattern) {
            painter_.setTransform(dc_.toDevice);
            painter_.fillPath(logical, brush);
            painter_.setTransform(QTransform());
        } else {
            painter_.fillPath(device, brush);
        }
    }
    const QPen pen = makePen();
    if (pen.style() != Qt::NoPen) painter_.strokePath(device, pen);
}

void PainterDevice::stroke(const QPainterPath& logical) {
    const QPen pen = makePen();
    if (pen.style() == Qt::NoPen) return;
    applyClip();
    painter_.strokePath(dc_.toDevice.map(logical), pen);
}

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

void PainterDevice::dib(const DibDraw& draw) {
    const auto image = DecodeDib(draw.dib);
    if (!image) return;
    const int w = std::abs(draw.srcWidth), h = std::abs(draw.srcHeight);
    const int top = draw.srcYFromBottom ? image->height() - draw.srcY - h : draw.srcY;
    const QRect source = QRect(draw.srcX, top, w, h).intersected(image->rect());
    if (source.isEmpty()) return;
    const double destWidth = draw.dest.right - draw.dest.left;
    const double destHeight = draw.dest.bottom - draw.dest.top;
    if (destWidth == 0 || destHeight == 0) return;
    // A negative extent on one side only mirrors the picture.
    const bool mirrorX = (destWidth < 0) != (draw.srcWidth < 0);
    const bool mirrorY = (destHeight < 0) != (draw.srcHeight < 0);
    QImage part = image->copy(source);
    if (mirrorX || mirrorY) part = part.mirrored(mirrorX, mirrorY);
    const QRectF dest = QRectF(draw.dest.left, draw.dest.top, destWidth, destHeight).normalized();

    applyClip();
    painter_.setTransform(dc_.toDevice);
    painter_.setCompositionMode(CompositionFor(draw.rasterOp));
    painter_.drawImage(dest, part);
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.setTransform(QTransform());
}

}  // namespace mokuza::render
