// Any bytes through the readers: the whole-file reader and the byte finder
// must never crash, never read past the input, and must agree with each
// other on every input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "readback/read_seal_file.h"
#include "record/record_finder.h"

namespace {

bool SameReading(const mokuza::SealReading& a, const mokuza::SealReading& b) {
    return a.kind == b.kind && a.position == b.position && a.storedLength == b.storedLength && a.password == b.password &&
           a.organization == b.organization && a.sealDate == b.sealDate && a.personName == b.personName &&
           a.stampDate == b.stampDate && a.stampTime == b.stampTime && a.versionLabel == b.versionLabel &&
           a.stampedUserCode == b.stampedUserCode && a.embeddedText == b.embeddedText;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mokuza;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    ReaderState state;
    ReadSealBytes(bytes, state);
    Expected<SealReading> whole = Failure{std::u16string(kUnreadableSealMessage)};
    if (state.markerFound) {
        const auto head = ParseRecordHead(state);
        whole = head ? ParseRecordRest(state, *head) : Expected<SealReading>(Failure{head.error()});
    }
    const auto fast = ParseFirstRecord(bytes);
    if (whole.ok() != fast.ok()) std::abort();
    if (whole.ok() && !SameReading(*whole, *fast)) std::abort();
    if (!whole.ok() && whole.error() != fast.error()) std::abort();

    for (const auto& found : FindRecords(bytes)) {
        if (found.byteOffset >= size) std::abort();
        (void)ParseRecordAt(bytes, found, TextMarkerSearch::FromRecord);
    }
    return 0;
}
