// The compare command against the fake platform: the clipboard text taken
// first, the copy keys and pauses, the viewer standing by, the password
// dialog and the verdicts.

#include <gtest/gtest.h>

#include <filesystem>

#include "command_fixture.h"
#include "readback/compare_command.h"
#include "readback/reading_texts.h"
#include "record/scramble.h"

namespace mokuza::test {
namespace {

using readback::CompareOutcome;

// SetUp selects the sample seal, so the document's Ctrl+C puts a picture whose record holds the
// text 本文\r\n二行目 and no password.
class CompareCommandTest : public ::testing::Test {
protected:
    TempFolder folder;
    FakePlatform platform;
    FakeWindows windows{platform};
    ProgramState state;
    ReaderState reader;
    FakeDocument document;

    void SetUp() override {
        state.workFolder = folder.path();
        document.attach(platform);
        selectSeal(SampleRecord());
    }

    // The record goes at the default offset 16020 of a 40000-byte picture, offered under three
    // Office targets plus a PNG that carries no seal.
    void selectSeal(const record::HiddenRecordInput& in) { document.copy = OfficeCopy(PictureWithRecord(record::BuildHiddenRecord(in))); }

    // The journal is cleared so each timeline starts at this call; the given text is what the user
    // copied before comparing, and nullopt leaves the clipboard empty.
    CompareOutcome compare(std::optional<std::u16string> documentText) {
        platform.clearJournal();
        if (documentText) platform.setClipboardText(*documentText);
        else platform.setClipboard({});
        return readback::RunCompareDocument({platform, windows, state, reader});
    }

    std::vector<std::u16string> only(std::u16string_view message) { return {std::u16string(message)}; }
};

TEST_F(CompareCommandTest, ReadsTheClipboardTextFirstThenCopiesTheSeal) {
    EXPECT_EQ(compare(u"本文\r\n二行目"), CompareOutcome::Match);
    // The text is read before the Stamper hides and the clipboard is cleared, because clearing
    // would destroy it; the message comes C(50) + C(10) + C(20) + C(80) = 501 + 101 + 201 + 801 =
    // 1604 fake ms after Form11 shows.
    const std::vector<Step> expected = {
        {"read text", 0},
        {"hide Stamper", 0},
        {"clear clipboard", C(80)},
        {kPressC, C(30) + M(100)},
        {kReleaseC, M(50)},
        {"show Form11", C(50)},
        {"message " + Utf16ToUtf8(kDocumentsMatchMessage), C(50) + C(10) + C(20) + C(80)},
    };
    EXPECT_EQ(Timeline(platform, windows), expected);
    // The viewer stands by in its waiting state until Back.
    EXPECT_TRUE(windows.isVisible(Window::Form11));
    EXPECT_FALSE(windows.isVisible(Window::Stamper));
    EXPECT_EQ(windows.text(Control::ViewerTextBox), u"お待ち下さい。");
    EXPECT_EQ(windows.text(Control::ViewerInfoBox), u"\r\n\r\n\r\n     お待ち下さい!");
    // The comparison leaves no capture file in the work folder.
    EXPECT_FALSE(std::filesystem::exists(folder / kCaptureFileName));
    EXPECT_EQ(reader.lastEmbeddedText, u"");  // the viewer's last reading is not touched
}

TEST_F(CompareCommandTest, WholeTextsAreComparedExactly) {
    struct Case {
        const char* name;
        std::u16string embedded;
        std::optional<std::u16string> document;
        CompareOutcome outcome;
    };
    // Nothing is trimmed here: one blank or line break at either end makes the texts differ. An
    // empty clipboard counts as empty text, and 4100 characters is the longest text the stamp
    // command accepts.
    const Case cases[] = {
        {"same", u"本文\r\n二行目", u"本文\r\n二行目", CompareOutcome::Match},
        {"trailing line break", u"本文", u"本文\r\n", CompareOutcome::Differ},
        {"leading blank", u"本文", u" 本文", CompareOutcome::Differ},
        {"letter case", u"abc", u"ABC", CompareOutcome::Differ},
        {"no text on the clipboard, empty seal text", u"", std::nullopt, CompareOutcome::Match},
        {"no text on the clipboard", u"x", std::nullopt, CompareOutcome::Differ},
        {"4100 double-byte characters", std::u16string(4100, u'漢'), std::u16string(4100, u'漢'), CompareOutcome::Match},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record::HiddenRecordInput in = SampleRecord();
        in.text = c.embedded;
        selectSeal(in);
        EXPECT_EQ(compare(c.document), c.outcome);
        EXPECT_EQ(platform.messages(), only(c.outcome == CompareOutcome::Match ? kDocumentsMatchMessage
                                                                               : kDocumentsDifferMessage));
        // The sample record has no password, so no prompt is shown.
        EXPECT_EQ(platform.count(FakeEventKind::TextAsked), 0u);
    }
}

TEST_F(CompareCommandTest, PasswordDialog) {
    struct Case {
        const char* name;
        std::u16string stored;  // as written in the record's field, before scrambling
        std::optional<std::u16string> answer;
        CompareOutcome outcome;
    };
    // A field of blanks only still shows the prompt once, but cancelling it does not block the
    // match.
    const Case cases[] = {
        {"right", u"pass", u"pass", CompareOutcome::Match},
        {"wrong", u"pass", u"pas", CompareOutcome::WrongPassword},
        {"cancelled", u"pass", std::nullopt, CompareOutcome::WrongPassword},
        {"blanks only, cancelled", u"          ", std::nullopt, CompareOutcome::Match},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::u16string record = record::BuildHiddenRecord(SampleRecord());
        // The password is padded with blanks to the field's width, scrambled, and written over
        // that field of an otherwise unchanged sample record.
        std::u16string field = c.stored;
        field.resize(record::kPasswordFieldWidth, u' ');
        record.replace(record::kPasswordFieldAt, record::kPasswordFieldWidth, record::ScrambleRecord(field));
        document.copy = OfficeCopy(PictureWithRecord(record));
        // The queued answer is what the prompt returns; nullopt stands for Cancel.
        platform.queueTextAnswer(c.answer);
        EXPECT_EQ(compare(u"本文\r\n二行目"), c.outcome);
        ASSERT_EQ(platform.count(FakeEventKind::TextAsked), 1u);
        const FakeEvent asked = platform.events(FakeEventKind::TextAsked)[0];
        EXPECT_EQ(asked.text, kComparePasswordPrompt);
        EXPECT_EQ(asked.title, kComparePasswordTitle);
        EXPECT_EQ(platform.messages(), only(c.outcome == CompareOutcome::Match ? kDocumentsMatchMessage
                                                                               : kWrongPasswordMessage));
        EXPECT_TRUE(windows.isVisible(Window::Form11));  // left waiting, as after a verdict
    }
}

TEST_F(CompareCommandTest, NoSealReportsAndBringsTheMainWindowBack) {
    struct Case {
        const char* name;
        std::optional<std::vector<platform::ClipboardFormat>> copy;
    };
    // Three copies without a readable record: nothing at all, a picture without a record, and a
    // record start that lacks its text markers.
    const Case cases[] = {
        {"nothing copied", std::nullopt},
        {"a picture without record", std::vector<platform::ClipboardFormat>{{"image/x-wmf", "plain picture"}}},
        {"record without its text markers",
         std::vector<platform::ClipboardFormat>{{"image/x-wmf", PictureWithRecord(u"tox121xot    5----------*A")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document.copy = c.copy;
        EXPECT_EQ(compare(u"text"), CompareOutcome::Unreadable);
        EXPECT_EQ(platform.messages(), only(record::kUnreadableSealMessage));
        EXPECT_TRUE(windows.isVisible(Window::Stamper));
        EXPECT_FALSE(windows.isVisible(Window::Form11));
        // Two key events are one Ctrl+C press and its release, so the copy is not tried again.
        EXPECT_EQ(platform.count(FakeEventKind::KeysSent), 2u);  // no retry
    }
}

TEST_F(CompareCommandTest, BackWhileWaitingEndsTheCommandQuietly) {
    // Form11 shows at 801 + 301 + 100 + 50 + 501 = 1753 fake ms, and Back is pressed 506 ms later,
    // before the verdict's message is due 1604 ms after the show.
    const auto shownAt = std::chrono::milliseconds(C(80) + C(30) + M(100) + M(50) + C(50));
    platform.scheduleDuringEvents(shownAt + std::chrono::milliseconds(C(50) + 5), [&] { windows.pressViewerBack(); });
    // Leaving through Back gives Left with no message, the main window back and no capture file.
    EXPECT_EQ(compare(u"本文\r\n二行目"), CompareOutcome::Left);
    EXPECT_TRUE(platform.messages().empty());
    EXPECT_TRUE(windows.isVisible(Window::Stamper));
    EXPECT_FALSE(windows.isVisible(Window::Form11));
    EXPECT_FALSE(std::filesystem::exists(folder / kCaptureFileName));
}

}  // namespace
}  // namespace mokuza::test
