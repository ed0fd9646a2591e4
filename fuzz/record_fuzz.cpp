// Any bytes through the reader: it must never crash, never read past the
// input, give what the record rules give over the whole decoded file, and
// give it alike at every vector level (the first byte picks the level).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/cpu_features.h"
#include "record/record_reader.h"
#include "tests/unit/record/record_samples.h"

namespace {

bool SameReading(const mokuza::record::SealReading& a, const mokuza::record::SealReading& b) {
    return a.kind == b.kind && a.position == b.position && a.storedLength == b.storedLength && a.password == b.password &&
           a.organization == b.organization && a.sealDate == b.sealDate && a.personName == b.personName &&
           a.stampDate == b.stampDate && a.stampTime == b.stampTime && a.versionLabel == b.versionLabel &&
           a.stampedUserCode == b.stampedUserCode && a.embeddedText == b.embeddedText;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mokuza;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (size > 0) {
        const auto levels = AvailableVectorLevels();
        SetVectorLevel(levels[data[0] % levels.size()]);
    }

    const auto whole = test::ReadByDecoding(bytes);
    const auto read = record::ReadFirstRecord(bytes);
    if (whole.ok() != read.ok()) std::abort();
    if (whole.ok() && !SameReading(*whole, *read)) std::abort();
    if (!whole.ok() && whole.error() != read.error()) std::abort();

    for (const auto& found : record::FindRecords(bytes)) {
        if (found.byteOffset >= size) std::abort();
        (void)record::ReadRecordAt(bytes, found, record::TextMarkerSearch::FromRecord);
    }
    return 0;
}
