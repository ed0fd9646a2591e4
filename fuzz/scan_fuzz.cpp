// Any bytes through the document scan: zip containers, zlib streams and
// records must never crash it, never make it read past its input or expand
// beyond its limits, and every record it splits at the top level must read
// as the readers' own rules read it over the whole input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "readback/record_finder.h"
#include "readback/scan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mokuza;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Small limits, so that bombs are cut early and runs stay fast.
    ScanLimits limits;
    limits.memberBytes = 1 * kMebibyte;
    limits.streamBytes = 1 * kMebibyte;
    limits.fileBytes = 4 * kMebibyte;
    limits.ratioFloorBytes = 64 * 1024;

    ScanSink sink;
    sink.record = [&](const ScannedRecord& r) {
        if (!r.place.members.empty() || r.place.streamOffset) return;
        if (r.place.byteOffset >= size) std::abort();
        const auto whole = ParseRecordAt(bytes, {static_cast<std::size_t>(r.place.byteOffset), r.kind}, TextMarkerSearch::FromRecord);
        if (whole.ok() != r.reading.ok()) std::abort();
        if (!whole.ok()) {
            if (whole.error() != r.reading.error()) std::abort();
            return;
        }
        if (whole->position != r.reading->position || whole->embeddedText != r.reading->embeddedText ||
            whole->personName != r.reading->personName || whole->password != r.reading->password ||
            whole->stampedUserCode != r.reading->stampedUserCode)
            std::abort();
    };
    sink.problem = [](const ScanProblem& p) {
        if (p.message.empty()) std::abort();
    };
    (void)ScanBytes(bytes, limits, sink);
    return 0;
}
