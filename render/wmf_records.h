#pragma once
// The GDI constants that the records carry, as Windows metafiles define
// them, beyond the format's framing and record numbers (seal/wmf_format.h).
// Only what the player acts on is listed; every other record is skipped by
// its declared size.

#include <cstdint>

#include "seal/wmf_format.h"

namespace mokuza::render::wmf {

using namespace mokuza::wmf;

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

// DIB colour usage: palette entries are RGB quads, or indices into a
// logical palette (which a metafile player does not keep).
inline constexpr std::uint16_t kDibRgbColors = 0;
inline constexpr std::uint16_t kDibPalColors = 1;

// Raster operations the player distinguishes; others draw as a plain copy.
inline constexpr std::uint32_t kSrcAnd = 0x008800C6;
inline constexpr std::uint32_t kSrcPaint = 0x00EE0086;
inline constexpr std::uint32_t kSrcInvert = 0x00660046;

}  // namespace mokuza::render::wmf
