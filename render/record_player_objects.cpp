// The records that make, select and delete GDI objects.
#include <algorithm>
#include <string>

#include "core/sjis.h"
#include "render/record_player.h"

namespace mokuza::render {
namespace {

constexpr std::size_t kFaceNameBytes = 32;

}  // namespace

// New objects take the lowest free slot; a full table refuses them.
void RecordPlayer::addObject(GdiObject object) {
    const auto free = std::find_if(objects_.begin(), objects_.end(),
                                   [](const auto& slot) { return !slot.has_value(); });
    if (free != objects_.end()) *free = std::move(object);
}

void RecordPlayer::createPen(Params& p) {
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

void RecordPlayer::createBrush(Params& p) {
    GdiObject o;
    o.kind = GdiObject::Kind::kBrush;
    o.brush.style = p.u16();
    o.brush.color = p.u32();
    o.brush.hatch = p.u16();
    if (!p.ok()) o.kind = GdiObject::Kind::kOther;
    addObject(std::move(o));
}

void RecordPlayer::createDibPatternBrush(Params& p) {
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

void RecordPlayer::createFont(Params& p) {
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

void RecordPlayer::selectObject(Params& p) {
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

void RecordPlayer::deleteObject(Params& p) {
    const std::size_t index = p.u16();
    if (p.ok() && index < objects_.size()) objects_[index].reset();
}

}  // namespace mokuza::render
