#pragma once
// The pieces of the placeable Windows metafile format the program uses.
// Shared by the template generator (which writes them), the template lookup
// (which walks them) and the metafile player (which draws them), so all agree
// on every number.

#include <cstddef>
#include <cstdint>

namespace mokuza::wmf {

// Placeable header (22 bytes) in front of the standard metafile header.
inline constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
inline constexpr std::size_t kPlaceableHeaderBytes = 22;
inline constexpr std::size_t kPlaceableChecksumOffset = 20;
inline constexpr std::size_t kPlaceableChecksumWords = 10;  // XOR of the words at 0..18

// Standard header (9 words) that follows it.
inline constexpr std::size_t kMetaHeaderBytes = 18;
inline constexpr std::uint16_t kMetaHeaderWords = 9;
inline constexpr std::uint16_t kMetaTypeMemory = 1;
inline constexpr std::uint16_t kMetaVersion300 = 0x0300;
inline constexpr std::size_t kFirstRecordOffset = kPlaceableHeaderBytes + kMetaHeaderBytes;

// Every record: its size in 16-bit words (32-bit) and its function number.
inline constexpr std::size_t kRecordHeaderBytes = 6;
// A record can be no shorter than that header.
inline constexpr std::uint32_t kMinRecordWords = 3;

// Record function numbers.
enum class Record : std::uint16_t {
    kEof = 0x0000,
    kSaveDc = 0x001E,
    kSetBkMode = 0x0102,
    kSetMapMode = 0x0103,
    kSetPolyFillMode = 0x0106,
    kRestoreDc = 0x0127,
    kSelectObject = 0x012D,
    kSetTextAlign = 0x012E,
    kDibCreatePatternBrush = 0x0142,
    kDeleteObject = 0x01F0,
    kCreatePalette = 0x00F7,
    kCreatePatternBrush = 0x01F9,
    kSetBkColor = 0x0201,
    kSetTextColor = 0x0209,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kSetViewportOrg = 0x020D,
    kSetViewportExt = 0x020E,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kCreatePenIndirect = 0x02FA,
    kCreateFontIndirect = 0x02FB,
    kCreateBrushIndirect = 0x02FC,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kExcludeClipRect = 0x0415,
    kIntersectClipRect = 0x0416,
    kEllipse = 0x0418,
    kRectangle = 0x041B,
    kTextOut = 0x0521,
    kPolyPolygon = 0x0538,
    kRoundRect = 0x061C,
    kCreateRegion = 0x06FF,
    kDibBitBlt = 0x0940,
    kExtTextOut = 0x0A32,
    kDibStretchBlt = 0x0B41,
    kStretchDib = 0x0F43,
};

// META_EXTTEXTOUT: y, x, byte count, options, [clip rectangle], string padded
// to an even length, then one 16-bit advance per string byte.
inline constexpr std::uint16_t kEtoOpaque = 0x0002;
inline constexpr std::uint16_t kEtoClipped = 0x0004;
inline constexpr std::size_t kExtTextOutFixedBytes = 8;  // y, x, count, options
inline constexpr std::size_t kRectBytes = 8;

// META_DIBSTRETCHBLT with a bitmap: raster operation (32-bit), then source
// height, width, y, x and destination height, width, y, x (16-bit each),
// then the device-independent bitmap (info header and pixels).
inline constexpr std::uint32_t kRopSrcCopy = 0x00CC0020;
inline constexpr std::size_t kDibStretchBltFixedBytes = 4 + 8 * 2;
inline constexpr std::size_t kBitmapInfoHeaderBytes = 40;

inline constexpr std::uint16_t kMapModeAnisotropic = 8;
inline constexpr std::uint16_t kBkModeTransparent = 1;
inline constexpr std::uint16_t kTextAlignBaseline = 24;

// Pen styles, brush styles and font character sets used by the seals.
inline constexpr std::uint16_t kPenSolid = 0;
inline constexpr std::uint16_t kPenNull = 5;
inline constexpr std::uint16_t kBrushSolid = 0;
inline constexpr std::uint16_t kBrushNull = 1;
inline constexpr std::uint8_t kCharsetAnsi = 0;
inline constexpr std::uint8_t kCharsetShiftJis = 128;
inline constexpr std::size_t kFaceNameBytes = 32;

// Colours as 0x00BBGGRR.
inline constexpr std::uint32_t kBlack = 0x00000000;
inline constexpr std::uint32_t kWhite = 0x00FFFFFF;
inline constexpr std::uint32_t kRed = 0x000000FF;

}  // namespace mokuza::wmf
