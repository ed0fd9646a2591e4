// Lines and shapes: the pen and brush of the device context on QPainter.
#include <algorithm>
#include <cmath>

#include "render/dib.h"
#include "render/painter_colour.h"
#include "render/painter_device.h"
#include "render/wmf_records.h"

namespace mokuza::render {
namespace {

// Pens wider than this, in device pixels, are damage, not drawing, and
// would only cost time.
constexpr double kMaxPenPixels = 8192;

// An unknown hatch code falls back to a solid fill.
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

}  // namespace

void PainterDevice::moveTo(LogicalPoint p) { dc_.position = QPointF(p.x, p.y); }
// The path starts at the current position, and the position then moves to the end point, so a
// chain of LineTo records draws a joined line.
void PainterDevice::lineTo(LogicalPoint p) {
    QPainterPath path(dc_.position);
    path.lineTo(p.x, p.y);
    stroke(path);
    dc_.position = QPointF(p.x, p.y);
}

// The fill rule is taken from the device context when the path is built. With no points, the path
// is empty but still carries that rule.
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
    // A polygon of fewer than two points draws nothing.
    if (points.size() >= 2) fillAndStroke(logicalPath(points, true));
}
void PainterDevice::polyline(std::span<const LogicalPoint> points) {
    if (points.size() >= 2) stroke(logicalPath(points, false));
}
// All rings share one path, so the fill rule applies across them: with odd-even fill, a ring
// inside another leaves a hole. Rings of fewer than two points are skipped.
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
    // Normalizing turns reversed corners into a rectangle of positive size.
    path.addRect(QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom)).normalized());
    fillAndStroke(path);
}
void PainterDevice::roundRect(const LogicalRect& r, int cornerWidth, int cornerHeight) {
    QPainterPath path;
    // The record gives the full width and height of the corner ellipse, but Qt takes radii, so 20
    // becomes 10.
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
    // Cap and join bits that match no known value give round caps and joins.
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

void PainterDevice::fillAndStroke(const QPainterPath& logical) {
    applyClip();
    const QPainterPath device = dc_.toDevice.map(logical);
    const QBrush brush = makeBrush();
    if (brush.style() != Qt::NoBrush) {
        // An opaque background under a hatched brush is filled first, so the gaps between the
        // hatch lines show the background colour.
        if (dc_.brush.style == wmf::kBsHatched && dc_.bkMode == wmf::kOpaque) {
            painter_.fillPath(device, ToColor(dc_.bkColor));
        }
        // Texture brushes fill the logical path under the device transform so that their own
        // transform takes effect. All other brushes fill the mapped path with an identity
        // transform.
        if (brush.style() == Qt::TexturePattern) {
            painter_.setTransform(dc_.toDevice);
            painter_.fillPath(logical, brush);
            painter_.setTransform(QTransform());
        } else {
            painter_.fillPath(device, brush);
        }
    }
    const QPen pen = makePen();
    // The outline is stroked after the fill, so it lies on top.
    if (pen.style() != Qt::NoPen) painter_.strokePath(device, pen);
}

void PainterDevice::stroke(const QPainterPath& logical) {
    const QPen pen = makePen();
    // With a null pen, the method returns before the clip is applied.
    if (pen.style() == Qt::NoPen) return;
    applyClip();
    painter_.strokePath(dc_.toDevice.map(logical), pen);
}

}  // namespace mokuza::render
