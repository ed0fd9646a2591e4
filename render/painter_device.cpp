/*
 * Implements the state side of the QPainter device: mapping between logical units and target
 * pixels, the selected objects, the clip and the SaveDC stack. begin must run first: it computes
 * the fixed frame-to-target transform and resets the DC to GDI's defaults. Every change to the map
 * mode, an origin or an extent calls updateTransform, which composes the logical-to-frame mapping
 * with the frame-to-target one into dc_.toDevice. Clip rectangles are converted to device pixels
 * when they are set, so later mapping changes do not move an existing clip.
 */
#include "render/painter_device.h"

#include <algorithm>
#include <cmath>

#include "render/wmf_records.h"

namespace mokuza::render {
namespace {

constexpr int kMaxSaveDepth = 256;

// Physical map modes: the size of one logical unit in inches.
std::optional<double> UnitInches(int mapMode) {
    // For example, in MM_LOMETRIC one unit is 0.1 mm, and in MM_TWIPS one unit is 1/1440 inch.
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
    // Box left/top land on target left/top and box right/bottom on target right/bottom. With a box
    // 1000 wide and a 500-pixel target, box x = 1000 maps to target.left + 500.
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
        // At 1440 frame units per inch, one MM_LOMETRIC unit is 0.1 / 25.4 × 1440 ≈ 5.67 frame
        // units.
        sx = *unit * frame_.unitsPerInch;
        sy = -sx;  // the physical modes count y upwards
    } else if (dc_.mapMode == wmf::kMmIsotropic || dc_.mapMode == wmf::kMmAnisotropic) {
        sx = dc_.viewportExt.x() / dc_.windowExt.x();
        sy = dc_.viewportExt.y() / dc_.windowExt.y();
        if (dc_.mapMode == wmf::kMmIsotropic) {
            // Isotropic mode uses the smaller magnitude on both axes so units stay square, and
            // each axis keeps its own sign: sx 2 and sy -0.5 become 0.5 and -0.5.
            const double m = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
    }
    // Maps windowOrg onto viewportOrg, so a logical x becomes viewportOrg.x + (x - windowOrg.x) ·
    // sx.
    const QTransform toFrame(sx, 0, 0, sy, dc_.viewportOrg.x() - dc_.windowOrg.x() * sx,
                             dc_.viewportOrg.y() - dc_.windowOrg.y() * sy);
    // Qt applies the left operand of * first, so points go logical to frame, then frame to target
    // pixels.
    dc_.toDevice = toFrame * frameToDevice_;
}

QPointF PainterDevice::toDevice(LogicalPoint p) const { return dc_.toDevice.map(QPointF(p.x, p.y)); }

QRectF PainterDevice::toDevice(const LogicalRect& r) const {
    return QRectF(toDevice(LogicalPoint{r.left, r.top}), toDevice(LogicalPoint{r.right, r.bottom})).normalized();
}

void PainterDevice::setMapMode(int mode) {
    // Mode numbers outside the text..anisotropic range are ignored, and the current mapping stays
    // in force.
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
    // With no clip yet, the first intersection simply takes the rectangle, in device pixels.
    dc_.clip = dc_.clip ? dc_.clip->intersected(r) : r;
}
void PainterDevice::excludeClipRect(const LogicalRect& rect) {
    QPainterPath all;
    all.addRect(target_);
    QPainterPath r;
    r.addRect(toDevice(rect));
    // With no clip yet, the subtraction starts from the whole target rectangle, which is the
    // unclipped area.
    dc_.clip = (dc_.clip ? *dc_.clip : all).subtracted(r);
}

void PainterDevice::selectPen(const LogPen& pen) { dc_.pen = pen; }
void PainterDevice::selectBrush(const LogBrush& brush) { dc_.brush = brush; }
void PainterDevice::selectFont(const LogFont& font) { dc_.font = font; }

void PainterDevice::saveDc() {
    // Past kMaxSaveDepth saves the call does nothing, which bounds the memory the stack can take.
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

void PainterDevice::applyClip() {
    // The identity transform is set because clip paths are already in device pixels; without a
    // clip, drawing is still confined to the target.
    painter_.setTransform(QTransform());
    if (dc_.clip) {
        painter_.setClipPath(*dc_.clip);
    } else {
        painter_.setClipRect(target_);
    }
}

}  // namespace mokuza::render
