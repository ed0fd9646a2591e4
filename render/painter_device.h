/*
 * Declares PainterDevice, the WmfDevice implementation that replays metafile records onto a
 * borrowed QPainter. The whole GDI device context lives in one DcState value, so SaveDC and
 * RestoreDC copy it whole into and out of saved_. The logical-to-pixel transform is cached in that
 * state and recomputed whenever the map mode, an origin or an extent changes, so drawing calls
 * only look it up.
 */
#pragma once
// The QPainter backend of the metafile player: keeps a GDI device context
// (mapping, selected pen, brush and font, colours, alignment, clip, the
// SaveDC stack) and draws each record onto the painter inside the target
// rectangle, which the picture's frame fills.

#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>
#include <optional>
#include <vector>

#include "render/wmf_device.h"

namespace mokuza::render {

class PainterDevice final : public WmfDevice {
public:
    // The painter is held by reference and must outlive the device. target is the rectangle, in
    // painter pixels, that the frame fills.
    PainterDevice(QPainter& painter, QRectF target);

    void begin(const MetafileFrame& frame) override;
    void setMapMode(int mode) override;
    void setWindowOrg(int x, int y) override;
    void setWindowExt(int width, int height) override;
    void setViewportOrg(int x, int y) override;
    void setViewportExt(int width, int height) override;
    void setBkMode(int mode) override;
    void setBkColor(ColorRef color) override;
    void setTextColor(ColorRef color) override;
    void setTextAlign(int align) override;
    void setPolyFillMode(int mode) override;
    void intersectClipRect(const LogicalRect& rect) override;
    void excludeClipRect(const LogicalRect& rect) override;
    void selectPen(const LogPen& pen) override;
    void selectBrush(const LogBrush& brush) override;
    void selectFont(const LogFont& font) override;
    void saveDc() override;
    void restoreDc(int level) override;
    void moveTo(LogicalPoint p) override;
    void lineTo(LogicalPoint p) override;
    void polygon(std::span<const LogicalPoint> points) override;
    void polyline(std::span<const LogicalPoint> points) override;
    void polyPolygon(const std::vector<std::vector<LogicalPoint>>& polygons) override;
    void rectangle(const LogicalRect& rect) override;
    void roundRect(const LogicalRect& rect, int cornerWidth, int cornerHeight) override;
    void ellipse(const LogicalRect& rect) override;
    void text(const TextRun& run) override;
    void dib(const DibDraw& draw) override;

private:
    // Holds everything RestoreDC must bring back, including the current position, the clip and the
    // cached transform, so copying this value is the whole save.
    struct DcState {
        int mapMode = 0;
        QPointF windowOrg, windowExt, viewportOrg, viewportExt;
        LogPen pen;
        LogBrush brush;
        LogFont font;
        ColorRef textColor = 0;
        ColorRef bkColor = 0x00FFFFFF;
        int bkMode = 0;
        int textAlign = 0;
        int polyFillMode = 0;
        QPointF position;  // logical
        std::optional<QPainterPath> clip;  // device pixels
        QTransform toDevice;  // logical -> device pixels
    };

    void updateTransform();
    QPointF toDevice(LogicalPoint p) const;
    QRectF toDevice(const LogicalRect& r) const;
    QPainterPath logicalPath(std::span<const LogicalPoint> points, bool close) const;
    QPen makePen() const;
    QBrush makeBrush() const;
    void applyClip();
    void fillAndStroke(const QPainterPath& logical);
    void stroke(const QPainterPath& logical);

    // A reference member, so the device cannot be copy- or move-assigned.
    QPainter& painter_;
    QRectF target_;
    MetafileFrame frame_;
    // Set once per begin from the frame's box and target_; updateTransform composes the DC's own
    // mapping in front of it.
    QTransform frameToDevice_;
    DcState dc_;
    // The SaveDC stack, oldest first, so a positive RestoreDC level indexes it directly.
    std::vector<DcState> saved_;
};

}  // namespace mokuza::render
