#include "render/wmf_reader.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/sjis.h"
#include "core/utf.h"
#include "render/wmf_records.h"

namespace mokuza::render {
namespace {

// Little-endian reads over one bounded span. A read past the end yields 0
// and marks the reader failed, so a record function reads all its fields
// and checks ok() once before it acts.
class Params {
public:
    explicit Params(std::string_view bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    std::size_t left() const { return ok_ ? bytes_.size() - pos_ : 0; }

    std::uint8_t u8() {
        if (!need(1)) return 0;
        return static_cast<std::uint8_t>(bytes_[pos_++]);
    }
    std::uint16_t u16() {
        if (!need(2)) return 0;
        const auto v = static_cast<std::uint16_t>(byte(0) | (byte(1) << 8));
        pos_ += 2;
        return v;
    }
    int s16() { return static_cast<std::int16_t>(u16()); }
    std::uint32_t u32() {
        const std::uint32_t lo = u16();
        const std::uint32_t hi = u16();
        return lo | (hi << 16);
    }
    std::string_view take(std::size_t n) {
        if (!need(n)) return {};
        const auto out = bytes_.substr(pos_, n);
        pos_ += n;
        return out;
    }
    std::string_view rest() { return take(left()); }
    // n points of (x, y); fails without reading when they do not fit.
    std::vector<LogicalPoint> points(std::size_t n) {
        std::vector<LogicalPoint> out;
        if (n > left() / 4) {
            ok_ = false;
            return out;
        }
        out.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            const int x = s16();
            const int y = s16();
            out.push_back({x, y});
        }
        return out;
    }

private:
    bool need(std::size_t n) {
        if (!ok_ || n > bytes_.size() - pos_) {
            ok_ = false;
            return false;
        }
        return true;
    }
    unsigned byte(std::size_t i) const { return static_cast<unsigned char>(bytes_[pos_ + i]); }

    std::string_view bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// GDI rectangles in records are stored bottom, right, top, left.
LogicalRect ReadReversedRect(Params& p) {
    LogicalRect r;
    r.bottom = p.s16();
    r.right = p.s16();
    r.top = p.s16();
    r.left = p.s16();
    return r;
}

// Windows caps the object table at what a 16-bit index can address.
constexpr std::size_t kMaxObjects = 0xFFFF;
constexpr std::size_t kFaceNameBytes = 32;

struct StandardHeader {
    std::size_t recordsStart = 0;
    std::size_t objectCount = 0;
};

std::optional<StandardHeader> ReadStandardHeader(std::string_view bytes, std::size_t at) {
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

// One stored GDI object. Objects the player cannot use still take a slot,
// so that the indices of later objects stay right.
struct GdiObject {
    enum class Kind { kPen, kBrush, kFont, kOther } kind = Kind::kOther;
    LogPen pen;
    LogBrush brush;
    LogFont font;
};

class RecordPlayer {
public:
    RecordPlayer(WmfDevice& device, std::size_t objectCount)
        : device_(device), objects_(std::min(objectCount, kMaxObjects)) {}

    // recordWords: the record's declared size, which tells the two forms
    // of the blit records apart.
    void play(wmf::Record function, std::size_t recordWords, Params& p) {
        using enum wmf::Record;
        recordWords_ = recordWords;
        switch (function) {
            case kSetMapMode: setMapMode(p); break;
            case kSetWindowOrg: setWindowOrg(p); break;
            case kSetWindowExt: setWindowExt(p); break;
            case kSetViewportOrg: setViewportOrg(p); break;
            case kSetViewportExt: setViewportExt(p); break;
            case kSetBkMode: setBkMode(p); break;
            case kSetBkColor: setBkColor(p); break;
            case kSetTextColor: setTextColor(p); break;
            case kSetTextAlign: setTextAlign(p); break;
            case kSetPolyFillMode: setPolyFillMode(p); break;
            case kIntersectClipRect: intersectClipRect(p); break;
            case kExcludeClipRect: excludeClipRect(p); break;
            case kSaveDc: device_.saveDc(); break;
            case kRestoreDc: restoreDc(p); break;
            case kCreatePenIndirect: createPen(p); break;
            case kCreateBrushIndirect: createBrush(p); break;
            case kCreateFontIndirect: createFont(p); break;
            case kDibCreatePatternBrush: createDibPatternBrush(p); break;
            case kCreatePalette:
            case kCreatePatternBrush:
            case kCreateRegion: addObject(GdiObject{}); break;
            case kSelectObject: selectObject(p); break;
            case kDeleteObject: deleteObject(p); break;
            case kMoveTo: moveTo(p); break;
            case kLineTo: lineTo(p); break;
            case kPolygon: polygon(p); break;
            case kPolyline: polyline(p); break;
            case kPolyPolygon: polyPolygon(p); break;
            case kRectangle: rectangle(p); break;
            case kRoundRect: roundRect(p); break;
            case kEllipse: ellipse(p); break;
            case kTextOut: textOut(p); break;
            case kExtTextOut: extTextOut(p); break;
            case kDibStretchBlt: dibStretchBlt(p); break;
            case kDibBitBlt: dibBitBlt(p); break;
            case kStretchDib: stretchDib(p); break;
            default: break;  // not drawn by this player
        }
    }

private:
    void setMapMode(Params& p) {
        const int mode = p.u16();
        if (p.ok()) device_.setMapMode(mode);
    }
    void setWindowOrg(Params& p) {
        const int y = p.s16(), x = p.s16();
        if (p.ok()) device_.setWindowOrg(x, y);
    }
    void setWindowExt(Params& p) {
        const int h = p.s16(), w = p.s16();
        if (p.ok()) device_.setWindowExt(w, h);
    }
    void setViewportOrg(Params& p) {
        const int y = p.s16(), x = p.s16();
        if (p.ok()) device_.setViewportOrg(x, y);
    }
    void setViewportExt(Params& p) {
        const int h = p.s16(), w = p.s16();
        if (p.ok()) device_.setViewportExt(w, h);
    }
    void setBkMode(Params& p) {
        const int mode = p.u16();
        if (p.ok()) device_.setBkMode(mode);
    }
    void setBkColor(Params& p) {
        const auto c = p.u32();
        if (p.ok()) device_.setBkColor(c);
    }
    void setTextColor(Params& p) {
        const auto c = p.u32();
        if (p.ok()) device_.setTextColor(c);
    }
    void setTextAlign(Params& p) {
        const int align = p.u16();
        if (p.ok()) device_.setTextAlign(align);
    }
    void setPolyFillMode(Params& p) {
        const int mode = p.u16();
        if (p.ok()) device_.setPolyFillMode(mode);
    }
    void intersectClipRect(Params& p) {
        const auto r = ReadReversedRect(p);
        if (p.ok()) device_.intersectClipRect(r);
    }
    void excludeClipRect(Params& p) {
        const auto r = ReadReversedRect(p);
        if (p.ok()) device_.excludeClipRect(r);
    }
    void restoreDc(Params& p) {
        const int level = p.s16();
        if (p.ok()) device_.restoreDc(level);
    }

    // New objects take the lowest free slot; a full table refuses them.
    void addObject(GdiObject object) {
        const auto free = std::find_if(objects_.begin(), objects_.end(),
                                       [](const auto& slot) { return !slot.has_value(); });
        if (free != objects_.end()) *free = std::move(object);
    }
    void createPen(Params& p) {
        GdiObject o;
        o.kind = GdiObject::Kind::kPen;
        o.pen.style = p.u16();
        o.pen.width = p.s16();
        p.s16();  // the height of the width point is unused
        o.pen.color = p.u32();
        // A record too short for its pen still takes its slot, as in GDI.
        if (!p.ok()) o.kind = GdiObject::Kind::kOther;
        addObject(std::move(o));
    }
    void createBrush(Params& p) {
        GdiObject o;
        o.kind = GdiObject::Kind::kBrush;
        o.brush.style = p.u16();
        o.brush.color = p.u32();
        o.brush.hatch = p.u16();
        if (!p.ok()) o.kind = GdiObject::Kind::kOther;
        addObject(std::move(o));
    }
    void createDibPatternBrush(Params& p) {
        GdiObject o;
        o.kind = GdiObject::Kind::kBrush;
        o.brush.style = p.u16();
        const auto colorUsage = p.u16();
        o.brush.patternDib = std::string(p.rest());
        // Only DIB patterns are readable here; the old bitmap-object form
        // keeps its slot but draws with a neutral grey.
        if (!p.ok() || o.brush.style != wmf::kBsDibPattern || colorUsage != wmf::kDibRgbColors) {
            o.brush = LogBrush{wmf::kBsSolid, 0x00808080, 0, {}};
        }
        addObject(std::move(o));
    }
    void createFont(Params& p) {
        GdiObject o;
        o.kind = GdiObject::Kind::kFont;
        LogFont& f = o.font;
        f.height = p.s16();
        f.width = p.s16();
        f.escapement = p.s16();
        p.s16();  // orientation: GDI uses the escapement for both
        f.weight = p.s16();
        f.italic = p.u8() != 0;
        f.underline = p.u8() != 0;
        f.strikeOut = p.u8() != 0;
        f.charset = p.u8();
        p.u8();  // output precision
        p.u8();  // clip precision
        p.u8();  // quality
        f.pitchAndFamily = p.u8();
        if (!p.ok()) {
            o.kind = GdiObject::Kind::kOther;
        } else {
            auto face = p.take(std::min(p.left(), kFaceNameBytes));
            face = face.substr(0, face.find('\0'));
            // Face names are in the writing system's code page, which for
            // the seals is always Shift_JIS; ASCII names read the same.
            f.face = sjis::Decode(face);
        }
        addObject(std::move(o));
    }
    void selectObject(Params& p) {
        const std::size_t index = p.u16();
        if (!p.ok() || index >= objects_.size() || !objects_[index]) return;
        const GdiObject& o = *objects_[index];
        switch (o.kind) {
            case GdiObject::Kind::kPen: device_.selectPen(o.pen); break;
            case GdiObject::Kind::kBrush: device_.selectBrush(o.brush); break;
            case GdiObject::Kind::kFont: device_.selectFont(o.font); break;
            case GdiObject::Kind::kOther: break;
        }
    }
    void deleteObject(Params& p) {
        const std::size_t index = p.u16();
        if (p.ok() && index < objects_.size()) objects_[index].reset();
    }

    void moveTo(Params& p) {
        const int y = p.s16(), x = p.s16();
        if (p.ok()) device_.moveTo({x, y});
    }
    void lineTo(Params& p) {
        const int y = p.s16(), x = p.s16();
        if (p.ok()) device_.lineTo({x, y});
    }
    void polygon(Params& p) {
        const std::size_t n = p.u16();
        const auto pts = p.points(n);
        if (p.ok()) device_.polygon(pts);
    }
    void polyline(Params& p) {
        const std::size_t n = p.u16();
        const auto pts = p.points(n);
        if (p.ok()) device_.polyline(pts);
    }
    void polyPolygon(Params& p) {
        const std::size_t count = p.u16();
        if (count > p.left() / 2) return;
        std::vector<std::size_t> sizes(count);
        for (auto& s : sizes) s = p.u16();
        std::vector<std::vector<LogicalPoint>> polys;
        polys.reserve(count);
        for (const auto s : sizes) {
            polys.push_back(p.points(s));
            if (!p.ok()) return;
        }
        device_.polyPolygon(polys);
    }
    void rectangle(Params& p) {
        const auto r = ReadReversedRect(p);
        if (p.ok()) device_.rectangle(r);
    }
    void roundRect(Params& p) {
        const int h = p.s16(), w = p.s16();
        const auto r = ReadReversedRect(p);
        if (p.ok()) device_.roundRect(r, w, h);
    }
    void ellipse(Params& p) {
        const auto r = ReadReversedRect(p);
        if (p.ok()) device_.ellipse(r);
    }

    void textOut(Params& p) {
        const std::size_t count = p.u16();
        TextRun run;
        run.bytes = p.take(count);
        p.take(count % 2);  // strings are padded to whole words
        run.at.y = p.s16();
        run.at.x = p.s16();
        if (p.ok()) device_.text(run);
    }
    void extTextOut(Params& p) {
        TextRun run;
        run.at.y = p.s16();
        run.at.x = p.s16();
        const std::size_t count = p.u16();
        run.options = p.u16();
        if (run.options & (wmf::kEtoOpaque | wmf::kEtoClipped)) {
            LogicalRect r;
            r.left = p.s16();
            r.top = p.s16();
            r.right = p.s16();
            r.bottom = p.s16();
            run.rect = r;
        }
        run.bytes = p.take(count);
        if (!p.ok()) return;
        // The padding byte and the advances are optional: writers omit
        // them, and a record cut short still shows its text.
        if (count % 2 && p.left() > 0) p.take(1);
        if (p.left() >= count * 2) {
            run.advances.reserve(count);
            for (std::size_t i = 0; i < count; ++i) run.advances.push_back(p.s16());
        }
        device_.text(run);
    }

    void dibStretchBlt(Params& p) {
        DibDraw d;
        d.rasterOp = p.u32();
        d.srcHeight = p.s16();
        d.srcWidth = p.s16();
        d.srcY = p.s16();
        d.srcX = p.s16();
        // The form without a bitmap has a reserved word here and only
        // fills with the brush: nothing the seals use.
        if (recordWords_ == kStretchBltWithoutBitmapWords) return;
        readDest(p, d);
        d.dib = p.rest();
        if (p.ok()) device_.dib(d);
    }
    void dibBitBlt(Params& p) {
        DibDraw d;
        d.rasterOp = p.u32();
        d.srcY = p.s16();
        d.srcX = p.s16();
        if (recordWords_ == kBitBltWithoutBitmapWords) return;
        const int h = p.s16(), w = p.s16();
        const int y = p.s16(), x = p.s16();
        d.dest = {x, y, x + w, y + h};
        d.srcWidth = w;
        d.srcHeight = h;
        d.dib = p.rest();
        if (p.ok()) device_.dib(d);
    }
    void stretchDib(Params& p) {
        DibDraw d;
        d.rasterOp = p.u32();
        d.colorUsage = p.u16();
        d.srcHeight = p.s16();
        d.srcWidth = p.s16();
        d.srcY = p.s16();
        d.srcX = p.s16();
        d.srcYFromBottom = true;
        readDest(p, d);
        d.dib = p.rest();
        if (p.ok()) device_.dib(d);
    }
    static void readDest(Params& p, DibDraw& d) {
        const int h = p.s16(), w = p.s16();
        const int y = p.s16(), x = p.s16();
        d.dest = {x, y, x + w, y + h};
    }

    static constexpr std::size_t kStretchBltWithoutBitmapWords = 14;
    static constexpr std::size_t kBitBltWithoutBitmapWords = 12;

    WmfDevice& device_;
    std::vector<std::optional<GdiObject>> objects_;
    std::size_t recordWords_ = 0;
};

// A bare metafile has no frame of its own: take the window its records set.
std::optional<LogicalRect> FindWindow(std::string_view bytes, std::size_t pos) {
    std::optional<LogicalPoint> org;
    while (bytes.size() - pos >= wmf::kRecordHeaderBytes) {
        Params head(bytes.substr(pos, wmf::kRecordHeaderBytes));
        const std::uint64_t words = head.u32();
        const auto function = static_cast<wmf::Record>(head.u16());
        if (words < wmf::kMinRecordWords || words * 2 > bytes.size() - pos || function == wmf::Record::kEof) break;
        Params p(bytes.substr(pos + wmf::kRecordHeaderBytes, words * 2 - wmf::kRecordHeaderBytes));
        if (function == wmf::Record::kSetWindowOrg) {
            const int y = p.s16(), x = p.s16();
            if (p.ok()) org = LogicalPoint{x, y};
        } else if (function == wmf::Record::kSetWindowExt) {
            const int h = p.s16(), w = p.s16();
            if (p.ok() && w != 0 && h != 0) {
                const LogicalPoint o = org.value_or(LogicalPoint{});
                return LogicalRect{o.x, o.y, o.x + w, o.y + h};
            }
        }
        pos += words * 2;
    }
    return std::nullopt;
}

struct Layout {
    MetafileFrame frame;
    StandardHeader header;
};

Expected<Layout> ReadLayout(std::string_view bytes) {
    Layout layout;
    std::size_t headerAt = 0;
    if (IsPlaceable(bytes)) {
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

}  // namespace

Expected<MetafileFrame> ReadMetafileFrame(std::string_view bytes) {
    auto layout = ReadLayout(bytes);
    if (!layout) return Failure{layout.error()};
    return layout->frame;
}

Status PlayMetafile(std::string_view bytes, WmfDevice& device) {
    const auto layout = ReadLayout(bytes);
    if (!layout) return Failure{layout.error()};
    device.begin(layout->frame);
    RecordPlayer player(device, layout->header.objectCount);
    std::size_t pos = layout->header.recordsStart;
    while (bytes.size() - pos >= wmf::kRecordHeaderBytes) {
        Params head(bytes.substr(pos, wmf::kRecordHeaderBytes));
        const std::uint64_t words = head.u32();
        const auto function = static_cast<wmf::Record>(head.u16());
        if (function == wmf::Record::kEof) break;
        // A record shorter than its own header or longer than the file
        // cannot be stepped over safely: stop drawing there.
        if (words < wmf::kMinRecordWords || words * 2 > bytes.size() - pos) break;
        Params params(bytes.substr(pos + wmf::kRecordHeaderBytes, words * 2 - wmf::kRecordHeaderBytes));
        player.play(function, words, params);
        pos += words * 2;
    }
    return success();
}

}  // namespace mokuza::render
