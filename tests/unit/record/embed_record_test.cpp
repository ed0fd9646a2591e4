/*
 * Checks that EmbedRecord encodes a record and writes it over a seal file at kRecordPosition,
 * leaving the file's size and every other byte unchanged. It then waits through the injected
 * ReadBackWait and reads the bytes back. Every refusal happens before any write or wait, and a
 * record that never reads back makes it give up after kReadBackLimit / kReadBackPause waits.
 */
#include "record/embed_record.h"

#include <gtest/gtest.h>

#include "core/sjis.h"
#include "record/hidden_record.h"
#include "support/temp_folder.h"

namespace mokuza::record {
namespace {

constexpr std::size_t kTemplateSize = 71000;

// The pattern is 0x41 at every 61st byte and 0xFF elsewhere. 0xFF is not a Shift JIS lead byte, so
// no byte in the pattern can pair with the record's first byte.
std::string PatternBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 61 == 0 ? 0x41 : 0xFF);
    return bytes;
}

const std::u16string kRecord = u"tox121xot    2----------*A総務部*B06.08.25*C山田*F06.08.25*G09:05:03*H3.0 *EABCDEF**toxmokuzaxot本文xotmokuzatox";

class EmbedRecordTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    std::filesystem::path seal = folder / "dummyx.pic";
    int waits = 0;
    // The injected wait checks that every pause is kReadBackPause and counts the calls.
    ReadBackWait countWaits = [this](std::chrono::milliseconds pause) {
        EXPECT_EQ(pause, kReadBackPause);
        ++waits;
    };
};

// The bytes before and after the record must match the template, and one read-back wait suffices
// when nothing interferes.
TEST_F(EmbedRecordTest, OverwritesOnlyTheRecordsBytesAtItsPosition) {
    const std::string before = PatternBytes(kTemplateSize);
    test::WriteFileBytes(seal, before);
    ASSERT_TRUE(EmbedRecord(seal, kRecord, countWaits).ok());
    const std::string after = test::ReadFileBytes(seal);
    const std::string recordBytes = *sjis::Encode(kRecord);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(after.substr(0, kRecordPosition) == before.substr(0, kRecordPosition));
    EXPECT_EQ(after.substr(kRecordPosition, recordBytes.size()), recordBytes);
    EXPECT_TRUE(after.substr(kRecordPosition + recordBytes.size()) == before.substr(kRecordPosition + recordBytes.size()));
    EXPECT_EQ(waits, 1);
}

TEST_F(EmbedRecordTest, RefusesBeforeWritingAnything) {
    struct Case { const char* name; std::string file; std::u16string record; };
    std::string hiding = PatternBytes(kTemplateSize);
    hiding[kRecordPosition - 1] = '\x82';  // would pair with the marker's "t"
    const std::size_t recordSize = sjis::ByteCount(kRecord);
    // The file is one byte too short for the record, has a lead byte just before the record's
    // position, or the record holds a character that Shift JIS cannot encode.
    const Case cases[] = {
        {"too_short", PatternBytes(kRecordPosition + recordSize - 1), kRecord},
        {"lead_byte_before_record", hiding, kRecord},
        {"unencodable", PatternBytes(kTemplateSize), u"tox121xot\U0001F600"},
    };
    for (const auto& c : cases) {
        test::WriteFileBytes(seal, c.file);
        const auto status = EmbedRecord(seal, c.record, countWaits);
        ASSERT_FALSE(status.ok()) << c.name;
        EXPECT_FALSE(status.error().empty()) << c.name;
        // A refused call leaves the file byte for byte as it was.
        EXPECT_TRUE(test::ReadFileBytes(seal) == c.file) << c.name;
    }
    // No refusal reached the read-back wait.
    EXPECT_EQ(waits, 0);
    // A missing file fails and is not created.
    EXPECT_FALSE(EmbedRecord(folder / "missing.pic", kRecord, countWaits).ok());
    EXPECT_FALSE(std::filesystem::exists(folder / "missing.pic"));
}

// A file that ends exactly where the record ends is long enough, and its size stays the same.
TEST_F(EmbedRecordTest, ExactlyFillingTheFileIsAllowed) {
    const std::size_t recordSize = sjis::ByteCount(kRecord);
    test::WriteFileBytes(seal, PatternBytes(kRecordPosition + recordSize));
    EXPECT_TRUE(EmbedRecord(seal, kRecord, countWaits).ok());
    EXPECT_EQ(std::filesystem::file_size(seal), kRecordPosition + recordSize);
}

TEST_F(EmbedRecordTest, GivesUpWhenTheRecordNeverReadsBack) {
    test::WriteFileBytes(seal, PatternBytes(kTemplateSize));
    // Something else keeps spoiling the file between the rounds.
    const ReadBackWait spoil = [&](std::chrono::milliseconds) {
        ++waits;
        std::string bytes = test::ReadFileBytes(seal);
        bytes[kRecordPosition] = 'X';
        test::WriteFileBytes(seal, bytes);
    };
    const auto status = EmbedRecord(seal, kRecord, spoil);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error(), u"印影情報の書き込みを確認出来ませんでした。もう一度やり直して下さい。");
    // Rounds go on until the read-back limit is used up, one pause each.
    EXPECT_EQ(waits, kReadBackLimit / kReadBackPause);
}

}  // namespace
}  // namespace mokuza::record
