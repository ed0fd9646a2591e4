/*
 * Gives the reader tests one sample free-text record and its Shift JIS bytes.
 */
#pragma once
// Records and files for the reader tests.

#include <string>

#include "core/sjis.h"
#include "stamp/hidden_record.h"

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

// Builds the record's text and returns its encoded bytes, as a file or capture would hold them.
inline std::string RecordBytes(const HiddenRecordInput& in) { return *sjis::Encode(BuildHiddenRecord(in)); }

}  // namespace mokuza::test
