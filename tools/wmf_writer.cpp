/*
 * Assembles a placeable Windows metafile in memory. Each drawing call opens a record with begin(),
 * appends its little-endian parameters to records_, and closes it with end(). end() pads the
 * record to a whole word, back-fills its size in words and keeps the largest record size. Each
 * created object gets the next table index from objects_. finish() writes the end record, moves
 * the record bytes aside, builds the placeable header with its checksum and the metafile header in
 * records_, then appends the body after them.
 */
#include "tools/wmf_writer.h"

#include <stdexcept>

namespace mokuza::tools {

using wmf::Record;

// Each row holds 3 bytes per pixel, rounded up to a multiple of 4. For width 5 that is 15 bytes,
// and (15 + 3) / 4 * 4 gives 16.
std::size_t BitmapRowBytes(std::int16_t width) { return (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4; }

// Writes little-endian, low byte first, so 0x1234 is appended as 0x34 then 0x12.
void MetafileWriter::putU16(std::uint16_t v) {
    records_.push_back(static_cast<char>(v & 0xFF));
    records_.push_back(static_cast<char>(v >> 8));
}

// Writes the low word first, so all four bytes come out least significant first.
void MetafileWriter::putU32(std::uint32_t v) {
    putU16(static_cast<std::uint16_t>(v & 0xFFFF));
    putU16(static_cast<std::uint16_t>(v >> 16));
}

void MetafileWriter::putBytes(std::string_view bytes) { records_.append(bytes); }

// The point count comes before the coordinates, and each point is written x then y.
void MetafileWriter::putPoints(const std::vector<Point>& points) {
    putI16(static_cast<std::int16_t>(points.size()));
    for (const Point& p : points) {
        putI16(p.x);
        putI16(p.y);
    }
}

// Only one record may be open at a time. The size is written as zero here because the length is
// known only after all parameters are in.
void MetafileWriter::begin(Record function) {
    if (open_) throw std::logic_error("metafile record not finished");
    open_ = true;
    // recordStart_ is an offset inside records_, not in the file, and end() patches the size at
    // that place.
    recordStart_ = records_.size();
    putU32(0);  // size, fixed up in end()
    putU16(static_cast<std::uint16_t>(function));
}

void MetafileWriter::end() {
    // Records are measured in 16-bit words, so an odd byte count gets one zero pad byte before the
    // size is taken.
    if ((records_.size() - recordStart_) % 2 != 0) records_.push_back('\0');
    const auto words = static_cast<std::uint32_t>((records_.size() - recordStart_) / 2);
    // Writes the word count into the four bytes begin() reserved, least significant byte first. A
    // SetMapMode record, for example, is 4 + 2 + 2 = 8 bytes, so 4 words.
    for (int i = 0; i < 4; ++i) records_[recordStart_ + static_cast<std::size_t>(i)] = static_cast<char>((words >> (8 * i)) & 0xFF);
    // The largest record size goes into the metafile header in finish().
    if (words > largestRecordWords_) largestRecordWords_ = words;
    open_ = false;
}

// Objects are never deleted, so each new one takes the next slot of the table.
MetafileWriter::Object MetafileWriter::newObject() { return objects_++; }

// kFirstRecordOffset covers the headers that finish() puts in front, so the result is the offset
// the next record byte will have in the finished file.
std::size_t MetafileWriter::nextFileOffset() const { return wmf::kFirstRecordOffset + records_.size(); }

void MetafileWriter::setMapMode(std::uint16_t mode) {
    begin(Record::kSetMapMode);
    putU16(mode);
    end();
}

void MetafileWriter::setWindowOrg(Point origin) {
    begin(Record::kSetWindowOrg);
    // y is written before x. moveTo, lineTo and rectangle use the same reversed order.
    putI16(origin.y);
    putI16(origin.x);
    end();
}

void MetafileWriter::setWindowExt(std::int16_t width, std::int16_t height) {
    begin(Record::kSetWindowExt);
    putI16(height);
    putI16(width);
    end();
}

void MetafileWriter::setBkMode(std::uint16_t mode) {
    begin(Record::kSetBkMode);
    putU16(mode);
    end();
}

void MetafileWriter::setTextAlign(std::uint16_t align) {
    begin(Record::kSetTextAlign);
    putU16(align);
    end();
}

void MetafileWriter::setTextColor(std::uint32_t color) {
    begin(Record::kSetTextColor);
    putU32(color);
    end();
}

MetafileWriter::Object MetafileWriter::createPen(std::uint16_t style, std::int16_t width, std::uint32_t color) {
    begin(Record::kCreatePenIndirect);
    putU16(style);
    putI16(width);
    putI16(0);  // the pen width is a point; only its x counts
    putU32(color);
    end();
    // The returned index is the one selectObject takes to refer to this pen.
    return newObject();
}

MetafileWriter::Object MetafileWriter::createBrush(std::uint16_t style, std::uint32_t color) {
    begin(Record::kCreateBrushIndirect);
    putU16(style);
    putU32(color);
    putU16(0);  // hatch
    end();
    return newObject();
}

MetafileWriter::Object MetafileWriter::createFont(const FontSpec& font) {
    // The face name field has a fixed width, and the name must leave room for at least one
    // terminating zero. A name that is too long throws before any record is opened.
    if (font.faceName.size() >= wmf::kFaceNameBytes) throw std::invalid_argument("font face name too long");
    begin(Record::kCreateFontIndirect);
    putI16(font.height);
    putI16(0);  // width: the font's own
    putI16(0);  // escapement
    putI16(0);  // orientation
    putI16(font.weight);
    records_.push_back(0);  // italic
    records_.push_back(0);  // underline
    records_.push_back(0);  // strike-out
    records_.push_back(static_cast<char>(font.charset));
    records_.push_back(0);  // output precision: default
    records_.push_back(0);  // clip precision: default
    records_.push_back(0);  // quality: default
    records_.push_back(static_cast<char>(font.pitchAndFamily));
    std::string face = font.faceName;
    // Pads with zeros to the fixed field width, which also terminates the name.
    face.resize(wmf::kFaceNameBytes, '\0');
    putBytes(face);
    end();
    return newObject();
}

void MetafileWriter::selectObject(Object object) {
    begin(Record::kSelectObject);
    putU16(object);
    end();
}

void MetafileWriter::moveTo(Point p) {
    begin(Record::kMoveTo);
    putI16(p.y);
    putI16(p.x);
    end();
}

void MetafileWriter::lineTo(Point p) {
    begin(Record::kLineTo);
    putI16(p.y);
    putI16(p.x);
    end();
}

void MetafileWriter::rectangle(Rect r) {
    begin(Record::kRectangle);
    putI16(r.bottom);
    putI16(r.right);
    putI16(r.top);
    putI16(r.left);
    end();
}

void MetafileWriter::polygon(const std::vector<Point>& points) {
    begin(Record::kPolygon);
    putPoints(points);
    end();
}

void MetafileWriter::polyline(const std::vector<Point>& points) {
    begin(Record::kPolyline);
    putPoints(points);
    end();
}

void MetafileWriter::dibStretchBlt(Rect dest, const Bitmap24& bitmap) {
    const std::size_t imageBytes = BitmapRowBytes(bitmap.width) * static_cast<std::size_t>(bitmap.height);
    // The pixel buffer must hold exactly the padded rows; a 5 x 2 bitmap needs 16 * 2 = 32 bytes.
    // A mismatch throws before begin(), so no record is left open.
    if (bitmap.pixels.size() != imageBytes) throw std::invalid_argument("bitmap pixels do not match its size");
    begin(Record::kDibStretchBlt);
    putU32(wmf::kRopSrcCopy);
    putI16(bitmap.height);  // source height, width, y, x
    putI16(bitmap.width);
    putI16(0);
    putI16(0);
    // The destination size comes from the rectangle; left 10 and right 110 give width 100.
    putI16(static_cast<std::int16_t>(dest.bottom - dest.top));  // destination height, width, y, x
    putI16(static_cast<std::int16_t>(dest.right - dest.left));
    putI16(dest.top);
    putI16(dest.left);
    // BITMAPINFOHEADER; a positive height means the rows run bottom-up.
    putU32(wmf::kBitmapInfoHeaderBytes);
    putU32(static_cast<std::uint32_t>(bitmap.width));
    putU32(static_cast<std::uint32_t>(bitmap.height));
    putU16(1);   // planes
    putU16(24);  // bits per pixel
    putU32(0);   // BI_RGB: uncompressed
    putU32(static_cast<std::uint32_t>(imageBytes));
    putU32(0);  // pixels per metre, x and y: unspecified
    putU32(0);
    putU32(0);  // colours used: none, no palette
    putU32(0);
    putBytes(bitmap.pixels);
    end();
}

void MetafileWriter::extTextOut(Point origin, std::optional<Rect> clip, std::string_view bytes,
                                const std::vector<std::int16_t>& advances) {
    // Checked before begin(), so a throw leaves no record open.
    if (advances.size() != bytes.size()) throw std::invalid_argument("one advance per string byte");
    begin(Record::kExtTextOut);
    putI16(origin.y);
    putI16(origin.x);
    putI16(static_cast<std::int16_t>(bytes.size()));
    // The clip rectangle follows only when the clipped flag is set.
    putU16(clip ? wmf::kEtoClipped : 0);
    if (clip) {
        // Unlike rectangle(), the clip rectangle is written in left, top, right, bottom order.
        putI16(clip->left);
        putI16(clip->top);
        putI16(clip->right);
        putI16(clip->bottom);
    }
    putBytes(bytes);
    // Pads the string to a whole word so the advances start word-aligned; a 3-byte string gets one
    // zero byte.
    if (bytes.size() % 2 != 0) records_.push_back('\0');
    for (std::int16_t a : advances) putI16(a);
    end();
}

std::string MetafileWriter::finish(std::int16_t boxRight, std::int16_t boxBottom, std::uint16_t unitsPerInch) {
    // The end record has no parameters: it is 6 bytes, or 3 words.
    begin(Record::kEof);
    end();

    std::string body;
    // Empties records_ so the headers can be built with the same put helpers. The body is appended
    // after them afterwards.
    std::swap(body, records_);
    // The size counts the metafile header and the records but not the placeable header. If those
    // two came to 118 bytes, the size would be 59 words.
    const auto fileWords = static_cast<std::uint32_t>((wmf::kMetaHeaderBytes + body.size()) / 2);

    // Placeable header; its checksum is the XOR of the ten words before it.
    putU32(wmf::kPlaceableKey);
    putU16(0);  // handle
    putI16(0);
    putI16(0);
    putI16(boxRight);
    putI16(boxBottom);
    putU16(unitsPerInch);
    putU32(0);  // reserved
    std::uint16_t checksum = 0;
    // Rebuilds each word little-endian from the header bytes just written to records_.
    for (std::size_t i = 0; i < wmf::kPlaceableChecksumWords; ++i)
        checksum ^= static_cast<std::uint16_t>(static_cast<unsigned char>(records_[2 * i]) |
                                               static_cast<unsigned char>(records_[2 * i + 1]) << 8);
    putU16(checksum);

    putU16(wmf::kMetaTypeMemory);
    putU16(wmf::kMetaHeaderWords);
    putU16(wmf::kMetaVersion300);
    putU32(fileWords);
    // These are totals gathered by every create call and by every end(), including the end
    // record's.
    putU16(objects_);
    putU32(largestRecordWords_);
    putU16(0);  // number of members, unused

    // After the move, records_ is cleared and the finished headers plus body are returned as one
    // string.
    std::string file = std::move(records_);
    file += body;
    records_.clear();
    return file;
}

}  // namespace mokuza::tools
