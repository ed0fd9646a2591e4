/*
 * ReadMetafileFrame returns only the frame that ReadLayout found. PlayMetafile hands that frame to
 * the device first, then walks the records from their start and passes each one to a RecordPlayer
 * sized by the header's object count.
 */
#include "render/wmf_reader.h"

#include <cstdint>

#include "render/record_player.h"
#include "render/wmf_layout.h"
#include "render/wmf_params.h"
#include "render/wmf_records.h"

namespace mokuza::render {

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
        // Widened to 64 bits so that words * 2 cannot overflow in the size test below.
        const std::uint64_t words = head.u32();
        const auto function = static_cast<wmf::Record>(head.u16());
        if (function == wmf::Record::kEof) break;
        // A record shorter than its own header or longer than the file
        // cannot be stepped over safely: stop drawing there.
        if (words < wmf::kMinRecordWords || words * 2 > bytes.size() - pos) break;
        // The parameters cover only this record's bytes after its header, so a record that reads
        // too far fails inside Params and never reaches the next record.
        Params params(bytes.substr(pos + wmf::kRecordHeaderBytes, words * 2 - wmf::kRecordHeaderBytes));
        player.play(function, words, params);
        pos += words * 2;
    }
    // Success even when the walk stopped early at a damaged record.
    return success();
}

}  // namespace mokuza::render
