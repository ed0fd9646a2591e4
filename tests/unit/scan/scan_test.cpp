/*
 * Runs ScanBytes and ScanFile over seals built in memory: plain seal files, zip containers with
 * stored, deflated and nested members, zlib streams inside metafiles, and inputs that are damaged,
 * oversized, noisy or changing while read. Each scan reports through a ScanSink whose two
 * callbacks append to a Findings, and the scan's return value says whether all input was read.
 * ExpectSeal checks every field of a reading against the HiddenRecordInput it was stamped from.
 * Places are checked as the byte offset, the stream offset and the chain of member names.
 */
#include "scan/scan.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <random>

#include "record/record_reader.h"
#include "unit/scan/scan_samples.h"

namespace mokuza {
namespace {

using test::Member;
using test::SealInput;
using test::StampedSeal;
using test::ZipOf;
using test::ZlibStream;

// The scan's reports, in the order the sink received them; allRead holds what ScanBytes or
// ScanFile returned.
struct Findings {
    std::vector<ScannedRecord> records;
    std::vector<ScanProblem> problems;
    bool allRead = false;

    // One name per record, with "(error)" for records that did not read, so a single comparison
    // checks both the count and which seals opened.
    std::vector<std::u16string> names() const {
        std::vector<std::u16string> out;
        for (const auto& r : records) out.push_back(r.reading ? r.reading->personName : u"(error)");
        return out;
    }
};

// Records go to the first callback and problems to the second; both hold f by reference, so the
// sink must not outlive f.
ScanSink SinkInto(Findings& f) {
    return {[&f](const ScannedRecord& r) { f.records.push_back(r); }, [&f](const ScanProblem& p) { f.problems.push_back(p); }};
}

Findings Scan(std::string_view bytes, const ScanLimits& limits = {}) {
    Findings f;
    f.allRead = ScanBytes(bytes, limits, SinkInto(f));
    return f;
}

// Every field a seal carries, against what was stamped.
void ExpectSeal(const ScannedRecord& r, const record::HiddenRecordInput& in) {
    // A failing ASSERT here returns only from this helper, so the caller's later checks still run.
    ASSERT_TRUE(r.reading.ok()) << std::string(r.reading.error().begin(), r.reading.error().end());
    const record::SealReading& s = *r.reading;
    EXPECT_EQ(s.kind, in.kind);
    // An input without a password reads back as kNoPassword.
    EXPECT_EQ(s.password, in.password ? *in.password : std::u16string(record::kNoPassword));
    EXPECT_EQ(s.organization, in.organization);
    EXPECT_EQ(s.sealDate, in.sealDate);
    EXPECT_EQ(s.personName, in.personName);
    // SealInput stamps every seal with the same date and time, so these two values are fixed; the
    // time 9:05:03 reads back as 09:05:03.
    EXPECT_EQ(s.stampDate, u"06.08.25");
    EXPECT_EQ(s.stampTime, u"09:05:03");
    EXPECT_EQ(s.versionLabel, in.versionLabel);
    EXPECT_EQ(s.stampedUserCode, in.stampedUserCode);
    EXPECT_EQ(s.embeddedText, in.text);
}

// Free text across a CR LF line break.
const record::HiddenRecordInput kFreeText = SealInput(u"山田", u"見積書\r\n第二版");
const record::HiddenRecordInput kWithPassword = [] {
    auto in = SealInput(u"佐藤", u"社外秘");
    in.password = u"abc";
    return in;
}();
// Full-text kind, with half-width katakana among the kanji.
const record::HiddenRecordInput kFullText = [] {
    auto in = SealInput(u"鈴木", u"文書の全文です。ｶﾀｶﾅ");
    in.kind = record::RecordKind::FullText;
    return in;
}();

// A bare seal file puts the record at byte kRecordPosition, with no member chain and no stream
// offset.
TEST(ScanPlainFile, ASealFileGivesEveryFieldAtTheRecordPositionAsTheViewerCountsIt) {
    const std::string seal = StampedSeal(kFreeText);
    const Findings f = Scan(seal);
    ASSERT_EQ(f.records.size(), 1u);
    EXPECT_TRUE(f.allRead);
    EXPECT_TRUE(f.problems.empty());
    ExpectSeal(f.records[0], kFreeText);
    EXPECT_EQ(f.records[0].place.byteOffset, record::kRecordPosition);
    EXPECT_TRUE(f.records[0].place.members.empty());
    EXPECT_FALSE(f.records[0].place.streamOffset);
    // The view command's reader of the whole file reports the same position.
    EXPECT_EQ(f.records[0].reading->position, record::ReadFirstRecord(seal)->position);
}

TEST(ScanPlainFile, SeveralSealsOfEachKindInOneFileAreAllFoundInOrder) {
    // Three seals pasted one after another, with Shift_JIS text between
    // them so that positions in characters and bytes differ.
    const std::string between = *sjis::Encode(u"間の文字列");
    // Uses templates 1, 5 and 24; the text between seals is five characters but ten Shift_JIS
    // bytes, so byte offsets and character positions part after the first seal.
    const std::string file = StampedSeal(kFreeText) + between + StampedSeal(kWithPassword, 5) + between + StampedSeal(kFullText, 24);
    const Findings f = Scan(file);
    ASSERT_EQ(f.names(), (std::vector<std::u16string>{u"山田", u"佐藤", u"鈴木"}));
    ExpectSeal(f.records[0], kFreeText);
    ExpectSeal(f.records[1], kWithPassword);
    ExpectSeal(f.records[2], kFullText);
    EXPECT_EQ(f.records[2].kind, record::RecordKind::FullText);
    for (const auto& r : f.records) {
        // Same reading as the readers' own rules over the whole file.
        const auto whole = record::ReadRecordAt(file, {static_cast<std::size_t>(r.place.byteOffset), r.kind}, record::TextMarkerSearch::FromRecord);
        ASSERT_TRUE(whole.ok());
        EXPECT_EQ(r.reading->position, whole->position);
        EXPECT_EQ(r.reading->embeddedText, whole->embeddedText);
    }
}

TEST(ScanPlainFile, DamagedRecordsAreReportedAndTheRestIsStillRead) {
    const std::string seal = StampedSeal(kFreeText);
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t records;
        std::size_t readable;
    };
    // The record's length in Shift_JIS bytes; the first case keeps all of it but the last 15
    // bytes, so the record cannot read.
    const std::size_t recordBytes = sjis::Encode(record::BuildHiddenRecord(kFreeText))->size();
    const std::string cutInsideText = seal.substr(0, record::kRecordPosition + recordBytes - 15);
    const Case cases[] = {
        {"cut inside the text", cutInsideText, 1, 0},
        {"cut inside the head", seal.substr(0, record::kRecordPosition + 12), 1, 0},
        {"cut record, then a whole seal", cutInsideText + StampedSeal(kFullText), 2, 1},
        {"empty", "", 0, 0},
    };
    // A cut record still counts as a record but does not read; in the third case the whole seal
    // after the cut one reads, giving 2 records and 1 readable.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Findings f = Scan(c.bytes);
        EXPECT_TRUE(f.allRead);  // the file was read; only a record is bad
        ASSERT_EQ(f.records.size(), c.records);
        std::size_t readable = 0;
        for (const auto& r : f.records) readable += r.reading.ok();
        EXPECT_EQ(readable, c.readable);
    }
}

// The nested xlsx is stored inside the docx while its own member is deflated, so the last seal's
// member chain names both levels.
TEST(ScanZip, StoredAndDeflatedMembersAndADocumentInsideADocument) {
    const std::string inner = ZipOf({{"xl/media/image1.wmf", StampedSeal(kFullText), true}});
    const std::string docx = ZipOf({
        {"[Content_Types].xml", "<Types/>", true},
        {"word/media/image1.wmf", StampedSeal(kFreeText), false},
        {"word/media/image2.wmf", StampedSeal(kWithPassword, 7), true},
        {"word/embeddings/Book1.xlsx", inner, false},
    });
    const Findings f = Scan(docx);
    EXPECT_TRUE(f.allRead);
    EXPECT_TRUE(f.problems.empty());
    ASSERT_EQ(f.names(), (std::vector<std::u16string>{u"山田", u"佐藤", u"鈴木"}));
    ExpectSeal(f.records[0], kFreeText);
    ExpectSeal(f.records[1], kWithPassword);
    ExpectSeal(f.records[2], kFullText);
    EXPECT_EQ(f.records[1].place.members, std::vector<std::string>{"word/media/image2.wmf"});
    EXPECT_EQ(f.records[2].place.members, (std::vector<std::string>{"word/embeddings/Book1.xlsx", "xl/media/image1.wmf"}));
    // Inside a member, byteOffset counts from the start of that member's bytes, not from the start
    // of the outer file.
    EXPECT_EQ(f.records[2].place.byteOffset, record::kRecordPosition);
}

TEST(ScanZlibStreams, SealsInsideMetafilesThatKeepTheirBitmapCompressed) {
    // An SVM-like picture: a header, then the bitmap as a zlib stream, then
    // more records; and an EMF-like one whose stream holds two seals.
    const std::string svmHead = "VCLMTF\x01\x00" + std::string(100, '\x11');
    // The seal's zlib stream starts right after the head, with 64 more bytes behind it.
    const std::string svm = svmHead + ZlibStream(StampedSeal(kFreeText)) + std::string(64, '\x22');
    // 300 bytes of 0x01, then one level-9 stream holding two seals back to back.
    const std::string emf = std::string(300, '\x01') + ZlibStream(StampedSeal(kWithPassword) + StampedSeal(kFullText), 9);
    const std::string ods = ZipOf({{"Pictures/seal.svm", svm, true}, {"Pictures/two.emf", emf, false}});
    const Findings f = Scan(ods);
    EXPECT_TRUE(f.allRead);
    ASSERT_EQ(f.names(), (std::vector<std::u16string>{u"山田", u"佐藤", u"鈴木"}));
    ExpectSeal(f.records[0], kFreeText);
    ExpectSeal(f.records[1], kWithPassword);
    ExpectSeal(f.records[2], kFullText);
    EXPECT_EQ(f.records[0].place.members, std::vector<std::string>{"Pictures/seal.svm"});
    // streamOffset is where the zlib stream starts within the member; byteOffset counts within the
    // inflated bytes.
    EXPECT_EQ(f.records[0].place.streamOffset, svmHead.size());
    EXPECT_EQ(f.records[0].place.byteOffset, record::kRecordPosition);
    EXPECT_EQ(f.records[2].place.streamOffset, 300u);
    // The second seal of the stream: its record lies one whole seal plus kRecordPosition into the
    // inflated bytes.
    EXPECT_EQ(f.records[2].place.byteOffset, StampedSeal(kWithPassword).size() + record::kRecordPosition);
}

TEST(ScanZlibStreams, ABrokenStreamStillGivesTheSealsBeforeTheBreak) {
    std::mt19937 random(3);
    // Random bytes barely compress at level 1, so the 1000 bytes cut from the stream's end belong
    // to this tail, and the seal's compressed bytes at the front stay whole.
    std::string incompressible(200000, '\0');
    for (char& c : incompressible) c = static_cast<char>(random());
    std::string stream = ZlibStream(StampedSeal(kFreeText) + incompressible, 1);
    stream.resize(stream.size() - 1000);  // no end, no checksum
    const Findings f = Scan(std::string(10, '\0') + stream);
    ASSERT_EQ(f.records.size(), 1u);
    ExpectSeal(f.records[0], kFreeText);
}

TEST(ScanDamage, ADamagedZipIsReportedAndItsStoredSealsAreStillFound) {
    // The seal member is stored, so its record lies uncompressed in the zip's bytes and survives
    // the truncation.
    const std::string zip = ZipOf({{"Pictures/a.wmf", StampedSeal(kFreeText), false}, {"content.xml", std::string(5000, 'c'), true}});
    // The central directory sits at the end: without it libzip gives up.
    const std::string truncated = zip.substr(0, zip.size() - 60);
    const Findings f = Scan(truncated);
    EXPECT_FALSE(f.allRead);
    ASSERT_FALSE(f.problems.empty());
    // Only the message's prefix is compared with kScanDamagedZip.
    EXPECT_EQ(f.problems[0].message.substr(0, kScanDamagedZip.size()), kScanDamagedZip);
    ASSERT_EQ(f.records.size(), 1u);
    ExpectSeal(f.records[0], kFreeText);
}

TEST(ScanDamage, AMemberWithACorruptedBodyIsReportedAndTheOthersAreRead) {
    std::string zip = ZipOf({{"a.bin", std::string(100000, 'a') + "tail", true}, {"b.wmf", StampedSeal(kFreeText), false}});
    // Flip bytes inside a.bin's deflated data (it starts after its local header).
    for (std::size_t i = 60; i < 80; ++i) zip[i] = static_cast<char>(zip[i] ^ 0x5A);
    const Findings f = Scan(zip);
    EXPECT_FALSE(f.allRead);
    ASSERT_EQ(f.problems.size(), 1u);
    // The one problem names only a.bin, and the stored b.wmf still gives its seal.
    EXPECT_EQ(f.problems[0].place.members, std::vector<std::string>{"a.bin"});
    ASSERT_EQ(f.records.size(), 1u);
    ExpectSeal(f.records[0], kFreeText);
}

// Worked bounds: once 1 MiB of zeros has come out, the ratio is near 1000, far past 100, so the
// ratio case trips first. With maxRatio at 2^30 the ratio never trips, and the 4 MiB member bound
// stops the bomb instead; the 10 MiB file bound is reached in neither case.
TEST(ScanBombs, MembersThatExpandBeyondTheBoundsAreStoppedAndTheRestRead) {
    ScanLimits limits;
    limits.memberBytes = 4 * kMebibyte;
    limits.ratioFloorBytes = 1 * kMebibyte;
    limits.maxRatio = 100;
    limits.fileBytes = 10 * kMebibyte;
    const std::string zeros(16 * kMebibyte, '\0');  // deflates about 1000:1

    struct Case {
        const char* name;
        ScanLimits limits;
        std::u16string_view message;
    };
    ScanLimits sizeOnly = limits;
    sizeOnly.maxRatio = 1u << 30;
    const Case cases[] = {{"ratio", limits, kScanRatioTooHigh}, {"member size", sizeOnly, kScanMemberTooLarge}};
    // The bomb comes first, so the seal member is read after the bomb has been stopped.
    const std::string zip = ZipOf({{"bomb.bin", zeros, true}, {"seal.wmf", StampedSeal(kFreeText), true}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Findings f = Scan(zip, c.limits);
        EXPECT_FALSE(f.allRead);
        ASSERT_EQ(f.problems.size(), 1u);
        EXPECT_EQ(f.problems[0].message, c.message);
        EXPECT_EQ(f.problems[0].place.members, std::vector<std::string>{"bomb.bin"});
        ASSERT_EQ(f.records.size(), 1u);
        ExpectSeal(f.records[0], kFreeText);
    }
}

TEST(ScanBombs, ManySmallBombsSpendTheFileBudgetOnceAndStop) {
    // Each member alone is allowed; together they pass the file's bound.
    ScanLimits limits;
    limits.memberBytes = 4 * kMebibyte;
    limits.fileBytes = 10 * kMebibyte;
    limits.maxRatio = 1u << 30;
    // At 3 MiB each, three members make 9 MiB and the fourth carries the total past the 10 MiB
    // file bound; maxRatio at 2^30 keeps the zeros from tripping the ratio bound.
    const std::string piece(3 * kMebibyte, '\0');
    std::vector<Member> members;
    for (int i = 0; i < 20; ++i) members.push_back({"m" + std::to_string(i), piece, true});
    const Findings f = Scan(ZipOf(members), limits);
    EXPECT_FALSE(f.allRead);
    // One problem, not one per remaining member.
    ASSERT_EQ(f.problems.size(), 1u);
    EXPECT_EQ(f.problems[0].message, kScanFileBudgetSpent);
}

TEST(ScanBombs, AZlibStreamIsInflatedOnlyUpToItsBound) {
    ScanLimits limits;
    limits.streamBytes = 1 * kMebibyte;
    // The seal lies in the first inflated bytes, well inside the 1 MiB stream bound, while the 8
    // MiB of zeros behind it pass that bound.
    const std::string stream = ZlibStream(StampedSeal(kFreeText) + std::string(8 * kMebibyte, '\0'), 9);
    const Findings f = Scan("head" + stream, limits);
    EXPECT_FALSE(f.allRead);
    ASSERT_EQ(f.problems.size(), 1u);
    EXPECT_EQ(f.problems[0].message, kScanStreamTooLarge);
    ASSERT_EQ(f.records.size(), 1u);  // the head of the stream was still searched
    ExpectSeal(f.records[0], kFreeText);
}

TEST(ScanNoise, RandomBytesFullOfZlibHeadersAndMarkersNeitherCrashNorInventSeals) {
    std::mt19937 random(7);
    std::string noise(4 * kMebibyte, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    // Sprinkle headers and markers without records behind them.
    for (std::size_t at = 0; at + 16 < noise.size(); at += 997) noise.replace(at, 2, "\x78\x9C");
    for (std::size_t at = 500; at + 16 < noise.size(); at += 65537) noise.replace(at, 9, "tox121xot");
    const Findings f = Scan(noise);
    // Headers that start no valid stream do not make the scan count the input as unread.
    EXPECT_TRUE(f.allRead);
    // The sprinkled markers do give records, but none of them reads.
    EXPECT_FALSE(f.records.empty());
    for (const auto& r : f.records) EXPECT_FALSE(r.reading.ok());
}

TEST(ScanFiles, AFolderOfAThousandMixedFiles) {
    test::TempFolder folder;
    const std::string seal = StampedSeal(kFreeText);
    const std::string zip = ZipOf({{"xl/media/image1.wmf", seal, true}});
    std::mt19937 random(11);
    std::size_t sealsWritten = 0;
    for (int i = 0; i < 1000; ++i) {
        std::string bytes;
        // Five kinds cycle, 200 files each; kinds 0 and 1 hold one seal each, so 400 seals are
        // written.
        switch (i % 5) {
            case 0: bytes = seal; ++sealsWritten; break;
            case 1: bytes = zip; ++sealsWritten; break;
            case 2: bytes = zip.substr(0, zip.size() / 2); break;  // truncated zip, seal lost with its directory
            case 3: bytes.assign(static_cast<std::size_t>(random() % 5000), 'x'); break;
            case 4: break;  // empty
        }
        folder.write("f" + std::to_string(i), bytes);
    }
    std::size_t seals = 0, unread = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        Findings f;
        unread += !ScanFile(entry.path(), {}, SinkInto(f));
        for (const auto& r : f.records) seals += r.reading.ok();
    }
    // Only the 200 half zips are unread; empty files and runs of x count as read.
    EXPECT_EQ(unread, 200u);
    // Half a zip cut in the middle of its deflated seal loses that seal.
    EXPECT_EQ(seals, sealsWritten);
}

TEST(ScanFiles, SmallFilesAreReadAndLargeOnesMappedWithTheSameFindings) {
    // Small files are read into a buffer kept between files, large ones are
    // mapped: the same seals, at the same places, either way.
    test::TempFolder folder;
    const std::string seal = StampedSeal(kFreeText);
    const std::string zip = ZipOf({{"xl/media/image1.wmf", StampedSeal(kWithPassword), true}});
    // Twenty MiB of blanks in front put large on the mapped path; small holds the same seal and
    // zip without them.
    const std::string large = std::string(20u << 20, ' ') + seal + zip;
    const std::string small = seal + zip;
    folder.write("large", large);
    folder.write("small", small);
    // small is scanned again after large, so a kept buffer that still held earlier bytes would
    // show up here.
    for (const char* name : {"small", "large", "small"}) {
        SCOPED_TRACE(name);
        Findings f;
        EXPECT_TRUE(ScanFile(folder / name, {}, SinkInto(f)));
        ASSERT_EQ(f.names(), (std::vector<std::u16string>{u"山田"}));  // the zip is no container at an offset
        ExpectSeal(f.records[0], kFreeText);
        // The blanks before the seal are one character each.
        const std::size_t blanks = std::string(name) == "large" ? large.size() - small.size() : 0;
        // Both offsets shift by the blanks: 20 MiB for large, 0 for small.
        EXPECT_EQ(f.records[0].place.byteOffset, blanks + record::kRecordPosition);
        EXPECT_EQ(f.records[0].reading->position, blanks + record::ReadFirstRecord(seal)->position);
    }
}

TEST(ScanFiles, AFileThatChangesWhileItIsReadIsReportedAndWhatWasReadIsScanned) {
    // Another program truncates or extends the file between two reads, or
    // while it is mapped (where touching the lost pages raises a bus
    // error). The seal in the part still there is found either way.
    const std::string first = StampedSeal(kFreeText);
    const std::string second = StampedSeal(kWithPassword, 3);
    // The 64 KiB of blanks between the seals let a cut behind the first seal fall well short of
    // the second.
    const std::string file = first + std::string(64 * 1024, ' ') + second;
    struct Case {
        const char* name;
        std::uint64_t changeAfter;  // bytes read before the file changes
        std::function<void(const std::filesystem::path&)> change;
        std::uint64_t readBytes;
        std::u16string_view message;
        std::vector<std::u16string> names;
    };
    const auto cutTo = [](std::uint64_t size) { return [size](const std::filesystem::path& p) { std::filesystem::resize_file(p, size); }; };
    const Case cases[] = {
        {"cut behind the first seal", first.size() + 100, cutTo(first.size() + 200), 1u << 30, kScanFileChanged, {u"山田"}},
        {"cut to nothing", 4096, cutTo(0), 1u << 30, kScanFileChanged, {}},
        {"grown", file.size(), [](const std::filesystem::path& p) { std::ofstream(p, std::ios::app) << "more"; }, 1u << 30,
         kScanFileChanged, {u"山田", u"佐藤"}},
        {"larger than the read bound", 0, nullptr, first.size() + 1000, kScanFileTooLarge, {u"山田"}},
    };
    for (const bool mapped : {false, true})
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (mapped ? ", mapped" : ", read"));
        test::TempFolder folder;
        folder.write("doc.wmf", file);
        const auto path = folder / "doc.wmf";
        FileReading reading;
        // Reads in 4096-byte chunks, so afterChunk runs many times and the change lands partway
        // through the file.
        reading.chunkBytes = 4096;
        // A mapFrom of 0 maps every file and the largest value maps none, so each case runs once
        // on each path.
        reading.mapFrom = mapped ? 0 : std::numeric_limits<std::uint64_t>::max();
        bool changed = false;
        // afterChunk receives the count of bytes read so far; changed makes each change happen
        // only once.
        reading.afterChunk = [&](std::uint64_t read) {
            if (c.change && !changed && read >= c.changeAfter) {
                c.change(path);
                changed = true;
            }
        };
        ScanLimits limits;
        limits.readBytes = c.readBytes;
        Findings f;
        // Every case counts as not all read and gives exactly one problem, even the grown file
        // whose two seals were both found.
        EXPECT_FALSE(ScanFile(path, limits, SinkInto(f), reading));
        ASSERT_EQ(f.problems.size(), 1u);
        EXPECT_EQ(f.problems[0].message, c.message);
        EXPECT_EQ(f.names(), c.names);
        if (!f.records.empty()) ExpectSeal(f.records[0], kFreeText);
    }
}

TEST(ScanFiles, ASinkThatScansFromInsideAScanDisturbsNothing) {
    // Members of the same size: a scan that shared its buffers would put the
    // inner member where the outer one is still being read.
    const std::string outer = ZipOf({{"a.wmf", StampedSeal(kFreeText) + StampedSeal(kFullText), true}});
    const std::string inner = ZipOf({{"c.wmf", StampedSeal(kWithPassword) + StampedSeal(kWithPassword), true}});
    Findings f;
    std::vector<std::u16string> innerNames;
    ScanSink sink = SinkInto(f);
    // The outer member holds two seals, so the nested scan runs twice, and the inner member's two
    // seals appear four times.
    sink.record = [&](const ScannedRecord& r) {
        f.records.push_back(r);
        const Findings nested = Scan(inner);
        for (const auto& n : nested.names()) innerNames.push_back(n);
    };
    // The outer scan still reports its own two seals, in order, around the nested scans.
    EXPECT_TRUE(ScanBytes(outer, {}, sink));
    EXPECT_EQ(f.names(), (std::vector<std::u16string>{u"山田", u"鈴木"}));
    ExpectSeal(f.records[1], kFullText);
    EXPECT_EQ(innerNames, (std::vector<std::u16string>{u"佐藤", u"佐藤", u"佐藤", u"佐藤"}));
}

TEST(ScanFiles, WhatIsNotARegularFileIsReportedAsSuch) {
    test::TempFolder folder;
    struct Case {
        const char* name;
        std::filesystem::path path;
        std::u16string_view message;
    };
    const Case cases[] = {
        {"missing", folder / "missing.xlsx", kScanFileUnreadable},
        {"folder", folder.path(), kScanFolderNotRecursive},
        {"device", "/dev/null", kScanNotRegularFile},
    };
    // A missing path, a folder without recursion and a character device each give one problem and
    // a false return.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Findings f;
        EXPECT_FALSE(ScanFile(c.path, {}, SinkInto(f)));
        ASSERT_EQ(f.problems.size(), 1u);
        EXPECT_EQ(f.problems[0].message, c.message);
    }
}

}  // namespace
}  // namespace mokuza
