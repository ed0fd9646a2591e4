// The view command against the fake platform: the spreadsheet test, the
// copy keys and pauses, the choice of clipboard target, the retry, the
// password prompt, Back, and what the viewer shows.

#include <gtest/gtest.h>

#include <filesystem>

#include "command_fixture.h"
#include "readback/reading_texts.h"
#include "readback/view_command.h"

namespace mokuza::test {
namespace {

using readback::ViewOutcome;

class ViewCommandTest : public ::testing::Test {
protected:
    TempFolder folder;
    FakePlatform platform;
    FakeWindows windows{platform};
    ProgramState state;
    ReaderState reader;
    FakeDocument document;

    void SetUp() override {
        state.workFolder = folder.path();
        platform.setForegroundTitle(u"Untitled 1 - LibreOffice Calc");
        document.attach(platform);
        selectSeal(SampleRecord());
    }

    void selectSeal(const record::HiddenRecordInput& in) { document.copy = OfficeCopy(PictureWithRecord(record::BuildHiddenRecord(in))); }

    ViewOutcome view() {
        return readback::RunViewSealInformation({platform, windows, state, reader});
    }

    std::u16string shown(Control control) { return windows.text(control); }
    bool scratchFileExists() const { return std::filesystem::exists(folder / kCaptureFileName); }

    void expectBackAtMainWindow() {
        EXPECT_TRUE(windows.isVisible(Window::Stamper));
        EXPECT_FALSE(windows.isVisible(Window::Form11));
        EXPECT_FALSE(scratchFileExists());
    }
};

// Drives the command once with the default sample seal and no password. It checks the exact order
// and timing of the platform steps, every viewer control it fills, and that the viewer is left
// open.
TEST_F(ViewCommandTest, CopiesTheSelectedSealAndShowsItsRecord) {
    EXPECT_EQ(view(), ViewOutcome::Shown);

    // Each step pairs a journal entry with the wait before it. The clipboard is cleared before the
    // copy key goes down, and the key is released after its own pause. The elapsed total checked
    // below is the sum of all these waits: C(10), C(10)+M(20), M(50), C(30)+3×C(10), then
    // C(20)+C(20).
    const std::vector<Step> expected = {
        {"hide Stamper", 0},
        {"title", C(10)},
        {"clear clipboard", 0},
        {kPressC, C(10) + M(20)},
        {kReleaseC, M(50)},
        {"show Form11", C(30) + C(10) + C(10) + C(10)},
        // Shown again with the reading: the viewer takes the focus.
        {"show Form11", C(20) + C(20)},
    };
    EXPECT_EQ(Timeline(platform, windows), expected);
    EXPECT_EQ(platform.elapsed(), std::chrono::milliseconds(C(10) + C(10) + M(20) + M(50) + C(30) + C(10) + C(10) +
                                                            C(10) + C(20) + C(20)));

    // Every info line ends in CRLF, the last one too, and the version line keeps a blank before
    // its CRLF. The stamp date is shown in the two-digit form with full stops, while the
    // certificate time box below carries four leading blanks and a four-digit year.
    EXPECT_EQ(shown(Control::ViewerInfoBox),
              u"組織: 総務部\r\n氏名: 山田\r\nユーザーコード: ABCDEF\r\n押印日: 26.12.12\r\n押印時刻: 09:05:03\r\n"
              u"MokuzaEX Version: 3.0 \r\n");
    EXPECT_EQ(shown(Control::ViewerTextBox), u"本文\r\n二行目");
    EXPECT_EQ(shown(Control::ViewerCaption), u"印影情報閲覧");
    EXPECT_EQ(shown(Control::CertificateTimeBox), u"    2026.12.12 09:05:03");
    // The sample record is not of the FullText kind, so the full-text notice and certificate
    // button stay hidden; FullTextControlsFollowTheRecordKind checks the other side.
    EXPECT_EQ(windows.controlShown(Control::FullTextNotice), false);
    EXPECT_EQ(windows.controlShown(Control::CertificateButton), false);
    EXPECT_EQ(reader.lastEmbeddedText, u"本文\r\n二行目");
    EXPECT_TRUE(platform.messages().empty());
    EXPECT_EQ(platform.count(FakeEventKind::TextAsked), 0u);  // no password, no prompt
    // On success the viewer stays up and the main window stays hidden, unlike the failure paths,
    // yet the capture file is gone here too.
    EXPECT_FALSE(windows.isVisible(Window::Stamper));
    EXPECT_TRUE(windows.isVisible(Window::Form11));
    EXPECT_FALSE(scratchFileExists());
}

// Of these titles, only those ending exactly in " - Excel" or " - LibreOffice Calc" are accepted.
// The match is case-sensitive, the "Microsoft Excel - ..." prefix form is refused, and so is an
// empty title.
TEST_F(ViewCommandTest, OnlySpreadsheetWindowsAreAsked) {
    struct Case {
        std::u16string title;
        bool accepted;
    };
    const Case cases[] = {
        {u"Book1 - Excel", true},
        {u"Untitled 1 - LibreOffice Calc", true},
        {u"見積.ods - LibreOffice Calc", true},
        {u"Microsoft Excel - Book1", false},
        {u"book1 - excel", false},
        {u"Untitled 1 - LibreOffice Writer", false},
        {u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.title));
        // The journal is cleared so the counts below cover only this case. The clipboard is preset
        // so a refused window can be shown to leave it alone.
        platform.clearJournal();
        platform.setClipboardText(u"untouched");
        platform.setForegroundTitle(c.title);
        const ViewOutcome outcome = view();
        if (c.accepted) {
            EXPECT_EQ(outcome, ViewOutcome::Shown);
            // Back closes the viewer after an accepted case, so the next case starts again from
            // the main window.
            windows.pressViewerBack();
            continue;
        }
        EXPECT_EQ(outcome, ViewOutcome::NotSpreadsheet);
        EXPECT_EQ(platform.messages(), std::vector<std::u16string>{std::u16string(readback::kNotSpreadsheetMessage)});
#ifndef _WIN32
        // On Linux the message names both hosts that work.
        EXPECT_EQ(platform.messages().at(0), u"Excel・LibreOffice Calc以外でこの機能は使用出来ません。");
#endif
        // A refused window ends the command before any key is sent or the clipboard is cleared.
        EXPECT_EQ(platform.count(FakeEventKind::KeysSent), 0u);
        EXPECT_EQ(platform.count(FakeEventKind::ClipboardCleared), 0u);
        EXPECT_EQ(platform.clipboardText(), u"untouched");
        expectBackAtMainWindow();
    }
}

TEST_F(ViewCommandTest, TakesTheFirstClipboardTargetWhoseRecordReadsWhole) {
    const std::u16string record = record::BuildHiddenRecord(SampleRecord());
    const std::string whole = PictureWithRecord(record);
    // The rebuilt WMF's copy can cut a record in two: marker present, text end lost.
    const std::string cut = PictureWithRecord(record.substr(0, record.size() - 20));
    struct Case {
        const char* name;
        std::vector<platform::ClipboardFormat> offered;
        ViewOutcome outcome;
    };
    // In the first case the first target is cut and the next is whole, so a cut target does not
    // end the search. In the last case every target holds the marker but is cut, which is reported
    // as a length mismatch rather than as an unreadable seal.
    const Case cases[] = {
        {"EMF cut, svxb whole",
         {{"application/x-openoffice-emf;windows_formatname=\"Image EMF\"", cut},
          {"application/x-openoffice-svxb;windows_formatname=\"SVXB\"", whole}},
         ViewOutcome::Shown},
        {"only the rebuilt WMF, offered first of all",
         {{std::string(handover::kOfficeWmfTarget), whole}, {"image/png", "png"}},
         ViewOutcome::Shown},
        {"this program's own offer", {{"image/x-wmf", whole}}, ViewOutcome::Shown},
        {"every target cut", {{std::string(handover::kOfficeWmfTarget), cut}, {"image/x-emf", cut}},
         ViewOutcome::LengthMismatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.clearJournal();
        // The offered targets replace the document's copy directly, in the order given, without
        // going through OfficeCopy.
        document.copy = c.offered;
        EXPECT_EQ(view(), c.outcome);
        if (c.outcome == ViewOutcome::Shown) {
            EXPECT_EQ(shown(Control::ViewerTextBox), u"本文\r\n二行目");
            windows.pressViewerBack();
        } else {
            // A mismatch gives exactly one message and hands control back to the main window.
            EXPECT_EQ(platform.messages(), std::vector<std::u16string>{std::u16string(record::kLengthMismatchMessage)});
            expectBackAtMainWindow();
        }
    }
}

TEST_F(ViewCommandTest, NoSealOnTheClipboardIsRetriedOnceThenReported) {
    struct Case {
        const char* name;
        std::optional<std::vector<platform::ClipboardFormat>> copy;
    };
    // None of these holds a record marker: nothing at all, a 5000-byte EMF of filler, or a lone
    // PNG.
    const Case cases[] = {
        {"nothing copied", std::nullopt},
        {"a picture without record", std::vector<platform::ClipboardFormat>{{"image/x-emf", std::string(5000, 'e')}}},
        {"only a PNG", std::vector<platform::ClipboardFormat>{{"image/png", "png"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.clearJournal();
        // The clipboard is emptied so nothing left by an earlier case can be read as this case's
        // seal.
        platform.setClipboard({});
        document.copy = c.copy;
        EXPECT_EQ(view(), ViewOutcome::Unreadable);
        EXPECT_EQ(platform.messages(), std::vector<std::u16string>{std::u16string(record::kUnreadableSealMessage)});
        // One copy only: the retry reads the clipboard again without keys.
        EXPECT_EQ(platform.count(FakeEventKind::KeysSent), 2u);
        // Two reads of the offered formats mean the first attempt plus exactly one retry.
        EXPECT_EQ(platform.count(FakeEventKind::ClipboardFormatsRead), 2u);
        expectBackAtMainWindow();
        // No case holds a marker, so the reader records none found.
        EXPECT_FALSE(reader.markerFound);
    }
}

TEST_F(ViewCommandTest, RetryFindsASealTheDocumentCopiedLate) {
    // The sample offer is kept aside and the document copies nothing, so the first clipboard read
    // finds no seal.
    const auto late = *document.copy;
    document.copy = std::nullopt;
    // shownAt is the sum of the waits up to the first "show Form11" step in the success timeline.
    const auto shownAt = std::chrono::milliseconds(C(10) + C(10) + M(20) + M(50) + C(30) + C(10) + C(10) + C(10));
    // The seal appears 5 ms after the viewer first shows. That is after the first read came up
    // empty, and in time for the retry's read to find it.
    platform.scheduleDuringEvents(shownAt + std::chrono::milliseconds(5), [&] { platform.setClipboard(late); });
    EXPECT_EQ(view(), ViewOutcome::Shown);
    EXPECT_EQ(platform.count(FakeEventKind::ClipboardFormatsRead), 2u);
    EXPECT_EQ(shown(Control::ViewerTextBox), u"本文\r\n二行目");
}

TEST_F(ViewCommandTest, ViewingPassword) {
    record::HiddenRecordInput in = SampleRecord();
    in.password = u"abc";
    selectSeal(in);
    struct Case {
        const char* name;
        std::optional<std::u16string> typed;
        ViewOutcome outcome;
    };
    // The password compare is exact: a trailing blank or different letter case fails. A cancelled
    // prompt is answered like a wrong password.
    const Case cases[] = {
        {"right", u"abc", ViewOutcome::Shown},
        {"wrong", u"abd", ViewOutcome::WrongPassword},
        {"trailing blank", u"abc ", ViewOutcome::WrongPassword},
        {"other case", u"ABC", ViewOutcome::WrongPassword},
        // Cancel answers as a wrong password does: the user is told.
        {"cancelled", std::nullopt, ViewOutcome::WrongPassword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.clearJournal();
        // The text box is emptied so the waiting text checked below must have been written by this
        // run, not left from an earlier case.
        windows.setText(Control::ViewerTextBox, u"");
        // A queued nullopt answers the prompt as a cancel.
        platform.queueTextAnswer(c.typed);
        EXPECT_EQ(view(), c.outcome);
        // Each case asks exactly once, with the viewer prompt text and masked input.
        ASSERT_EQ(platform.count(FakeEventKind::TextAsked), 1u);
        const FakeEvent asked = platform.events(FakeEventKind::TextAsked)[0];
        EXPECT_EQ(asked.text, kViewerPasswordPrompt);
        EXPECT_TRUE(asked.masked);
        if (c.outcome == ViewOutcome::Shown) {
            EXPECT_EQ(shown(Control::ViewerTextBox), u"本文\r\n二行目");
            windows.pressViewerBack();
            continue;
        }
        // Nothing of the seal is shown.
        EXPECT_EQ(shown(Control::ViewerTextBox), u"お待ち下さい。");
        const std::vector<std::u16string> expected =
            c.outcome == ViewOutcome::WrongPassword ? std::vector<std::u16string>{std::u16string(kWrongPasswordMessage)}
                                                    : std::vector<std::u16string>{};
        EXPECT_EQ(platform.messages(), expected);
        expectBackAtMainWindow();
    }
}

TEST_F(ViewCommandTest, PasswordOfBlanksOnlyOpensWithNothingTyped) {
    record::HiddenRecordInput in = SampleRecord();
    selectSeal(in);
    // A password of blanks: written by hand, as the stamp refuses blank edges.
    std::u16string record = record::BuildHiddenRecord(in);
    // The whole password field is overwritten in place with blanks of its full width, leaving the
    // rest of the record as built.
    record.replace(record::kPasswordFieldAt, record::kPasswordFieldWidth, std::u16string(record::kPasswordFieldWidth, u' '));
    document.copy = OfficeCopy(PictureWithRecord(record));
    // Typing nothing opens a seal whose password is all blanks, yet the prompt is still shown
    // once.
    platform.queueTextAnswer(u"");
    EXPECT_EQ(view(), ViewOutcome::Shown);
    EXPECT_EQ(platform.count(FakeEventKind::TextAsked), 1u);
}

TEST_F(ViewCommandTest, BackDuringTheWaitsEndsTheCommandQuietly) {
    const auto shownAt = std::chrono::milliseconds(C(10) + C(10) + M(20) + M(50) + C(30) + C(10) + C(10) + C(10));
    // Back is pressed 3 ms after the viewer first shows, and again C(20)+3 ms after it, so both
    // later waits are interrupted.
    for (auto after : {std::chrono::milliseconds(3), std::chrono::milliseconds(C(20) + 3)}) {
        SCOPED_TRACE(after.count());
        // Fresh fakes keep the scheduled press off the fixture's platform. State and reader are
        // still shared, so the work folder checked for the capture file is the same.
        FakePlatform fresh;
        FakeWindows freshWindows{fresh};
        FakeDocument freshDocument;
        freshDocument.copy = document.copy;
        freshDocument.attach(fresh);
        fresh.setForegroundTitle(u"Book1 - Excel");
        fresh.scheduleDuringEvents(shownAt + after, [&] { freshWindows.pressViewerBack(); });
        EXPECT_EQ(readback::RunViewSealInformation({fresh, freshWindows, state, reader}), ViewOutcome::Left);
        EXPECT_TRUE(fresh.messages().empty());
        EXPECT_TRUE(freshWindows.isVisible(Window::Stamper));
        EXPECT_FALSE(freshWindows.isVisible(Window::Form11));
        EXPECT_FALSE(scratchFileExists());
        // The record text never reaches the viewer when Back comes first.
        EXPECT_NE(freshWindows.text(Control::ViewerTextBox), u"本文\r\n二行目");
    }
}

// A FullText record shows both controls. A plain record right after hides them again, so each run
// sets them anew instead of keeping the last run's state.
TEST_F(ViewCommandTest, FullTextControlsFollowTheRecordKind) {
    record::HiddenRecordInput full = SampleRecord();
    full.kind = record::RecordKind::FullText;
    selectSeal(full);
    ASSERT_EQ(view(), ViewOutcome::Shown);
    EXPECT_EQ(windows.controlShown(Control::FullTextNotice), true);
    EXPECT_EQ(windows.controlShown(Control::CertificateButton), true);
    windows.pressViewerBack();

    selectSeal(SampleRecord());
    ASSERT_EQ(view(), ViewOutcome::Shown);
    EXPECT_EQ(windows.controlShown(Control::FullTextNotice), false);
    EXPECT_EQ(windows.controlShown(Control::CertificateButton), false);
}

TEST_F(ViewCommandTest, WorkFolderWithoutWriteAccessStillReads) {
    folder.write("file", "x");
    // The work folder path runs through a regular file, so it cannot exist or be created. The
    // reading must still be shown.
    state.workFolder = folder / "file" / "sub";
    EXPECT_EQ(view(), ViewOutcome::Shown);
    EXPECT_EQ(shown(Control::ViewerTextBox), u"本文\r\n二行目");
}

}  // namespace
}  // namespace mokuza::test
