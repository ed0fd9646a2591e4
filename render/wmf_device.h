#pragma once
// What the record reader hands to a drawing backend: decoded parameters in
// the metafile's logical units, already checked against the record's bytes.
// The reader keeps the object table; the backend keeps the device context
// (mapping, selected objects, colours, save/restore stack).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mokuza::render {

struct LogicalPoint {
    int x = 0;
    int y = 0;
};

struct LogicalRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// COLORREF as stored: 0x00BBGGRR, the high byte flags palette use.
using ColorRef = std::uint32_t;

struct LogPen {
    int style = 0;  // PS_* with cap and join bits
    int width = 0;  // logical units; 0 is one device pixel
    ColorRef color = 0;
};

struct LogBrush {
    int style = 0;  // BS_*
    ColorRef color = 0x00FFFFFF;
    int hatch = 0;
    std::string patternDib;  // the DIB of a pattern brush, empty otherwise
};

struct LogFont {
    int height = 0;  // logical units; negative: character height, positive: cell height
    int width = 0;   // average character width, 0 for the face's own
    int escapement = 0;  // tenths of a degree
    int weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charset = 0;
    int pitchAndFamily = 0;
    std::u16string face;
};

// The picture's frame: the placeable header's bounding box and scale, or,
// for a bare metafile, the first window the records set.
struct MetafileFrame {
    LogicalRect box;
    int unitsPerInch = 1440;
    bool placeable = false;
};

struct TextRun {
    LogicalPoint at;
    std::string_view bytes;      // in the selected font's character set
    std::vector<int> advances;   // one per byte when the record has them
    std::uint16_t options = 0;   // ETO_*
    std::optional<LogicalRect> rect;
};

struct DibDraw {
    LogicalRect dest;            // left, top and signed extents as right/bottom = left+w, top+h
    int srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;
    bool srcYFromBottom = false;  // StretchDIBits measures the source from the bottom row
    std::uint32_t rasterOp = 0;
    std::uint16_t colorUsage = 0;
    std::string_view dib;        // BITMAPINFO followed by the pixel array, unchecked
};

class WmfDevice {
public:
    virtual ~WmfDevice() = default;

    virtual void begin(const MetafileFrame& frame) = 0;

    virtual void setMapMode(int mode) = 0;
    virtual void setWindowOrg(int x, int y) = 0;
    virtual void setWindowExt(int width, int height) = 0;
    virtual void setViewportOrg(int x, int y) = 0;
    virtual void setViewportExt(int width, int height) = 0;
    virtual void setBkMode(int mode) = 0;
    virtual void setBkColor(ColorRef color) = 0;
    virtual void setTextColor(ColorRef color) = 0;
    virtual void setTextAlign(int align) = 0;
    virtual void setPolyFillMode(int mode) = 0;
    virtual void intersectClipRect(const LogicalRect& rect) = 0;
    virtual void excludeClipRect(const LogicalRect& rect) = 0;

    virtual void selectPen(const LogPen& pen) = 0;
    virtual void selectBrush(const LogBrush& brush) = 0;
    virtual void selectFont(const LogFont& font) = 0;

    virtual void saveDc() = 0;
    // relative < 0: that many levels back; > 0: the level with that number.
    virtual void restoreDc(int level) = 0;

    virtual void moveTo(LogicalPoint p) = 0;
    virtual void lineTo(LogicalPoint p) = 0;
    virtual void polygon(std::span<const LogicalPoint> points) = 0;
    virtual void polyline(std::span<const LogicalPoint> points) = 0;
    virtual void polyPolygon(const std::vector<std::vector<LogicalPoint>>& polygons) = 0;
    virtual void rectangle(const LogicalRect& rect) = 0;
    virtual void roundRect(const LogicalRect& rect, int cornerWidth, int cornerHeight) = 0;
    virtual void ellipse(const LogicalRect& rect) = 0;
    virtual void text(const TextRun& run) = 0;
    virtual void dib(const DibDraw& draw) = 0;
};

}  // namespace mokuza::render
