/*
 * Checks the reader's two steps. Reading a file or bytes fills a ReaderState with whether a marker
 * was found and which record kind it is. ReadCapturedHead then reads the head, with the password
 * and stored length, and ReadCapturedRest reads the rest, with the position and fields. The same
 * state object is reused across reads, so each read must reset what it found. A file is deleted
 * after reading only in scratch-file mode.
 */
#include "readback/read_seal_file.h"

#include <gtest/gtest.h>

#include "unit/record/record_samples.h"
#include "support/temp_folder.h"

namespace mokuza {
namespace {

using test::RecordBytes;
using test::SampleInput;

// With KeepFile the picture stays on disk. With DeleteScratchFile the capture file is removed once
// it has been read.
TEST(ReadSealFile, DeletesOnlyTheScratchFile) {
    test::TempFolder folder;
    const std::string bytes = "metafile" + RecordBytes(SampleInput());
    ReaderState state;
    folder.write("seal.pic", bytes);
    ASSERT_TRUE(ReadSealFile(folder / "seal.pic", state, AfterReading::KeepFile).ok());
    EXPECT_TRUE(state.markerFound);
    EXPECT_EQ(state.recordKind, record::RecordKind::FreeText);
    EXPECT_TRUE(std::filesystem::exists(folder / "seal.pic"));

    folder.write(kCaptureFileName, bytes);
    ASSERT_TRUE(ReadSealFile(folder / kCaptureFileName, state, AfterReading::DeleteScratchFile).ok());
    EXPECT_TRUE(state.markerFound);
    EXPECT_FALSE(std::filesystem::exists(folder / kCaptureFileName));

    // The state still holds the successful read from before, so this checks that a failed read
    // clears markerFound.
    const auto missing = ReadSealFile(folder / "missing.pic", state, AfterReading::KeepFile);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), u"エラーです。\u3000もう一度やり直して下さい。");
    EXPECT_FALSE(state.markerFound);
}

// position is 1-based and counts decoded characters before the record: after "ab" the record
// starts at 3. Two 0x82 bytes decode as one character, so the position there is 2. A position of 0
// marks a case where it is not checked.
TEST(ReadSealBytes, KindAndMarkerFlag) {
    auto full = SampleInput();
    full.kind = record::RecordKind::FullText;
    struct Case { const char* name; std::string bytes; bool found; record::RecordKind kind; std::size_t position; };
    const std::string freeText = RecordBytes(SampleInput());
    const std::string fullText = RecordBytes(full);
    const Case cases[] = {
        {"both_markers_free_text_wins", "ab" + fullText + "--" + freeText, true, record::RecordKind::FreeText, 0},
        {"only_full_text", "ab" + fullText, true, record::RecordKind::FullText, 3},
        {"neither", "no seal here", false, record::RecordKind::FullText, 0},
        // The lead byte pairs with the marker's "t" and hides the record.
        {"lead_byte_hides_marker", "\x82" + freeText, false, record::RecordKind::FullText, 0},
        {"even_lead_run_does_not", "\x82\x82" + freeText, true, record::RecordKind::FreeText, 2},
    };
    for (const auto& c : cases) {
        ReaderState state;
        ReadSealBytes(c.bytes, state);
        EXPECT_EQ(state.markerFound, c.found) << c.name;
        EXPECT_EQ(state.recordKind, c.kind) << c.name;
        // When nothing is found, the kind stays FullText and there is nothing to read further.
        if (!c.found) continue;
        const auto head = ReadCapturedHead(state);
        ASSERT_TRUE(head.ok()) << c.name;
        if (c.position != 0) {
            EXPECT_EQ(ReadCapturedRest(state, *head)->position, c.position) << c.name;
        }
    }
}

TEST(ReadCaptured, HeadThenRest) {
    auto in = SampleInput();
    in.password = u"abc";
    ReaderState state;
    // Each 0xFF byte decodes as one character, so the record starts at position 3, and the
    // trailing bytes are ignored.
    ReadSealBytes("\xFF\xFF" + RecordBytes(in) + "tail", state);
    const auto head = ReadCapturedHead(state);
    ASSERT_TRUE(head.ok());
    EXPECT_EQ(head->password, u"abc");
    // 本文, CR LF and 二行目 make 2 + 2 + 3 = 7 stored characters.
    EXPECT_EQ(head->storedLength, 7);
    const auto reading = ReadCapturedRest(state, *head);
    ASSERT_TRUE(reading.ok());
    EXPECT_EQ(reading->position, 3u);
    EXPECT_EQ(reading->embeddedText, u"本文\r\n二行目");
    EXPECT_EQ(reading->personName, u"山田");

    // Reading bytes with no marker into the same state makes the head read fail with the
    // unreadable-seal message.
    ReadSealBytes("nothing", state);
    EXPECT_EQ(ReadCapturedHead(state).error(), record::kUnreadableSealMessage);
}

}  // namespace
}  // namespace mokuza
