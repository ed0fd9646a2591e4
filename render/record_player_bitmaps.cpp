// The records that draw device-independent bitmaps.
#include "render/record_player.h"

namespace mokuza::render {

void RecordPlayer::dibStretchBlt(Params& p) {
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

void RecordPlayer::dibBitBlt(Params& p) {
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

void RecordPlayer::stretchDib(Params& p) {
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

void RecordPlayer::readDest(Params& p, DibDraw& d) {
    const int h = p.s16(), w = p.s16();
    const int y = p.s16(), x = p.s16();
    d.dest = {x, y, x + w, y + h};
}

}  // namespace mokuza::render
