#pragma once
// Records and files for the reader tests.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/sjis.h"
#include "record/hidden_record.h"

namespace mokuza::test {

inline HiddenRecordInput SampleInput() {
    HiddenRecordInput in;
    in.organization = u"総務部";
    in.sealDate = u"06.08.25";
    in.personName = u"山田";
    in.serviceDate = u"2006/08/25";
    in.serviceTime = u"9:05:03";
    in.versionLabel = u"3.0 ";
    in.stampedUserCode = u"ABCDEF";
    in.text = u"本文\r\n二行目";
    return in;
}

inline std::string RecordBytes(const HiddenRecordInput& in) { return *sjis::Encode(BuildHiddenRecord(in)); }

// The oracle the byte-level finders answer to: every record marker a reader
// of the decoded whole file sees, as byte offsets.
inline std::vector<std::size_t> MarkerOffsetsByDecoding(std::string_view bytes) {
    std::vector<std::uint32_t> offsets;
    const std::u16string text = sjis::Decode(bytes, &offsets);
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text.compare(i, 9, kFreeTextMarker) == 0 || text.compare(i, 9, kFullTextMarker) == 0) found.push_back(offsets[i]);
    return found;
}

}  // namespace mokuza::test
