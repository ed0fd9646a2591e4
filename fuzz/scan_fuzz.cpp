// Any bytes through the document scan: zip containers, zlib streams and
// records must never crash it, never make it read past its input or expand
// beyond its limits, and every record it splits at the top level must read
// as the readers' own rules read it over the whole input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/sjis.h"
#include "record/record_reader.h"
#include "scan/scan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mokuza;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Small limits: every 0x78 followed by a level byte is a trial inflate,
    // and random bytes often inflate a long way before they break, so large
    // bounds spend the run filling buffers instead of exploring inputs. The
    // limits are still far above any record and above the fuzzer's inputs.
    constexpr std::uint64_t kKibibyte = 1024;
    ScanLimits limits;
    limits.memberBytes = 256 * kKibibyte;
    limits.streamBytes = 64 * kKibibyte;
    limits.fileBytes = 1 * kMebibyte;
    limits.ratioFloorBytes = 16 * kKibibyte;

    // The fast character count must agree with decoding.
    if (record::CountCharacters(bytes, size) != sjis::Decode(bytes).size()) std::abort();

    ScanSink sink;
    sink.record = [&](const ScannedRecord& r) {
        if (!r.place.members.empty() || r.place.streamOffset) return;
        if (r.place.byteOffset >= size) std::abort();
        const auto whole = record::ReadRecordAt(bytes, {static_cast<std::size_t>(r.place.byteOffset), r.kind}, record::TextMarkerSearch::FromRecord);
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
