#pragma once
// zlib streams inside pictures: LibreOffice keeps a pasted seal's bitmap
// compressed in its own metafiles, so the record is only visible after
// inflating. Candidates are found by their two-byte header; the header alone
// proves little (0x78 is the letter x), so a candidate counts only by what
// it inflates to, and inflating stops at a bound whatever the data claims.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "scan/scan_buffer.h"

namespace mokuza {

// Offset of the next zlib header (0x78 then 0x01, 0x5E, 0x9C or 0xDA, the
// four levels zlib writes, with a deflate block type that exists) at or
// after from.
std::optional<std::size_t> FindZlibHeader(std::string_view bytes, std::size_t from);

struct InflateResult {
    enum class End {
        Complete,  // the stream ended and its checksum matched
        Broken,    // invalid data (or not a stream at all) after output
        Capped,    // output reached the bound; the stream goes on
    };
    End end = End::Broken;
    std::size_t inputUsed = 0;  // compressed bytes consumed, header included
};

// Reusable inflater: one zlib state for every candidate of a scan.
class StreamInflater {
public:
    StreamInflater();
    ~StreamInflater();
    StreamInflater(const StreamInflater&) = delete;
    StreamInflater& operator=(const StreamInflater&) = delete;

    // Inflates the zlib stream at the start of input into out (replaced),
    // at most maxOutput bytes.
    InflateResult inflate(std::string_view input, std::uint64_t maxOutput, ScanBuffer& out);

private:
    struct State;
    State* state_;
};

}  // namespace mokuza
