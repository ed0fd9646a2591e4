#pragma once
// Stamped seals and the containers offices save them in, built in memory
// for the scan tests: seal files with their hidden record, zip containers
// with stored and deflated members, zlib streams as metafiles keep bitmaps.

#include <zip.h>
#include <zlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/sjis.h"
#include "seal/personalise.h"
#include "seal/template.h"
#include "record/hidden_record.h"
#include "support/temp_folder.h"

namespace mokuza::test {

inline record::HiddenRecordInput SealInput(std::u16string name, std::u16string text) {
    record::HiddenRecordInput in;
    in.organization = u"総務部";
    in.sealDate = u"06.08.25";
    in.personName = std::move(name);
    in.serviceDate = u"2006/08/25";
    in.serviceTime = u"9:05:03";
    in.versionLabel = u"3.0 ";
    in.stampedUserCode = u"ABCDEF";
    in.text = std::move(text);
    return in;
}

// A seal file as the stamp command leaves it: the personalised template with
// the record written at kRecordPosition.
inline std::string StampedSeal(const record::HiddenRecordInput& in, int templateNumber = 1) {
    SealValues values;
    values.organization = in.organization;
    values.personName = in.personName;
    values.sealDate = in.sealDate;
    values.serviceTime = in.serviceTime;
    values.pcTime = in.serviceTime;
    values.userCode = in.stampedUserCode;
    values.versionLabel = in.versionLabel;
    values.templateNumber = templateNumber;
    std::string bytes = *PersonaliseBytes(*LookupTemplate(templateNumber), values);
    const std::string record = *sjis::Encode(record::BuildHiddenRecord(in));
    bytes.replace(record::kRecordPosition, record.size(), record);
    return bytes;
}

// bytes as one zlib stream.
inline std::string ZlibStream(const std::string& bytes, int level = Z_DEFAULT_COMPRESSION) {
    uLongf size = compressBound(bytes.size());
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), level) != Z_OK)
        throw std::runtime_error("compress2");
    out.resize(size);
    return out;
}

struct Member {
    std::string name;
    std::string bytes;
    bool deflated = true;
};

// A zip container of members, written through libzip.
inline std::string ZipOf(const std::vector<Member>& members) {
    TempFolder folder;
    const auto path = folder / "container.zip";
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("zip_open");
    for (const Member& m : members) {
        zip_source_t* source = zip_source_buffer(archive, m.bytes.data(), m.bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, m.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) throw std::runtime_error("zip_file_add");
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), m.deflated ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    if (zip_close(archive) != 0) throw std::runtime_error("zip_close");
    return ReadFileBytes(path);
}

}  // namespace mokuza::test
