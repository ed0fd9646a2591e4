// The record finder's fast paths against the readers' plain rules, at
// every vector level: the character count against decoding, one pass over
// both record markers against decoding and searching, and ForEachRecord
// against FindRecords with ReadRecordAt for each record. Inputs are long
// enough to cross the 16-, 32- and 64-byte blocks the fast paths work in.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/sjis.h"
#include "record/record_reader.h"
#include "support/vector_levels.h"
#include "unit/record/record_samples.h"

namespace mokuza::record {
namespace {

using test::MarkerOffsetsByDecoding;

HiddenRecordInput SealInput(std::u16string name, std::u16string text) {
    HiddenRecordInput in = test::SampleInput();
    in.personName = std::move(name);
    in.text = std::move(text);
    return in;
}

std::string RecordOf(const HiddenRecordInput& in) { return *sjis::Encode(BuildHiddenRecord(in)); }

class RecordWalk : public test::AtEveryVectorLevel {};
MOKUZA_AT_EVERY_VECTOR_LEVEL(RecordWalk);

TEST_P(RecordWalk, CountCharactersAgreesWithDecodingAtEveryEnd) {
    std::mt19937 random(7);
    // Lead bytes, trail-only bytes and bytes that are neither, often.
    const std::string alphabet("\x81\x9F\xE0\xFC\x40\x7E\x80\xA0\xFD\xFF\x00\x20\x78", 13);
    std::vector<std::string> inputs;
    // Lead runs of every parity ending just before, on and after a block edge,
    // followed by a trail byte (which they take or leave) and by a non-trail.
    for (std::size_t run : {1u, 2u, 62u, 63u, 64u, 65u, 127u, 128u, 129u}) {
        for (std::size_t before : {0u, 1u, 63u}) {
            inputs.push_back(std::string(before, 'a') + std::string(run, '\x82') + "\x40" + std::string(70, 'b'));
            inputs.push_back(std::string(before, 'a') + std::string(run, '\xE0') + "\x20\x82\x82" + std::string(70, '\x82'));
        }
    }
    for (int round = 0; round < 300; ++round) {
        std::string bytes(random() % 400, '\0');
        for (char& c : bytes) c = random() % 2 ? alphabet[random() % alphabet.size()] : static_cast<char>(random());
        inputs.push_back(bytes);
    }
    for (const std::string& bytes : inputs) {
        for (std::size_t end = 0; end <= bytes.size(); ++end) {
            ASSERT_EQ(CountCharacters(bytes, end), sjis::Decode(std::string_view(bytes).substr(0, end)).size())
                << "end " << end << " of " << bytes.size();
        }
    }
}

// Every record of bytes as ForEachRecord reports it.
struct Walked {
    FoundRecord found;
    Expected<SealReading> reading;
};

std::vector<Walked> Walk(std::string_view bytes) {
    std::vector<Walked> out;
    ForEachRecord(bytes, [&](const FoundRecord& f, const Expected<SealReading>& r) { out.push_back({f, r}); });
    return out;
}

void ExpectWalkAgrees(std::string_view bytes, const std::string& name) {
    const auto walked = Walk(bytes);
    const auto found = FindRecords(bytes);
    std::vector<std::size_t> offsets;
    for (const auto& f : found) offsets.push_back(f.byteOffset);
    ASSERT_EQ(offsets, MarkerOffsetsByDecoding(bytes)) << name;
    ASSERT_EQ(walked.size(), found.size()) << name;
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(walked[i].found.byteOffset, found[i].byteOffset) << name;
        EXPECT_EQ(walked[i].found.kind, found[i].kind) << name;
        const auto one = ReadRecordAt(bytes, found[i], TextMarkerSearch::FromRecord);
        ASSERT_EQ(walked[i].reading.ok(), one.ok()) << name << " record " << i;
        if (!one.ok()) {
            EXPECT_EQ(walked[i].reading.error(), one.error()) << name;
            continue;
        }
        EXPECT_EQ(walked[i].reading->position, sjis::Decode(bytes.substr(0, found[i].byteOffset)).size() + 1) << name;
        EXPECT_EQ(walked[i].reading->position, one->position) << name;
        EXPECT_EQ(walked[i].reading->personName, one->personName) << name;
        EXPECT_EQ(walked[i].reading->embeddedText, one->embeddedText) << name;
    }
}

TEST_P(RecordWalk, MarkersAtEveryPlaceOfTheSearchBlocks) {
    const std::string a = RecordOf(SealInput(u"山田", u"一"));
    auto fullInput = SealInput(u"鈴木", u"二");
    fullInput.kind = RecordKind::FullText;
    const std::string b = RecordOf(fullInput);
    for (std::size_t pad = 0; pad < 40; ++pad) {
        const std::string gap(pad, '\x82');  // odd gaps hide the marker after them
        ExpectWalkAgrees(std::string(pad, 'z') + a + gap + b, "pad " + std::to_string(pad));
        ExpectWalkAgrees("tox121xo" + std::string(pad, '1') + b.substr(0, 9 + pad % 9), "cut " + std::to_string(pad));
        if (HasFailure()) return;
    }
}

TEST_P(RecordWalk, AgreesWithReadingEachRecordOnRandomBytes) {
    std::mt19937 random(99);
    const std::string pieces[] = {RecordOf(SealInput(u"山田", u"本文")), RecordOf(SealInput(u"佐藤", u"")), "tox121xot", "xot121tox",
                                  "toxmokuzaxot", "xotmokuzatox", "*A", "    3", "\x82", "\x82\x82", "ox121xo"};
    const std::string alphabet("\x81\x9F\xE0\xFC\x40\x7E\x80\xFD\x00 *tox12", 16);
    for (int round = 0; round < 1500; ++round) {
        std::string bytes;
        const int parts = static_cast<int>(random() % 16);
        for (int p = 0; p < parts; ++p) {
            if (random() % 3 == 0) {
                bytes += pieces[random() % std::size(pieces)];
            } else {
                for (int n = static_cast<int>(random() % 40); n > 0; --n)
                    bytes += random() % 2 ? alphabet[random() % alphabet.size()] : static_cast<char>(random());
            }
        }
        ExpectWalkAgrees(bytes, "round " + std::to_string(round));
        if (HasFailure()) return;
    }
}

TEST_P(RecordWalk, ManyMarkersWithoutTextMarkersAllFailAlike) {
    // Each marker looks for its text markers up to the end of the part; the
    // walk must give every one the same failure without searching again.
    std::string bytes;
    for (int i = 0; i < 2000; ++i) bytes += i % 2 ? "xot121tox" : "tox121xot";
    bytes += "toxmokuzaxot";
    const auto walked = Walk(bytes);
    ASSERT_EQ(walked.size(), 2000u);
    EXPECT_EQ(walked.front().reading.error(), kLengthMismatchMessage);
    ExpectWalkAgrees(bytes, "markers only");
}

}  // namespace
}  // namespace mokuza::record
