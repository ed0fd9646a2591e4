/*
 * Decodes the parameters of the device-context records and forwards them to the WmfDevice. play
 * stores the record's declared size and then dispatches on the function code to one member. Each
 * reader takes its fields from Params in the order they are stored and calls the device only while
 * Params reports ok, so a record that is too short changes nothing. Codes with no case here are
 * ignored.
 */
#include "render/record_player.h"

#include <algorithm>

namespace mokuza::render {

RecordPlayer::RecordPlayer(WmfDevice& device, std::size_t objectCount)
    : device_(device), objects_(std::min(objectCount, kMaxObjects)) {}

void RecordPlayer::play(wmf::Record function, std::size_t recordWords, Params& p) {
    using enum wmf::Record;
    // This is stored before dispatch because the blit readers compare it against their short
    // forms.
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
        // Palettes, old-style pattern brushes and regions take an empty slot of kind kOther, so
        // later objects keep the indices the file gives them.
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

void RecordPlayer::setMapMode(Params& p) {
    const int mode = p.u16();
    if (p.ok()) device_.setMapMode(mode);
}

void RecordPlayer::setWindowOrg(Params& p) {
    // Coordinates are stored y before x, so the reads follow that order.
    const int y = p.s16(), x = p.s16();
    if (p.ok()) device_.setWindowOrg(x, y);
}

void RecordPlayer::setWindowExt(Params& p) {
    // Extents are stored height first.
    const int h = p.s16(), w = p.s16();
    if (p.ok()) device_.setWindowExt(w, h);
}

void RecordPlayer::setViewportOrg(Params& p) {
    const int y = p.s16(), x = p.s16();
    if (p.ok()) device_.setViewportOrg(x, y);
}

void RecordPlayer::setViewportExt(Params& p) {
    const int h = p.s16(), w = p.s16();
    if (p.ok()) device_.setViewportExt(w, h);
}

void RecordPlayer::setBkMode(Params& p) {
    const int mode = p.u16();
    if (p.ok()) device_.setBkMode(mode);
}

void RecordPlayer::setBkColor(Params& p) {
    const auto c = p.u32();
    if (p.ok()) device_.setBkColor(c);
}

void RecordPlayer::setTextColor(Params& p) {
    const auto c = p.u32();
    if (p.ok()) device_.setTextColor(c);
}

void RecordPlayer::setTextAlign(Params& p) {
    const int align = p.u16();
    if (p.ok()) device_.setTextAlign(align);
}

void RecordPlayer::setPolyFillMode(Params& p) {
    const int mode = p.u16();
    if (p.ok()) device_.setPolyFillMode(mode);
}

void RecordPlayer::intersectClipRect(Params& p) {
    // ReadReversedRect reads the rectangle's fields from the end backwards, as these records store
    // them.
    const auto r = ReadReversedRect(p);
    if (p.ok()) device_.intersectClipRect(r);
}

void RecordPlayer::excludeClipRect(Params& p) {
    const auto r = ReadReversedRect(p);
    if (p.ok()) device_.excludeClipRect(r);
}

void RecordPlayer::restoreDc(Params& p) {
    // The level is read as signed and passed on unchanged.
    const int level = p.s16();
    if (p.ok()) device_.restoreDc(level);
}

}  // namespace mokuza::render
