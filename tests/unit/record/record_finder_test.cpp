/*
 * Tests the fast record finder against the oracle in record_samples.h, which decodes the whole
 * file as Shift_JIS from its first byte. ExpectSameResult does the comparing: the character count,
 * each marker's byte offset, and ReadFirstRecord's reading or message must all match the oracle's.
 * The tests feed it crafted files, random bytes, records placed around the 64 KiB stretch ends,
 * several records per file and a 50 MiB buffer. Every test runs once per vector level through the
 * parameterised fixture.
 */
#include "record/record_finder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "core/utf.h"
#include "record/record_reader.h"
#include "support/vector_levels.h"
#include "unit/record/record_samples.h"

namespace mokuza::record {
namespace {

using test::RecordBytes;
using test::SampleInput;
using test::MarkerOffsetsByDecoding;

void ExpectSameResult(std::string_view bytes, const std::string& name) {
    // Counting over the whole length must give as many characters as decoding the bytes yields.
    EXPECT_EQ(CountCharacters(bytes, bytes.size()), sjis::Decode(bytes).size()) << name;
    std::vector<std::size_t> offsets;
    for (const auto& f : FindRecords(bytes)) offsets.push_back(f.byteOffset);
    EXPECT_EQ(offsets, MarkerOffsetsByDecoding(bytes)) << name;
    const auto whole = test::ReadByDecoding(bytes);
    const auto fast = ReadFirstRecord(bytes);
    // Both must fail or both succeed; a failure compares only the message.
    ASSERT_EQ(whole.ok(), fast.ok()) << name;
    if (!whole.ok()) {
        EXPECT_EQ(whole.error(), fast.error()) << name;
        return;
    }
    EXPECT_EQ(whole->kind, fast->kind) << name;
    EXPECT_EQ(whole->position, fast->position) << name;
    EXPECT_EQ(whole->storedLength, fast->storedLength) << name;
    EXPECT_EQ(whole->password, fast->password) << name;
    EXPECT_EQ(whole->organization, fast->organization) << name;
    EXPECT_EQ(whole->sealDate, fast->sealDate) << name;
    EXPECT_EQ(whole->personName, fast->personName) << name;
    EXPECT_EQ(whole->stampDate, fast->stampDate) << name;
    EXPECT_EQ(whole->stampTime, fast->stampTime) << name;
    EXPECT_EQ(whole->versionLabel, fast->versionLabel) << name;
    EXPECT_EQ(whole->stampedUserCode, fast->stampedUserCode) << name;
    EXPECT_EQ(whole->embeddedText, fast->embeddedText) << name;
}

// The finder's passes at every vector level.
class RecordFinder : public test::AtEveryVectorLevel {};
MOKUZA_AT_EVERY_VECTOR_LEVEL(RecordFinder);

TEST_P(RecordFinder, AgreesWithTheWholeFileReaderOnCraftedFiles) {
    auto withPassword = SampleInput();
    withPassword.password = u"秘密";
    auto full = SampleInput();
    full.kind = RecordKind::FullText;
    const std::string rec = RecordBytes(SampleInput());
    const std::string pw = RecordBytes(withPassword);
    struct Case { const char* name; std::string bytes; };
    // Lead bytes decide whether a marker is visible. One 0x82, or three lead bytes, take the
    // marker's t as a trail byte and hide it; two lead bytes pair with each other and leave it.
    // Text markers placed before the record give the first reading a wrong stored length, so the
    // reader must fall back to the markers after the record.
    const Case cases[] = {
        {"plain", "header" + rec + "trailer"},
        {"at_start", rec},
        {"lead_byte_hides", "\x82" + rec},
        {"three_leads_hide", "a\x82\xE0\x9F" + rec},
        {"two_leads_keep", "a\x82\xE0" + rec},
        {"hidden_then_visible", "\x82" + rec + "zz" + pw},
        {"full_then_free", RecordBytes(full) + "zz" + pw},
        {"text_markers_before_record", "toxmokuzaxot" + std::string(10, 'x') + "xotmokuzatox" + rec},
        {"truncated_in_head", rec.substr(0, 20)},
        {"truncated_in_fields", rec.substr(0, 60)},
        {"truncated_in_text", rec.substr(0, rec.size() - 3)},
        {"lead_byte_at_end", rec + "\x82"},
        {"lead_byte_hides_end_marker", rec.substr(0, rec.size() - 12) + "\x82" + rec.substr(rec.size() - 12)},
        {"empty", ""},
    };
    for (const auto& c : cases) ExpectSameResult(c.bytes, c.name);
}

TEST_P(RecordFinder, AgreesWithTheWholeFileReaderOnRandomBytes) {
    // A fixed seed lets a failing round be repeated.
    std::mt19937 random(20240601);
    const std::string pieces[] = {RecordBytes(SampleInput()), "tox121xot", "xot121tox", "toxmokuzaxot", "xotmokuzatox", "*A", "*E",
                                  "   12", "\x82", "\x82\x82"};
    // Bytes near the interesting ones: lead bytes, trail bytes, markers' letters.
    const std::string alphabet = std::string("\x81\x9F\xE0\xFC\x40\x7E\x80\xA0\xFD\xFF\x00 *ABtox12", 20);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        // Up to eleven parts per round. A third of them are whole pieces; the rest are up to seven
        // bytes, each byte drawn either from the alphabet or at random.
        const int parts = static_cast<int>(random() % 12);
        for (int p = 0; p < parts; ++p) {
            if (random() % 3 == 0) {
                bytes += pieces[random() % std::size(pieces)];
            } else {
                const int n = static_cast<int>(random() % 8);
                for (int i = 0; i < n; ++i) bytes += (random() % 2) ? alphabet[random() % alphabet.size()] : static_cast<char>(random());
            }
        }
        ExpectSameResult(bytes, "round " + std::to_string(round));
        // Stops at the first failing round so the output stays readable.
        if (HasFailure()) break;
    }
}

TEST_P(RecordFinder, MarkersAcrossTheStretchesOfTheOnePass) {
    // The one pass goes by 64 KiB stretches: markers and the lead bytes
    // before them on both sides of a stretch's end.
    const std::string rec = RecordBytes(SampleInput());
    constexpr std::size_t kStretch = 65536;
    // The pads straddle the 65536-byte boundary from both sides. With the 0x82 fill, an odd pad
    // leaves a lone lead byte that swallows the marker's t, while an even pad pairs off.
    for (const std::size_t pad : {kStretch - 20, kStretch - 11, kStretch - 9, kStretch - 4, kStretch - 1, kStretch, kStretch + 1, 2 * kStretch - 5}) {
        for (const char fill : {'a', '\x82'}) {
            const std::string before(pad, fill);
            const std::string name = "pad " + std::to_string(pad) + (fill == 'a' ? " ascii" : " lead bytes");
            ExpectSameResult(before + rec, name);
            // The early text marker forces the reader to its fallback while the record lies in a
            // later stretch.
            ExpectSameResult(before + "toxmokuzaxot" + std::string(kStretch, 'b') + rec, name + ", text marker first");
            // The cut record fails first, so the whole record has to be found past the pad.
            ExpectSameResult(rec.substr(0, 40) + before + rec, name + ", a cut record first");
            if (HasFailure()) return;
        }
    }
}

TEST_P(RecordFinder, ManyRecordsPerFileReadFromTheirOwnPlace) {
    auto second = SampleInput();
    second.personName = u"鈴木";
    second.text = u"二つ目";
    // The two 0x82 bytes pair up, so the second marker stays visible; the first record sits at
    // byte 1, after the a.
    const std::string bytes = "a" + RecordBytes(SampleInput()) + "\x82\x82" + RecordBytes(second) + "z";
    const auto found = FindRecords(bytes);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].byteOffset, 1u);
    const auto first = ReadRecordAt(bytes, found[0], TextMarkerSearch::FromRecord);
    const auto other = ReadRecordAt(bytes, found[1], TextMarkerSearch::FromRecord);
    ASSERT_TRUE(first.ok() && other.ok());
    EXPECT_EQ(first->embeddedText, u"本文\r\n二行目");
    EXPECT_EQ(other->personName, u"鈴木");
    EXPECT_EQ(other->embeddedText, u"二つ目");
    // The viewer's rule takes the first text markers of the file.
    const auto viewRule = ReadRecordAt(bytes, found[1], TextMarkerSearch::FromFileStart);
    ASSERT_FALSE(viewRule.ok());
    // From the file start, the first text markers belong to the first record and hold 7
    // characters, while the second record stores 3, so the lengths disagree.
    EXPECT_EQ(viewRule.error(), kLengthMismatchMessage);
    // An offset at the very end of the bytes has no record to read.
    EXPECT_FALSE(ReadRecordAt(bytes, {bytes.size(), RecordKind::FreeText}, TextMarkerSearch::FromRecord).ok());
}

TEST_P(RecordFinder, FiftyMegabytesOfNoise) {
    std::mt19937_64 random(5);
    // 50 MiB is a multiple of 8, so the loop fills every byte.
    std::string noise(50u << 20, '\0');
    for (std::size_t i = 0; i + 8 <= noise.size(); i += 8) {
        const auto r = random();
        std::memcpy(&noise[i], &r, 8);
    }
    const auto none = ReadFirstRecord(noise);
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error(), kUnreadableSealMessage);

    // A record at the very end: found where a whole-file reader finds it.
    noise += std::string("\x20", 1) + RecordBytes(SampleInput());
    // The blank before the record cannot be a trail byte, so whatever the noise ends with, the
    // marker's t starts a character.
    const auto reading = ReadFirstRecord(noise);
    ASSERT_TRUE(reading.ok()) << Utf16ToUtf8(reading.error());
    EXPECT_EQ(reading->embeddedText, u"本文\r\n二行目");
    // position is one-based: the number of characters decoded before the record, plus one.
    EXPECT_EQ(reading->position, sjis::Decode(std::string_view(noise).substr(0, noise.size() - RecordBytes(SampleInput()).size())).size() + 1);
}

TEST_P(RecordFinder, AbsurdLengthWithAFarEndMarkerFailsCleanly) {
    std::string rec = RecordBytes(SampleInput());
    // Sample's text has 7 characters, hence the length field "    7".
    rec.replace(rec.find("    7"), 5, "99999");
    // The stored 99999 disagrees with the 7 characters before the record's own end marker. The
    // read must end in the mismatch message even with a far end marker a megabyte further on.
    const auto r = ReadFirstRecord(rec + std::string(1 << 20, 'x') + "xotmokuzatox");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), kLengthMismatchMessage);
}

}  // namespace
}  // namespace mokuza::record
