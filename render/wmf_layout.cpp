/*
 * Finds where a metafile's records begin and what frame the picture has. ReadLayout first looks
 * for the placeable key; when it is there, the bounding box and units per inch come from that
 * header, and the standard header is sought right after it instead of at byte 0.
 * ReadStandardHeader accepts only type 1 or 2, a header length equal to its own size in words, and
 * version 0x0100 or 0x0300. A bare metafile has no frame of its own, so FindWindow steps over its
 * records by their declared sizes until one sets a usable window extent.
 */
#include "render/wmf_layout.h"

#include <cstdint>
#include <optional>

#include "core/utf.h"
#include "render/wmf_params.h"
#include "render/wmf_records.h"

namespace mokuza::render {
namespace {

std::optional<StandardHeader> ReadStandardHeader(std::string_view bytes, std::size_t at) {
    // Written as two tests so that an offset past the end cannot wrap the unsigned subtraction.
    if (bytes.size() < at || bytes.size() - at < wmf::kMetaHeaderBytes) return std::nullopt;
    Params p(bytes.substr(at, wmf::kMetaHeaderBytes));
    const auto type = p.u16();
    const auto headerWords = p.u16();
    const auto version = p.u16();
    p.u32();  // file size in words: often wrong in the wild, the records decide
    const auto objects = p.u16();
    if (type != 1 && type != 2) return std::nullopt;
    if (headerWords != wmf::kMetaHeaderBytes / 2) return std::nullopt;
    if (version != 0x0100 && version != 0x0300) return std::nullopt;
    return StandardHeader{at + wmf::kMetaHeaderBytes, objects};
}

bool IsPlaceable(std::string_view bytes) {
    if (bytes.size() < wmf::kPlaceableHeaderBytes) return false;
    Params p(bytes);
    return p.u32() == wmf::kPlaceableKey;
}

// A bare metafile has no frame of its own: take the window its records set.
std::optional<LogicalRect> FindWindow(std::string_view bytes, std::size_t pos) {
    std::optional<LogicalPoint> org;
    while (bytes.size() - pos >= wmf::kRecordHeaderBytes) {
        Params head(bytes.substr(pos, wmf::kRecordHeaderBytes));
        const std::uint64_t words = head.u32();
        const auto function = static_cast<wmf::Record>(head.u16());
        // The same stopping rules as the player: a record too short, one running past the end, or
        // the end record ends the search.
        if (words < wmf::kMinRecordWords || words * 2 > bytes.size() - pos || function == wmf::Record::kEof) break;
        Params p(bytes.substr(pos + wmf::kRecordHeaderBytes, words * 2 - wmf::kRecordHeaderBytes));
        if (function == wmf::Record::kSetWindowOrg) {
            const int y = p.s16(), x = p.s16();
            if (p.ok()) org = LogicalPoint{x, y};
        } else if (function == wmf::Record::kSetWindowExt) {
            const int h = p.s16(), w = p.s16();
            if (p.ok() && w != 0 && h != 0) {
                // An extent set before any origin uses origin 0,0, so an extent of 200 by 100
                // alone gives the box 0,0,200,100.
                const LogicalPoint o = org.value_or(LogicalPoint{});
                return LogicalRect{o.x, o.y, o.x + w, o.y + h};
            }
        }
        pos += words * 2;
    }
    return std::nullopt;
}

}  // namespace

Expected<Layout> ReadLayout(std::string_view bytes) {
    Layout layout;
    std::size_t headerAt = 0;
    if (IsPlaceable(bytes)) {
        // The four key bytes are skipped; the rest is read as handle, box and scale in that order.
        Params p(bytes.substr(4, wmf::kPlaceableHeaderBytes - 4));
        p.u16();  // handle
        auto& box = layout.frame.box;
        box.left = p.s16();
        box.top = p.s16();
        box.right = p.s16();
        box.bottom = p.s16();
        layout.frame.unitsPerInch = p.u16();
        layout.frame.placeable = true;
        headerAt = wmf::kPlaceableHeaderBytes;
        // A box with no width or no height, or a zero scale, leaves no picture to fit, so this
        // fails.
        if (box.left == box.right || box.top == box.bottom || layout.frame.unitsPerInch == 0) {
            return Failure{u16("メタファイルの外枠が空です。")};
        }
    }
    const auto header = ReadStandardHeader(bytes, headerAt);
    if (!header) return Failure{u16("Windows メタファイルではありません。")};
    layout.header = *header;
    if (!layout.frame.placeable) {
        const auto window = FindWindow(bytes, header->recordsStart);
        if (!window) return Failure{u16("メタファイルに描画範囲がありません。")};
        layout.frame.box = *window;
    }
    return layout;
}

}  // namespace mokuza::render
