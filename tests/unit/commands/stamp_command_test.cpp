// The stamp command against the fake platform: its script of windows,
// pauses and keys, what it puts on the clipboard, its refusals and its
// recovery from failures on the way.

#include <gtest/gtest.h>

#include <filesystem>

#include "command_fixture.h"
#include "record/record_reader.h"
#include "stamp/stamp_command.h"

namespace mokuza::test {
namespace {

using stamp::StampOutcome;

class StampCommandTest : public ::testing::Test {
protected:
    TempFolder folder;
    FakePlatform platform;
    FakeWindows windows{platform};
    ProgramState state;
    FakeDocument document;
    int timeQueries = 0;

    void SetUp() override {
        state.workFolder = folder.path();
        state.userCode = u"QWERTYUI";
        state.sealDate = u"26.12.12";
        document.attach(platform);
        windows.setText(Control::EmbeddedTextBox, u"ここの自由文書が印\r\n影に埋め込まれます。\r\n");
    }

    StampOutcome stamp() {
        return stamp::RunStamp(stamp::StampServices{
            .platform = platform,
            .windows = windows,
            .state = state,
            .queryTime =
                [this] {
                    ++timeQueries;
                    state.serviceDate = u"2026/12/13";
                    state.serviceTime = u"0:05:09";
                },
            .sealClock = [] { return TimeOfDay{23, 59, 58}; },
        });
    }

    void usePassword(std::u16string_view password) {
        windows.select(Control::EmbedPasswordOption, true);
        windows.setText(Control::PasswordBox, password);
    }

    // The record in the picture the document pasted.
    record::SealReading pastedReading() {
        EXPECT_EQ(document.pasted.size(), 1u);
        if (document.pasted.empty() || document.pasted[0].empty()) return {};
        Expected<record::SealReading> reading = record::ReadFirstRecord(document.pasted[0][0].bytes);
        EXPECT_TRUE(reading.ok()) << (reading ? "" : Utf16ToUtf8(reading.error()));
        return reading ? *reading : record::SealReading{};
    }

    bool sealFileExists() const { return std::filesystem::exists(folder / kScratchSealFile); }
    bool settingsWritten() const { return std::filesystem::exists(folder / kOrganizationFile); }

    void expectProgramBack() {
        EXPECT_TRUE(windows.isVisible(Window::Stamper));
        EXPECT_FALSE(windows.isVisible(Window::Form8));
        EXPECT_FALSE(sealFileExists());
    }
};

TEST_F(StampCommandTest, StepsAsideAndPastesWithTheHandoverPauses) {
    EXPECT_EQ(stamp(), StampOutcome::Pasted);

    const std::vector<Step> expected = {
        {"hide Stamper", 0},
        {"show Form8", 0},
        {"hide Stamper", C(2)},
        // The record is written, then read back after one pause of its own.
        {"clear clipboard", C(2) + M(100) + C(10)},
        {"put clipboard", 0},
        {"minimise Form8", 0},
        {kPressV, C(50) + C(10) + M(20)},
        {kReleaseV, M(20)},
        {"hide Form8", M(20) + C(10)},
        {"show Stamper", 0},
    };
    EXPECT_EQ(Timeline(platform, windows), expected);
    EXPECT_EQ(timeQueries, 1);
    expectProgramBack();
    EXPECT_TRUE(settingsWritten());
}

// The document got Ctrl+V but never fetched the seal (it refused the paste,
// or the keys went elsewhere): the stamp must not look done.
TEST_F(StampCommandTest, APasteTheDocumentNeverFetchedIsReported) {
    document.takesPaste = false;
    EXPECT_EQ(stamp(), StampOutcome::NotPasted);
    EXPECT_EQ(platform.messages(),
              std::vector<std::u16string>{std::u16string(stamp::kStampFailedMessage) + u"\n" +
                                          std::u16string(stamp::kPasteNotTakenMessage)});
    expectProgramBack();
    // It waited, bounded, for the document to fetch it.
    const auto waited = platform.now() - platform.events(FakeEventKind::KeysSent).back().at;
    EXPECT_GE(waited, std::chrono::milliseconds(stamp::kPasteTakenLimitMillis));
    EXPECT_LT(waited, std::chrono::milliseconds(stamp::kPasteTakenLimitMillis + 1000));

    document.takesPaste = true;
    platform.clearJournal();
    EXPECT_EQ(stamp(), StampOutcome::Pasted);
    EXPECT_TRUE(platform.messages().empty());
}

TEST_F(StampCommandTest, PastesTheRecordItWroteAndLeavesTheSealOnTheClipboard) {
    usePassword(u"himitsu");
    windows.setText(Control::EmbeddedTextBox, u"見積書 No.12\r\n");
    ASSERT_EQ(stamp(), StampOutcome::Pasted);

    const record::SealReading reading = pastedReading();
    EXPECT_EQ(reading.kind, record::RecordKind::FreeText);
    EXPECT_EQ(reading.password, u"himitsu");
    EXPECT_EQ(reading.embeddedText, u"見積書 No.12\r\n");
    EXPECT_EQ(reading.organization, u"総務部");
    EXPECT_EQ(reading.personName, u"山田");
    EXPECT_EQ(reading.sealDate, u"26.12.12");  // the date band is not moved to the new day
    EXPECT_EQ(reading.stampDate, u"26.12.13");
    EXPECT_EQ(reading.stampTime, u"00:05:09");
    EXPECT_EQ(reading.stampedUserCode, u"ERTYUI");
    // The record sits in the seal file at its place, and the clipboard keeps
    // the seal for pasting again by hand.
    const std::string& picture = document.pasted[0][0].bytes;
    EXPECT_EQ(record::FindFirstRecord(picture)->byteOffset, record::kRecordPosition);
    EXPECT_TRUE(SameFormats(platform.clipboard(), document.pasted[0]));
}

// A program that prefers a bitmap would paste a seal without its record:
// only the metafile forms are offered, each carrying the same bytes.
TEST_F(StampCommandTest, OffersOnlyTheMetafileFormsThatCarryTheRecord) {
    ASSERT_EQ(stamp(), StampOutcome::Pasted);
    const auto& offered = document.pasted.at(0);
    std::vector<std::string> targets;
    for (const auto& f : offered) targets.push_back(f.mimeType);
    EXPECT_EQ(targets, (std::vector<std::string>{std::string(handover::kOfficeWmfTarget), "image/x-wmf", "image/wmf",
                                                 "application/x-msmetafile"}));
    for (const auto& f : offered) {
        EXPECT_EQ(f.bytes, offered[0].bytes) << f.mimeType;
        EXPECT_TRUE(record::FindFirstRecord(f.bytes).has_value()) << f.mimeType;
    }
}

TEST_F(StampCommandTest, PasswordChoice) {
    struct Case {
        const char* name;
        bool embed;
        std::u16string typed;
        StampOutcome outcome;
        std::u16string message;  // empty: none
        std::u16string stored;   // password in the record
    };
    const Case cases[] = {
        {"not wanted, box ignored", false, u"abc", StampOutcome::Pasted, u"", std::u16string(record::kNoPassword)},
        {"ten characters", true, u"0123456789", StampOutcome::Pasted, u"", u"0123456789"},
        {"one character", true, u"x", StampOutcome::Pasted, u"", u"x"},
        {"empty", true, u"", StampOutcome::PasswordMissing, std::u16string(record::kPasswordMissingMessage), u""},
        {"eleven characters", true, u"0123456789a", StampOutcome::PasswordTooLong,
         std::u16string(record::kPasswordTooLongMessage), u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.clearJournal();
        const std::size_t windowChanges = windows.changes().size();
        document.pasted.clear();
        timeQueries = 0;
        windows.select(Control::EmbedPasswordOption, c.embed);
        windows.setText(Control::PasswordBox, c.typed);
        std::filesystem::remove_all(folder.path() / kOrganizationFile);

        EXPECT_EQ(stamp(), c.outcome);
        EXPECT_EQ(timeQueries, 1);  // the time is asked before the checks
        if (c.message.empty()) {
            EXPECT_TRUE(platform.messages().empty());
            EXPECT_EQ(pastedReading().password, c.stored);
        } else {
            EXPECT_EQ(platform.messages(), std::vector<std::u16string>{c.message});
            // Refused before anything else: no window moved, no file, no clipboard.
            EXPECT_EQ(windows.changes().size(), windowChanges);
            EXPECT_FALSE(settingsWritten());
            EXPECT_TRUE(document.pasted.empty());
        }
        expectProgramBack();
    }
}

TEST_F(StampCommandTest, EmbeddedTextLengths) {
    windows.setText(Control::EmbeddedTextBox, std::u16string(4100, u'字'));
    ASSERT_EQ(stamp(), StampOutcome::Pasted);
    EXPECT_EQ(pastedReading().embeddedText, std::u16string(4100, u'字'));

    document.pasted.clear();
    windows.setText(Control::EmbeddedTextBox, u"");
    ASSERT_EQ(stamp(), StampOutcome::Pasted);
    EXPECT_EQ(pastedReading().embeddedText, u"");
}

TEST_F(StampCommandTest, TooLongTextIsRefusedAfterThePersonalisation) {
    platform.setClipboardText(u"the user's own clipboard");
    windows.setText(Control::EmbeddedTextBox, std::u16string(4101, u'a'));
    EXPECT_EQ(stamp(), StampOutcome::TextTooLong);

    const std::vector<Step> expected = {
        {"hide Stamper", 0},
        {"show Form8", 0},
        {"hide Stamper", C(2)},
        {"message " + Utf16ToUtf8(record::kTextTooLongMessage), C(2)},
        {"hide Form8", 0},
        {"show Stamper", 0},
    };
    EXPECT_EQ(Timeline(platform, windows), expected);
    EXPECT_EQ(platform.elapsed(), std::chrono::milliseconds(C(2) + C(2) + C(5)));
    EXPECT_TRUE(settingsWritten());
    EXPECT_TRUE(document.pasted.empty());
    EXPECT_EQ(platform.clipboardText(), u"the user's own clipboard");
    expectProgramBack();
}

class StampFailureTest : public StampCommandTest, public ::testing::WithParamInterface<int> {};

TEST_P(StampFailureTest, BringsTheProgramBackAndSaysWhy) {
    std::u16string_view reason;
    switch (GetParam()) {
        case 0:  // work folder not writable: the seal file cannot be made
            folder.write("file", "x");
            state.workFolder = folder / "file" / "sub";
            reason = u"";
            break;
        case 1:
            platform.setClipboardAvailable(false);
            reason = stamp::kClipboardRefusedMessage;
            break;
        case 2:  // the seal file is damaged before the record goes in
            platform.scheduleDuringEvents(std::chrono::milliseconds(C(2) + 1), [this] {
                std::filesystem::resize_file(folder / kScratchSealFile, 1000);
            });
            reason = u"印影ファイルが短すぎる";
            break;
    }
    EXPECT_EQ(stamp(), StampOutcome::Failed);
    ASSERT_EQ(platform.messages().size(), 1u);
    const std::u16string message = platform.messages()[0];
    EXPECT_EQ(message.rfind(stamp::kStampFailedMessage, 0), 0u) << Utf16ToUtf8(message);
    EXPECT_NE(message.find(reason), std::u16string::npos) << Utf16ToUtf8(message);
    EXPECT_GT(message.size(), stamp::kStampFailedMessage.size() + 1);
    EXPECT_EQ(platform.count(FakeEventKind::KeysSent), 0u);
    EXPECT_TRUE(windows.isVisible(Window::Stamper));
    EXPECT_FALSE(windows.isVisible(Window::Form8));
    EXPECT_FALSE(std::filesystem::exists(state.workFolder / kScratchSealFile));
    // The main window comes back before the message, so the user sees both.
    const std::vector<Step> steps = Timeline(platform, windows);
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps[steps.size() - 2].what, "show Stamper");
}
std::string FailureName(const ::testing::TestParamInfo<int>& info) {
    static const char* const names[] = {"UnwritableFolder", "ClipboardRefused", "SealFileDamaged"};
    return names[info.param];
}
INSTANTIATE_TEST_SUITE_P(Failures, StampFailureTest, ::testing::Values(0, 1, 2), FailureName);

TEST_F(StampCommandTest, TextTheRecordCannotCarryIsRefusedWithoutPasting) {
    windows.setText(Control::EmbeddedTextBox, u"絵文字😀");
    EXPECT_EQ(stamp(), StampOutcome::Failed);
    ASSERT_EQ(platform.messages().size(), 1u);
    // The user's input is refused as such, not as a failure of the program.
    EXPECT_EQ(platform.messages()[0].rfind(stamp::kStampFailedMessage, 0), std::u16string::npos);
    EXPECT_TRUE(document.pasted.empty());
    expectProgramBack();
}

}  // namespace
}  // namespace mokuza::test
