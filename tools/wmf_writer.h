#pragma once
// Writes a placeable Windows metafile record by record. One function per
// record kind; each record's length is written when the record is finished,
// and the headers (file size, object count, largest record, checksum) when
// the whole file is.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "seal/wmf_format.h"

namespace mokuza::tools {

struct Point {
    std::int16_t x = 0;
    std::int16_t y = 0;
};

struct Rect {
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
};

struct FontSpec {
    std::int16_t height = 0;  // cell height in logical units
    std::int16_t weight = 400;
    std::uint8_t charset = wmf::kCharsetAnsi;
    std::uint8_t pitchAndFamily = 0;
    std::string faceName;  // in the font's own code page, at most 31 bytes
};

// A 24-bit bottom-up bitmap: rows from the bottom, each padded to 4 bytes.
struct Bitmap24 {
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::string pixels;
};
std::size_t BitmapRowBytes(std::int16_t width);

class MetafileWriter {
public:
    using Object = std::uint16_t;

    void setMapMode(std::uint16_t mode);
    void setWindowOrg(Point origin);
    void setWindowExt(std::int16_t width, std::int16_t height);
    void setBkMode(std::uint16_t mode);
    void setTextAlign(std::uint16_t align);
    void setTextColor(std::uint32_t color);

    Object createPen(std::uint16_t style, std::int16_t width, std::uint32_t color);
    Object createBrush(std::uint16_t style, std::uint32_t color);
    Object createFont(const FontSpec& font);
    void selectObject(Object object);

    void moveTo(Point p);
    void lineTo(Point p);
    void rectangle(Rect r);
    void polygon(const std::vector<Point>& points);
    void polyline(const std::vector<Point>& points);
    // Copies the bitmap into dest (logical units) with SRCCOPY.
    void dibStretchBlt(Rect dest, const Bitmap24& bitmap);
    // One advance per string byte. With a clip rectangle nothing outside it shows.
    void extTextOut(Point origin, std::optional<Rect> clip, std::string_view bytes,
                    const std::vector<std::int16_t>& advances);

    // The finished file: placeable header with bounding box (0, 0, right,
    // bottom) in units per inch, metafile header, records, end record.
    std::string finish(std::int16_t boxRight, std::int16_t boxBottom, std::uint16_t unitsPerInch);

    // File offset (once finished) of the next byte to be written; the
    // placeable and metafile headers come before the records.
    std::size_t nextFileOffset() const;

private:
    void begin(wmf::Record function);
    void end();
    void putU16(std::uint16_t v);
    void putI16(std::int16_t v) { putU16(static_cast<std::uint16_t>(v)); }
    void putU32(std::uint32_t v);
    void putBytes(std::string_view bytes);
    void putPoints(const std::vector<Point>& points);
    Object newObject();

    std::string records_;
    std::size_t recordStart_ = 0;
    std::uint32_t largestRecordWords_ = 0;
    std::uint16_t objects_ = 0;
    bool open_ = false;
};

}  // namespace mokuza::tools
