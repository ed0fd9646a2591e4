#pragma once
// Record function numbers and the GDI constants that the records carry, as
// Windows metafiles define them. Only what the player acts on is listed; every
// other record is skipped by its declared size.

#include <cstdint>

namespace mokuza::render::wmf {

// Aldus placeable header: 22 bytes in front of the standard metafile header.
inline constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
inline constexpr std::size_t kPlaceableHeaderBytes = 22;
inline constexpr std::size_t kStandardHeaderBytes = 18;
inline constexpr std::size_t kRecordHeaderBytes = 6;  // size (32-bit words count) + function
inline constexpr std::uint32_t kMinRecordWords = 3;

enum Function : std::uint16_t {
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

enum MapMode : int {
    kMmText = 1,
    kMmLoMetric = 2,
    kMmHiMetric = 3,
    kMmLoEnglish = 4,
    kMmHiEnglish = 5,
    kMmTwips = 6,
    kMmIsotropic = 7,
    kMmAnisotropic = 8,
};

enum BkMode : int { kTransparent = 1, kOpaque = 2 };
enum PolyFillMode : int { kAlternate = 1, kWinding = 2 };

// Text alignment bits.
inline constexpr int kTaUpdateCp = 0x0001;
inline constexpr int kTaRight = 0x0002;
inline constexpr int kTaCenter = 0x0006;
inline constexpr int kTaBottom = 0x0008;
inline constexpr int kTaBaseline = 0x0018;

// META_EXTTEXTOUT options.
inline constexpr std::uint16_t kEtoOpaque = 0x0002;
inline constexpr std::uint16_t kEtoClipped = 0x0004;

// Pen styles (low nibble) and the geometric pen's end cap and join bits.
enum PenStyle : int {
    kPsSolid = 0,
    kPsDash = 1,
    kPsDot = 2,
    kPsDashDot = 3,
    kPsDashDotDot = 4,
    kPsNull = 5,
    kPsInsideFrame = 6,
};
inline constexpr int kPsStyleMask = 0x000F;
inline constexpr int kPsEndCapMask = 0x0F00;
inline constexpr int kPsEndCapSquare = 0x0100;
inline constexpr int kPsEndCapFlat = 0x0200;
inline constexpr int kPsJoinMask = 0xF000;
inline constexpr int kPsJoinBevel = 0x1000;
inline constexpr int kPsJoinMiter = 0x2000;

enum BrushStyle : int { kBsSolid = 0, kBsNull = 1, kBsHatched = 2, kBsPattern = 3, kBsDibPattern = 5 };
enum HatchStyle : int {
    kHsHorizontal = 0,
    kHsVertical = 1,
    kHsFDiagonal = 2,
    kHsBDiagonal = 3,
    kHsCross = 4,
    kHsDiagCross = 5,
};

inline constexpr int kShiftJisCharset = 128;

// DIB colour usage: palette entries are RGB quads, or indices into a
// logical palette (which a metafile player does not keep).
inline constexpr std::uint16_t kDibRgbColors = 0;
inline constexpr std::uint16_t kDibPalColors = 1;

// Raster operations the player distinguishes; others draw as a plain copy.
inline constexpr std::uint32_t kSrcCopy = 0x00CC0020;
inline constexpr std::uint32_t kSrcAnd = 0x008800C6;
inline constexpr std::uint32_t kSrcPaint = 0x00EE0086;
inline constexpr std::uint32_t kSrcInvert = 0x00660046;

}  // namespace mokuza::render::wmf
