// The records that draw lines, shapes and text.
#include <vector>

#include "render/record_player.h"

namespace mokuza::render {

void RecordPlayer::moveTo(Params& p) {
    const int y = p.s16(), x = p.s16();
    if (p.ok()) device_.moveTo({x, y});
}

void RecordPlayer::lineTo(Params& p) {
    const int y = p.s16(), x = p.s16();
    if (p.ok()) device_.lineTo({x, y});
}

void RecordPlayer::polygon(Params& p) {
    const std::size_t n = p.u16();
    // The device is called only if Params is still ok after the points have been read.
    const auto pts = p.points(n);
    if (p.ok()) device_.polygon(pts);
}

void RecordPlayer::polyline(Params& p) {
    const std::size_t n = p.u16();
    const auto pts = p.points(n);
    if (p.ok()) device_.polyline(pts);
}

void RecordPlayer::polyPolygon(Params& p) {
    const std::size_t count = p.u16();
    // Each ring size takes two bytes, so a count larger than half the remaining bytes cannot fit
    // and the record is dropped before any allocation. For example, a count of 100 with 150 bytes
    // left gives 100 > 75.
    if (count > p.left() / 2) return;
    std::vector<std::size_t> sizes(count);
    for (auto& s : sizes) s = p.u16();
    std::vector<std::vector<LogicalPoint>> polys;
    polys.reserve(count);
    for (const auto s : sizes) {
        polys.push_back(p.points(s));
        // If one ring runs past the data, the whole record draws nothing.
        if (!p.ok()) return;
    }
    device_.polyPolygon(polys);
}

void RecordPlayer::rectangle(Params& p) {
    const auto r = ReadReversedRect(p);
    if (p.ok()) device_.rectangle(r);
}

void RecordPlayer::roundRect(Params& p) {
    // The corner height and width come before the rectangle.
    const int h = p.s16(), w = p.s16();
    const auto r = ReadReversedRect(p);
    if (p.ok()) device_.roundRect(r, w, h);
}

void RecordPlayer::ellipse(Params& p) {
    const auto r = ReadReversedRect(p);
    if (p.ok()) device_.ellipse(r);
}

void RecordPlayer::textOut(Params& p) {
    const std::size_t count = p.u16();
    TextRun run;
    run.bytes = p.take(count);
    // A 5-byte string is followed by one padding byte before the coordinates.
    p.take(count % 2);  // strings are padded to whole words
    run.at.y = p.s16();
    run.at.x = p.s16();
    if (p.ok()) device_.text(run);
}

void RecordPlayer::extTextOut(Params& p) {
    TextRun run;
    run.at.y = p.s16();
    run.at.x = p.s16();
    const std::size_t count = p.u16();
    run.options = p.u16();
    // The rectangle is present only when the opaque or clipped flag is set, and its fields are
    // stored left, top, right, bottom.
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
    // With a count of 3, for example, six bytes must remain for the advances. Otherwise the
    // advances stay empty and the device uses the font's own widths.
    if (p.left() >= count * 2) {
        run.advances.reserve(count);
        for (std::size_t i = 0; i < count; ++i) run.advances.push_back(p.s16());
    }
    device_.text(run);
}

}  // namespace mokuza::render
