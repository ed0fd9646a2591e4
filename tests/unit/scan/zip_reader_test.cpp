// The zip reader against containers written field by field, so that every
// declared size, offset and name can be made to lie, and against libzip's
// own containers for the ordinary ones.
#include "scan/zip_reader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/sjis.h"
#include "scan/scan.h"
#include "unit/scan/scan_samples.h"

namespace mokuza {
namespace {

// Writes value as a little-endian field of the given width, low byte first, as ZIP records expect;
// Le(0x0102, 2) gives "\x02\x01", and any bits above the width are dropped.
std::string Le(std::uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

// Compresses to a raw deflate stream with no zlib header or trailer, because a negative
// window-bits value asks for that, and it is the form a ZIP member holds.
std::string RawDeflate(const std::string& bytes) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
    // deflateBound gives the largest output for this input, so one Z_FINISH call always finishes
    // the stream and never runs out of room.
    std::string out(deflateBound(&z, bytes.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
    // Cuts the buffer down to the bytes actually produced.
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// One member as written; the optional fields, when set, are what the
// central directory claims instead of the truth.
struct RawMember {
    RawMember(std::string name, std::string content, std::uint16_t method = kZipDeflated)
        : name(std::move(name)), content(std::move(content)), method(method) {}
    std::string name;
    std::string content;
    std::uint16_t method = kZipDeflated;
    std::uint16_t flags = 0;
    std::optional<std::uint32_t> crc;
    std::optional<std::uint64_t> compressedSize;
    std::optional<std::uint64_t> size;
    std::optional<std::uint64_t> localOffset;
};

// Builds a container record by record: each local header with its data, then the central
// directory, then the end record or records. Local headers always carry the true CRC and sizes;
// only the central directory carries RawMember's overrides.
struct RawZip {
    std::vector<RawMember> members;
    bool zip64 = false;  // sizes and offsets in zip64 extra fields and end record
    std::string comment;

    std::string bytes() const {
        std::string out, directory;
        for (const RawMember& m : members) {
            // Members with any other method keep their content as is, so a stored or
            // unknown-method member holds the raw bytes.
            const std::string data = m.method == kZipDeflated ? RawDeflate(m.content) : m.content;
            const auto crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(m.content.data()), static_cast<uInt>(m.content.size())));
            // The local header's true position, which the directory declares unless localOffset
            // overrides it.
            const std::uint64_t offset = out.size();
            out += "PK\x03\x04" + Le(20, 2) + Le(m.flags, 2) + Le(m.method, 2) + Le(0, 4) + Le(crc, 4) + Le(data.size(), 4) +
                   Le(m.content.size(), 4) + Le(m.name.size(), 2) + Le(0, 2) + m.name + data;
            const std::uint64_t compressed = m.compressedSize.value_or(data.size());
            const std::uint64_t size = m.size.value_or(m.content.size());
            const std::uint64_t local = m.localOffset.value_or(offset);
            // A zip64 extended-information extra field, id 1 and 24 bytes long, holding
            // uncompressed size, compressed size and local offset in that order.
            const std::string extra = zip64 ? Le(1, 2) + Le(24, 2) + Le(size, 8) + Le(compressed, 8) + Le(local, 8) : "";
            const std::uint64_t allOnes = 0xFFFFFFFF;
            // In zip64 mode the directory writes 0xFFFFFFFF in the three 32-bit fields, which
            // sends a reader to the extra field for the real values.
            directory += "PK\x01\x02" + Le(20, 2) + Le(20, 2) + Le(m.flags, 2) + Le(m.method, 2) + Le(0, 4) + Le(m.crc.value_or(crc), 4) +
                         Le(zip64 ? allOnes : compressed, 4) + Le(zip64 ? allOnes : size, 4) + Le(m.name.size(), 2) + Le(extra.size(), 2) +
                         Le(0, 2) + Le(0, 2) + Le(0, 2) + Le(0, 4) + Le(zip64 ? allOnes : local, 4) + m.name + extra;
        }
        const std::uint64_t directoryAt = out.size();
        out += directory;
        if (zip64) {
            const std::uint64_t endAt = out.size();
            // The zip64 end record: 44 is the length of the record after its size field, then
            // versions, disk numbers 0, entry counts, directory size and directory offset.
            out += "PK\x06\x06" + Le(44, 8) + Le(45, 2) + Le(45, 2) + Le(0, 4) + Le(0, 4) + Le(members.size(), 8) + Le(members.size(), 8) +
                   Le(directory.size(), 8) + Le(directoryAt, 8);
            // The zip64 locator gives the zip64 end record's offset and one disk in total.
            out += "PK\x06\x07" + Le(0, 4) + Le(endAt, 8) + Le(1, 4);
            // The classic end record with every count and offset saturated, so the reader must
            // follow the locator; the comment goes last, after all records.
            return out + "PK\x05\x06" + Le(0, 2) + Le(0, 2) + Le(0xFFFF, 2) + Le(0xFFFF, 2) + Le(0xFFFFFFFF, 4) + Le(0xFFFFFFFF, 4) +
                   Le(comment.size(), 2) + comment;
        }
        return out + "PK\x05\x06" + Le(0, 2) + Le(0, 2) + Le(members.size(), 2) + Le(members.size(), 2) + Le(directory.size(), 4) +
               Le(directoryAt, 4) + Le(comment.size(), 2) + comment;
    }
};

// The whole content of member, or the reader's failure.
Expected<std::string> ReadMember(std::string_view container, const ZipMember& member) {
    // Open or read failures are passed back unchanged; a read returning 0 marks the end of the
    // member.
    ZipMemberReader reader;
    if (auto opened = reader.open(container, member); !opened) return Failure{opened.error()};
    std::string out;
    char buffer[1000];
    for (;;) {
        const auto got = reader.read(buffer, sizeof buffer);
        if (!got) return Failure{got.error()};
        if (*got == 0) return out;
        out.append(buffer, *got);
    }
}

const std::string kSeal = test::StampedSeal(test::SealInput(u"山田", u"見積書"));

// The third field of each ZipOf entry picks the method, as the assertions show: true gives
// deflated, false gives stored. The 300000-byte stored member takes 300 reads of ReadMember's
// 1000-byte buffer, and the empty member must end on its first read returning 0.
TEST(ZipReader, ReadsWhatLibzipWritesStoredAndDeflated) {
    const std::string big(300000, 'q');
    const std::string zip = test::ZipOf({{"a.wmf", kSeal, true}, {"b/c.bin", big, false}, {"empty", "", true}});
    const auto members = ReadZipDirectory(zip);
    ASSERT_TRUE(members.ok()) << std::string(members.error().begin(), members.error().end());
    ASSERT_EQ(members->size(), 3u);
    EXPECT_EQ((*members)[0].name, "a.wmf");
    EXPECT_EQ((*members)[0].method, kZipDeflated);
    EXPECT_EQ((*members)[1].method, kZipStored);
    EXPECT_EQ(*ReadMember(zip, (*members)[0]), kSeal);
    EXPECT_EQ(*ReadMember(zip, (*members)[1]), big);
    EXPECT_EQ(*ReadMember(zip, (*members)[2]), "");
}

TEST(ZipReader, Zip64FieldsAndACommentHoldingAnEndSignature) {
    RawZip raw;
    raw.members = {{"one.wmf", kSeal}, {"two.txt", "plain", kZipStored}};
    raw.zip64 = true;
    // Put after the real end record, this comment holds the end signature, so the last copy of the
    // signature in the file is not a real record and the reader must still find the true one.
    raw.comment = "PK\x05\x06 looks like an end record";
    const std::string zip = raw.bytes();
    const auto members = ReadZipDirectory(zip);
    ASSERT_TRUE(members.ok()) << std::string(members.error().begin(), members.error().end());
    ASSERT_EQ(members->size(), 2u);
    // The first local header sits at offset 0, so searching from 1 finds the second member's
    // header, whose offset came from the zip64 extra field.
    EXPECT_EQ((*members)[1].localHeaderOffset, zip.find("PK\x03\x04", 1));
    EXPECT_EQ(*ReadMember(zip, (*members)[0]), kSeal);
    EXPECT_EQ(*ReadMember(zip, (*members)[1]), "plain");
}

TEST(ZipReader, DamagedDirectoriesAreRefusedWithoutReadingOutside) {
    RawZip raw;
    raw.members = {{"a.wmf", kSeal}, {"b.txt", "text", kZipStored}};
    const std::string zip = raw.bytes();
    // With no comment, the last end signature in the file is the real end record; the field
    // offsets used below count from it.
    const std::size_t endAt = zip.rfind("PK\x05\x06");
    const std::size_t directoryAt = zip.find("PK\x01\x02");
    auto withEnd = [&](std::size_t field, std::uint64_t value, int width) {
        std::string changed = zip;
        changed.replace(endAt + field, width, Le(value, width));
        return changed;
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"no end record", zip.substr(0, endAt)},
        {"directory cut short", zip.substr(0, directoryAt + 60) + zip.substr(endAt)},
        {"directory size too small for its entries", withEnd(12, 50, 4)},
        {"directory beyond the end", withEnd(16, zip.size(), 4)},
        {"directory size past the end", withEnd(12, 0xFFFFFF00u, 4)},
        {"more entries than fit", withEnd(8, 0xFFFF, 2) .replace(endAt + 10, 2, Le(0xFFFF, 2))},
        {"entries on another disk", withEnd(4, 1, 2)},
        {"nothing but a signature", "PK\x03\x04"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ReadZipDirectory(c.bytes).ok());
    }
}

// Each case puts a lying member first and a sound one second, and checks both the exact reason
// text and that the second member still reads in full.
TEST(ZipReader, LyingMembersFailAloneWithAReason) {
    const std::string deflated = RawDeflate(kSeal);
    struct Case {
        const char* name;
        RawMember member;
        std::u16string_view reason;
    };
    RawMember tooLong{"long.wmf", kSeal};
    // One gibibyte, far past this small container.
    tooLong.compressedSize = 1u << 30;
    RawMember cutShort{"short.wmf", kSeal};
    // Half the real deflated length, so the data runs out before the deflate stream ends.
    cutShort.compressedSize = deflated.size() / 2;
    RawMember wrongCrc{"crc.wmf", kSeal};
    wrongCrc.crc = 1234;
    RawMember storedWrongCrc{"crc.txt", "plain text", kZipStored};
    storedWrongCrc.crc = 1234;
    RawMember nowhere{"nowhere.wmf", kSeal};
    // Offset 5 falls inside the first local header, where no local signature begins.
    nowhere.localOffset = 5;
    // Method 12 is not stored or deflated, so the reader refuses it.
    RawMember bzip2{"bz.wmf", kSeal, 12};
    bzip2.compressedSize = 10;
    RawMember encrypted{"secret.wmf", kSeal};
    // Flag bit 0 marks a member as encrypted.
    encrypted.flags = 1;
    const Case cases[] = {
        {"compressed size past the container", tooLong, u"メンバーのデータがファイルの外にあります"},
        {"compressed size cut short", cutShort, u"圧縮データが途中で終わっています"},
        {"deflated, wrong CRC", wrongCrc, u"CRCが一致しません"},
        {"stored, wrong CRC", storedWrongCrc, u"CRCが一致しません"},
        {"local header not where declared", nowhere, u"メンバーの見出しがありません"},
        {"method not read here", bzip2, u"この圧縮方式には対応していません"},
        {"encrypted", encrypted, u"暗号化されています"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawZip raw;
        raw.members = {c.member, {"good.wmf", kSeal}};
        const std::string zip = raw.bytes();
        const auto members = ReadZipDirectory(zip);
        ASSERT_TRUE(members.ok());
        const auto bad = ReadMember(zip, (*members)[0]);
        ASSERT_FALSE(bad.ok());
        EXPECT_EQ(bad.error(), c.reason);
        EXPECT_EQ(*ReadMember(zip, (*members)[1]), kSeal);  // the reader goes on with the next member
    }
}

// Control bytes such as ESC, BEL and NUL show as '?', and Shift JIS names are decoded to UTF-8.
TEST(ZipReader, NamesAreShownSafely) {
    RawZip raw;
    const std::string sjisName = *sjis::Encode(u"見積書.wmf");
    raw.members = {
        {"evil\x1b]0;title\x07.wmf", "a", kZipStored},
        {sjisName, "b", kZipStored},
        {"../../outside.wmf", "c", kZipStored},
        {std::string("nul\0.wmf", 8), "d", kZipStored},
        {"", "e", kZipStored},
        {"folder/", "", kZipStored},
    };
    const auto members = ReadZipDirectory(raw.bytes());
    ASSERT_TRUE(members.ok());
    ASSERT_EQ(members->size(), 6u);
    EXPECT_EQ((*members)[0].name, "evil?]0;title?.wmf");
    EXPECT_EQ((*members)[1].name, "見積書.wmf");
    EXPECT_EQ((*members)[2].name, "../../outside.wmf");  // only shown, never used as a path
    EXPECT_EQ((*members)[3].name, "nul?.wmf");
    EXPECT_TRUE((*members)[5].isFolder());
}

TEST(ZipReader, TheScanReportsLyingMembersAndReadsTheRest) {
    RawMember lying{"xl/media/image1.wmf", kSeal};
    lying.crc = 99;
    RawMember outside{"xl/media/image2.wmf", kSeal};
    outside.compressedSize = 1u << 30;
    RawZip raw;
    // The empty-named member is reported by its position as "#2", and the folder entry gives no
    // record.
    raw.members = {lying, outside, {"", kSeal}, {"folder/", ""}, {"xl/media/image3.wmf", kSeal, kZipStored}};
    std::vector<ScanProblem> problems;
    std::vector<std::vector<std::string>> found;
    ScanSink sink{[&](const ScannedRecord& r) { found.push_back(r.place.members); }, [&](const ScanProblem& p) { problems.push_back(p); }};
    // ScanBytes returns false because problems were reported, yet it goes on scanning the members
    // after them.
    EXPECT_FALSE(ScanBytes(raw.bytes(), {}, sink));
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].place.members, std::vector<std::string>{"xl/media/image1.wmf"});
    // The CRC reason is put in full-width parentheses after the general message.
    EXPECT_EQ(problems[0].message, std::u16string(kScanMemberUnreadable) + u"（CRCが一致しません）");
    EXPECT_EQ(problems[1].place.members, std::vector<std::string>{"xl/media/image2.wmf"});
    // A member whose check fails at its end was still read: its seal is reported.
    EXPECT_EQ(found, (std::vector<std::vector<std::string>>{{"xl/media/image1.wmf"}, {"#2"}, {"xl/media/image3.wmf"}}));
}

TEST(ZipReader, DeclaredSizesDoNotLoosenTheBounds) {
    // A member that claims to be small but inflates to 16 MiB of zeros
    // is stopped by the member bound, not by its claim.
    RawMember bomb{"bomb.bin", std::string(16 * kMebibyte, '\0')};
    bomb.size = 10;
    RawZip raw;
    raw.members = {bomb, {"seal.wmf", kSeal}};
    ScanLimits limits;
    limits.memberBytes = 2 * kMebibyte;
    // The ratio bound is raised out of the way, so only the 2 MiB member bound can stop the 16 MiB
    // member.
    limits.maxRatio = 1u << 30;
    std::vector<ScanProblem> problems;
    int seals = 0;
    ScanSink sink{[&](const ScannedRecord& r) { seals += r.reading.ok(); }, [&](const ScanProblem& p) { problems.push_back(p); }};
    EXPECT_FALSE(ScanBytes(raw.bytes(), limits, sink));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].message, kScanMemberTooLarge);
    // Only the second member's seal reads successfully.
    EXPECT_EQ(seals, 1);
}

}  // namespace
}  // namespace mokuza
