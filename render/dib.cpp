/*
 * Decodes a packed bitmap (header, optional palette, pixel array) into an RGB32 QImage, refusing
 * any header, size or count that does not fit the given bytes. The two anonymous helpers read
 * little-endian integers. DecodeDib reads the header, bounds the dimensions, reads the palette,
 * checks that the pixel rows fit, then converts each row, flipping bottom-up storage so row 0 is
 * the top.
 */
#include "render/dib.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace mokuza::render {
namespace {

constexpr std::uint32_t kCoreHeaderBytes = 12;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kBiRgb = 0;
// Larger sides are refused even when the bytes are there: no seal comes
// near them, and a hostile file should not make us allocate gigabytes.
constexpr std::int64_t kMaxSidePixels = 16384;
// Caps the product of the sides as well: 16384 × 16384 is 268,435,456 pixels and is refused,
// although each side passes kMaxSidePixels.
constexpr std::int64_t kMaxPixels = 64LL * 1024 * 1024;

std::uint32_t U16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::uint32_t U32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

std::optional<QImage> DecodeDib(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    if (size < 4) return std::nullopt;
    const std::uint32_t headerBytes = U32(p);
    std::int64_t width = 0, height = 0;
    std::uint32_t bitCount = 0, colorsUsed = 0;
    std::size_t paletteEntryBytes = 4;
    // The 12-byte core header has 16-bit width and height and 3-byte palette entries. Any other
    // size of at least 40 is read as an info header, and fields past byte 40 are skipped because
    // the palette starts at headerBytes.
    if (headerBytes == kCoreHeaderBytes) {
        if (size < kCoreHeaderBytes) return std::nullopt;
        width = U16(p + 4);
        height = U16(p + 6);
        bitCount = U16(p + 10);
        paletteEntryBytes = 3;
    } else if (headerBytes >= kInfoHeaderBytes && headerBytes <= size) {
        // Read as signed 32-bit values, because a negative height marks rows stored top-down.
        width = static_cast<std::int32_t>(U32(p + 4));
        height = static_cast<std::int32_t>(U32(p + 8));
        bitCount = U16(p + 14);
        // Only compression 0 (uncompressed RGB) is read, so bitfield masks and run-length data
        // fail here.
        if (U32(p + 16) != kBiRgb) return std::nullopt;
        colorsUsed = U32(p + 32);
    } else {
        return std::nullopt;
    }
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0 || width > kMaxSidePixels || height > kMaxSidePixels ||
        width * height > kMaxPixels) {
        return std::nullopt;
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) return std::nullopt;

    // A colorsUsed of zero means the full palette for the depth: 8 bits gives 256 entries, 1 bit
    // gives 2, and 24 or 32 bits give none.
    const std::uint64_t paletteEntries = colorsUsed ? colorsUsed : (bitCount <= 8 ? (1u << bitCount) : 0);
    std::size_t at = headerBytes;
    // Dividing the remaining bytes, rather than multiplying the count, keeps a huge colorsUsed
    // from overflowing the comparison.
    if (paletteEntries > (size - at) / paletteEntryBytes) return std::nullopt;
    std::vector<QRgb> palette;
    palette.reserve(paletteEntries);
    for (std::uint64_t i = 0; i < paletteEntries; ++i, at += paletteEntryBytes) {
        palette.push_back(qRgb(p[at + 2], p[at + 1], p[at]));
    }
    // Rows are padded to whole 32-bit words. At 4 bits and width 10, that is 40 bits, (40 + 31) /
    // 32 = 2 words, so the stride is 8 bytes.
    const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bitCount + 31) / 32) * 4;
    if (stride * static_cast<std::uint64_t>(height) > size - at) return std::nullopt;

    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (image.isNull()) return std::nullopt;
    for (std::int64_t row = 0; row < height; ++row) {
        // Bottom-up data stores the last image row first, so destination row 0 reads source row
        // height - 1.
        const unsigned char* src = p + at + stride * static_cast<std::uint64_t>(topDown ? row : height - 1 - row);
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(row)));
        for (std::int64_t x = 0; x < width; ++x) {
            switch (bitCount) {
                case 24: dst[x] = qRgb(src[x * 3 + 2], src[x * 3 + 1], src[x * 3]); break;
                case 32: dst[x] = qRgb(src[x * 4 + 2], src[x * 4 + 1], src[x * 4]); break;
                default: {
                    const std::uint64_t bit = static_cast<std::uint64_t>(x) * bitCount;
                    const unsigned byte = src[bit / 8];
                    // Pixels pack from the high bit down. At 4 bits, x = 1 gives bit 4 and shift 8
                    // - 4 - 4 = 0, the low nibble of the first byte.
                    const unsigned shift = 8 - bitCount - (bit % 8);
                    const unsigned index = (byte >> shift) & ((1u << bitCount) - 1);
                    // An index past the palette draws black, as GDI does.
                    dst[x] = index < palette.size() ? palette[index] : qRgb(0, 0, 0);
                }
            }
        }
    }
    return image;
}

}  // namespace mokuza::render
