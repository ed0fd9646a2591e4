// Captures that hold a cut copy of a record before a whole one: a host that
// keeps pictures as EMF gives them back cut into comment records of 8 KB,
// each behind its header, and the record inside is cut with them. The
// first whole copy reads; a cut copy never reads as a seal of its own.
#include <gtest/gtest.h>

#include "core/cpu_features.h"
#include "core/utf.h"
#include "record/record_reader.h"
#include "unit/record/record_samples.h"

namespace mokuza::record {
namespace {

using test::RecordBytes;
using test::SampleInput;
using test::CutIntoCommentRecords;
using test::kCommentHeader;
using test::kCommentPiece;

HiddenRecordInput LongInput() {
    HiddenRecordInput in = SampleInput();
    in.password = u"秘密";
    in.text = std::u16string(kMaxTextLength, u'文');
    return in;
}

// The bytes before the record in a picture, and the place of its password field.
const std::string kBeforeRecord(600, 'w');
constexpr std::size_t kInPasswordField = kPasswordFieldAt + 2;

TEST(CutCopies, ALongRecordCutInItsTextGivesWayToTheWholeCopyAfterIt) {
    const std::string record = RecordBytes(LongInput());
    ASSERT_GT(record.size(), kCommentPiece);  // every copy in 8 KB pieces is cut somewhere
    const std::string cut = CutIntoCommentRecords(kBeforeRecord + record + "tail", 4000);
    // Alone, the cut copy fails as it always has.
    const auto alone = ReadFirstRecord(cut);
    ASSERT_FALSE(alone.ok());
    EXPECT_EQ(alone.error(), kLengthMismatchMessage);

    const std::string capture = cut + "wmf records" + record + "end";
    for (const VectorLevel level : AvailableVectorLevels()) {
        ScopedVectorLevel forced(level);
        const auto reading = ReadFirstRecord(capture);
        ASSERT_TRUE(reading.ok()) << VectorLevelName(level) << ": " << Utf16ToUtf8(reading.error());
        EXPECT_EQ(reading->embeddedText, LongInput().text);
        EXPECT_EQ(reading->password, u"秘密");
        EXPECT_EQ(reading->position, sjis::Decode(capture.substr(0, capture.rfind("tox121xot"))).size() + 1);
    }
    // The viewer's path reads the same copy, head and rest apart.
    const auto chosen = ChooseRecord(capture);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->found.byteOffset, capture.rfind("tox121xot"));
    const auto head = ReadRecordHead(capture, chosen->found, chosen->search);
    ASSERT_TRUE(head.ok());
    EXPECT_EQ(head->password, u"秘密");
    EXPECT_EQ(ReadRecordRest(capture, *head)->embeddedText, LongInput().text);
}

TEST(CutCopies, AHeaderInsideTheHeadOrFieldsNeverReadsAsASeal) {
    // A short record whose text stays whole: only the header inside the
    // head or the fields tells the copy is cut.
    const std::string record = RecordBytes(SampleInput());
    struct Case { const char* name; std::size_t cutAt; };
    const Case cases[] = {
        {"length field", kLengthFieldAt + 1},
        {"password field", kInPasswordField},
        {"organization", record.find("*A") + 3},
        {"stamp time", record.find("*G") + 4},
        {"user code", record.find("*E") + 3},
    };
    for (const auto& c : cases) {
        const std::string cut = CutIntoCommentRecords(kBeforeRecord + record + "tail", kBeforeRecord.size() + c.cutAt);
        ASSERT_NE(cut.find(kCommentHeader, kBeforeRecord.size() + kCommentHeader.size()), std::string::npos) << c.name;
        const auto alone = ReadFirstRecord(cut);
        ASSERT_FALSE(alone.ok()) << c.name;
        EXPECT_TRUE(alone.error() == kUnreadableSealMessage || alone.error() == kLengthMismatchMessage) << c.name;

        const auto reading = ReadFirstRecord(cut + record);
        ASSERT_TRUE(reading.ok()) << c.name;
        EXPECT_EQ(reading->password, kNoPassword) << c.name;
        EXPECT_EQ(reading->organization, u"総務部") << c.name;

        // One whole record among the records of the file.
        int whole = 0;
        int records = 0;
        ForEachRecord(cut + record, [&](const FoundRecord&, const Expected<SealReading>& r) {
            ++records;
            whole += r.ok();
        });
        EXPECT_EQ(records, 2) << c.name;
        EXPECT_EQ(whole, 1) << c.name;
    }
}

TEST(CutCopies, TheFirstWholeCopyWinsAndFreeTextComesFirst) {
    auto second = SampleInput();
    second.personName = u"鈴木";
    auto full = SampleInput();
    full.kind = RecordKind::FullText;
    full.personName = u"全文";
    const std::string cut = CutIntoCommentRecords(kBeforeRecord + RecordBytes(SampleInput()), kBeforeRecord.size() + kInPasswordField);
    const auto reading = ReadFirstRecord(cut + RecordBytes(full) + RecordBytes(second) + RecordBytes(SampleInput()));
    ASSERT_TRUE(reading.ok());
    EXPECT_EQ(reading->kind, RecordKind::FreeText);
    EXPECT_EQ(reading->personName, u"鈴木");
    // Only cut free-text copies: the whole full-text record reads.
    const auto fullOnly = ReadFirstRecord(cut + RecordBytes(full));
    ASSERT_TRUE(fullOnly.ok());
    EXPECT_EQ(fullOnly->kind, RecordKind::FullText);
    // No whole copy at all: the first marker's failure, as before.
    const auto none = ReadFirstRecord(cut + cut);
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error(), ReadFirstRecord(cut).error());
}

}  // namespace
}  // namespace mokuza::record
