#pragma once
// Plays one record at a time onto a WmfDevice, keeping the metafile's object
// table. One member per record kind, grouped by family in
// record_player.cpp (device context), record_player_objects.cpp,
// record_player_drawing.cpp (lines, shapes and text) and
// record_player_bitmaps.cpp.

#include <cstddef>
#include <optional>
#include <vector>

#include "render/wmf_device.h"
#include "render/wmf_params.h"
#include "render/wmf_records.h"

namespace mokuza::render {

// Windows caps the object table at what a 16-bit index can address.
inline constexpr std::size_t kMaxObjects = 0xFFFF;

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
    RecordPlayer(WmfDevice& device, std::size_t objectCount);

    // recordWords: the record's declared size, which tells the two forms
    // of the blit records apart.
    void play(wmf::Record function, std::size_t recordWords, Params& p);

private:
    // The device context: mapping, colours, modes, clip, save and restore.
    void setMapMode(Params& p);
    void setWindowOrg(Params& p);
    void setWindowExt(Params& p);
    void setViewportOrg(Params& p);
    void setViewportExt(Params& p);
    void setBkMode(Params& p);
    void setBkColor(Params& p);
    void setTextColor(Params& p);
    void setTextAlign(Params& p);
    void setPolyFillMode(Params& p);
    void intersectClipRect(Params& p);
    void excludeClipRect(Params& p);
    void restoreDc(Params& p);

    // The object table.
    void addObject(GdiObject object);
    void createPen(Params& p);
    void createBrush(Params& p);
    void createDibPatternBrush(Params& p);
    void createFont(Params& p);
    void selectObject(Params& p);
    void deleteObject(Params& p);

    // Lines, shapes and text.
    void moveTo(Params& p);
    void lineTo(Params& p);
    void polygon(Params& p);
    void polyline(Params& p);
    void polyPolygon(Params& p);
    void rectangle(Params& p);
    void roundRect(Params& p);
    void ellipse(Params& p);
    void textOut(Params& p);
    void extTextOut(Params& p);

    // Bitmaps.
    void dibStretchBlt(Params& p);
    void dibBitBlt(Params& p);
    void stretchDib(Params& p);
    static void readDest(Params& p, DibDraw& d);

    static constexpr std::size_t kStretchBltWithoutBitmapWords = 14;
    static constexpr std::size_t kBitBltWithoutBitmapWords = 12;

    WmfDevice& device_;
    std::vector<std::optional<GdiObject>> objects_;
    std::size_t recordWords_ = 0;
};

}  // namespace mokuza::render
