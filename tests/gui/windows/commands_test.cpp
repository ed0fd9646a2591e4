// The commands plugged into the real windows: a click on "押印",
// "印影情報の閲覧", "文書比較", the viewer's certificate button and the
// certificate's "閉じる" runs the whole command through the program's own
// windows against the fake platform and a fake document application.

#include <QPlainTextEdit>

#include "program_fixture.h"
#include "readback/read_seal_file.h"
#include "record/hidden_record.h"
#include "ui/placement.h"
#include "ui/program_commands.h"
#include "ui/startup.h"
#include "ui/viewer_windows.h"
#include "unit/commands/command_fixture.h"

namespace mokuza::ui::test {
namespace {

using mokuza::test::IsChord;
using mokuza::test::OfficeCopy;
using mokuza::test::PictureWithRecord;
using mokuza::test::SampleRecord;

constexpr std::uint16_t kControlKey = 0x11;

class CommandsTest : public ProgramTest {
protected:
    std::unique_ptr<ProgramCommands> commands;
    // What the document's Ctrl+C offers, and its text after Ctrl+A.
    std::optional<std::vector<platform::ClipboardFormat>> documentCopy;
    std::optional<std::u16string> documentText;
    std::vector<std::vector<platform::ClipboardFormat>> pasted;
    // The windows as they were when the document got Ctrl+V.
    struct AtPaste {
        bool mainVisible;
        bool pleaseWaitVisible;
        bool pleaseWaitMinimised;
    };
    std::vector<AtPaste> atPaste;

    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_EQ(StartUp(*program), StartOutcome::Running);
        commands = std::make_unique<ProgramCommands>(*program, [] { return TimeOfDay{10, 20, 30}; });
        program->setMainCommands(commands.get());
        platform.setForegroundTitle(u"Book1 - LibreOffice Calc");
        platform.onKeysSent([this](const std::vector<platform::KeyInput>& keys) {
            if (IsChord(keys, kControlKey, 'V')) {
                pasted.push_back(platform.pasteClipboard());
                atPaste.push_back({main().isVisible(), program->pleaseWait().isVisible(),
                                   program->pleaseWait().isMinimized()});
            }
            if (IsChord(keys, kControlKey, 'C')) {
                if (documentCopy) platform.setClipboard(*documentCopy);
                if (documentText) platform.setClipboardText(*documentText);
            }
        });
        platform.clearJournal();
    }

    Stamper& main() { return program->stamper(); }
    SealViewer& viewer() { return program->viewer(); }
    CertificateWindow& certificate() { return program->certificate(); }
    std::u16string viewerText(Control control) { return program->text(control); }
    bool shownInViewer(const char* control) { return child(viewer(), control)->isVisibleTo(&viewer()); }

    // The document holds a seal whose picture carries record.
    void documentHoldsSeal(const record::HiddenRecordInput& record) {
        documentCopy = OfficeCopy(PictureWithRecord(record::BuildHiddenRecord(record)));
    }
};

TEST_F(CommandsTest, StampRunsThroughTheWindowsAndLeavesTheSealOnTheClipboard) {
    program->setText(Control::EmbeddedTextBox, u"契約書 第1版\r\n");
    click(main(), "Option4");
    bool pleaseWaitSeenAlone = false;
    platform.onEachProcessEvents([&] {
        const ui::PleaseWaitWindow& wait = program->pleaseWait();
        if (wait.isVisible() && !wait.isMinimized() && !main().isVisible()) pleaseWaitSeenAlone = true;
    });

    click(main(), "Command1");

    EXPECT_TRUE(platform.messages().empty()) << Utf16ToUtf8(platform.messages().at(0));
    EXPECT_TRUE(pleaseWaitSeenAlone);
    ASSERT_EQ(atPaste.size(), 1u);
    EXPECT_FALSE(atPaste[0].mainVisible);
    EXPECT_TRUE(atPaste[0].pleaseWaitVisible);
    EXPECT_TRUE(atPaste[0].pleaseWaitMinimised);
    // Press and release of Ctrl+V, nothing else.
    ASSERT_EQ(platform.keyRuns().size(), 2u);
    EXPECT_TRUE(IsChord(platform.keyRuns()[0], kControlKey, 'V'));
    // Back to the main window; the please-wait window normal and hidden.
    EXPECT_TRUE(main().isVisible());
    EXPECT_FALSE(program->pleaseWait().isVisible());
    EXPECT_FALSE(std::filesystem::exists(folder / kScratchSealFile));

    // The document was offered LibreOffice's WMF target with the record inside.
    const auto& offered = pasted[0];
    const auto wmf = std::find_if(offered.begin(), offered.end(),
                                  [](const auto& f) { return f.mimeType == handover::kOfficeWmfTarget; });
    ASSERT_NE(wmf, offered.end());
    ReaderState reader;
    ReadSealBytes(wmf->bytes, reader);
    ASSERT_TRUE(reader.markerFound);
    const auto head = ReadCapturedHead(reader);
    ASSERT_TRUE(head) << Utf16ToUtf8(head.error());
    EXPECT_EQ(head->password, u"----------");
    const auto reading = ReadCapturedRest(reader, *head);
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->embeddedText, u"契約書 第1版\r\n");
    EXPECT_EQ(reading->organization, u"総務部");
    EXPECT_EQ(reading->personName, u"山田");
    // No time service in these tests: the PC's day at nine o'clock.
    EXPECT_EQ(reading->stampDate, u"26.12.12");
    EXPECT_EQ(reading->stampTime, u"09:00:00");
    EXPECT_TRUE(mokuza::test::SameFormats(platform.clipboard(), offered));

    // The next stamp shows the please-wait window normal, not as an icon.
    atPaste.clear();
    pleaseWaitSeenAlone = false;
    click(main(), "Command1");
    ASSERT_EQ(atPaste.size(), 1u);
    EXPECT_TRUE(pleaseWaitSeenAlone);
    EXPECT_TRUE(atPaste[0].pleaseWaitMinimised);
}

TEST_F(CommandsTest, PasswordRefusalKeepsTheMainWindowAndSendsNothing) {
    click(main(), "Option3");
    typeInto(main(), "Text4", QStringLiteral("12345678901"));
    click(main(), "Command1");
    EXPECT_EQ(platform.messages(), std::vector<std::u16string>{u"パスワードの桁数が大き過ぎます。"});
    EXPECT_TRUE(platform.keyRuns().empty());
    EXPECT_TRUE(main().isVisible());
    EXPECT_FALSE(program->pleaseWait().isVisible());
    EXPECT_FALSE(commands->running());
}

TEST_F(CommandsTest, ClicksWhileACommandRunsAreIgnored) {
    click(main(), "Option4");
    int nestedTries = 0;
    platform.onEachProcessEvents([&] {
        if (!commands->running() || nestedTries >= 3) return;
        ++nestedTries;
        // The buttons are hidden, but a click queued before they went, or a
        // button of another window, must not start a second command.
        emit main().stampRequested();
        emit main().viewRequested();
        emit viewer().certificateClicked();
    });
    click(main(), "Command1");
    EXPECT_EQ(nestedTries, 3);
    EXPECT_EQ(atPaste.size(), 1u);
    EXPECT_EQ(platform.keyRuns().size(), 2u);  // one Ctrl+V, pressed and released
    EXPECT_FALSE(viewer().isVisible());
    EXPECT_FALSE(commands->running());
    // Once it has ended, the next click runs.
    click(main(), "Command1");
    EXPECT_EQ(atPaste.size(), 2u);
}

TEST_F(CommandsTest, ViewShowsTheSelectedSealInTheViewerAndBackLeavesIt) {
    documentHoldsSeal(SampleRecord());
    click(main(), "Command2");

    EXPECT_TRUE(platform.messages().empty());
    EXPECT_TRUE(viewer().isVisible());
    EXPECT_FALSE(main().isVisible());
    EXPECT_EQ(viewerText(Control::ViewerCaption), u"印影情報閲覧");
    EXPECT_EQ(viewerText(Control::ViewerInfoBox), u"組織: 総務部\r\n氏名: 山田\r\nユーザーコード: ABCDEF\r\n押印日: 26.12.12\r\n"
                                    u"押印時刻: 09:05:03\r\nMokuzaEX Version: 3.0 \r\n");
    EXPECT_EQ(viewerText(Control::ViewerTextBox), u"本文\r\n二行目");
    // The keyboard works in the viewer at once, from its information box.
    ASSERT_NE(viewer().focusWidget(), nullptr);
    EXPECT_EQ(viewer().focusWidget()->objectName(), QStringLiteral("Text1"));
    EXPECT_FALSE(shownInViewer("Label7"));
    EXPECT_FALSE(shownInViewer("Command5"));
    for (const char* prompt : {"Label5", "Text3", "Command4"}) EXPECT_FALSE(shownInViewer(prompt)) << prompt;
    EXPECT_EQ(program->text(Control::CertificateTimeBox), u"    2026.12.12 09:05:03");
    EXPECT_FALSE(certificate().isVisible());
    // 600 twips from the top, centred across.
    EXPECT_EQ(WindowTopTwips(viewer()), Px(kViewerTopTwips) * kTwipsPerPixel);
    EXPECT_EQ(WindowLeftTwips(viewer()),
              Px(CentredEdge(platform.screenSize().widthTwips, WindowWidthTwips(viewer()))) * kTwipsPerPixel);

    viewer().close();  // the close box is refused
    settle();
    EXPECT_TRUE(viewer().isVisible());

    click(viewer(), "Command2");
    EXPECT_FALSE(viewer().isVisible());
    EXPECT_TRUE(main().isVisible());
    EXPECT_EQ(viewerText(Control::ViewerInfoBox), u"");
    EXPECT_EQ(viewerText(Control::ViewerTextBox), u"本文\r\n二行目");
}

TEST_F(CommandsTest, FullTextSealLeadsToTheCertificateAndCloseReturnsToTheMainWindow) {
    record::HiddenRecordInput record = SampleRecord();
    record.kind = record::RecordKind::FullText;
    record.text = u"契約書\r\n甲と乙は";
    documentHoldsSeal(record);
    click(main(), "Command2");
    ASSERT_TRUE(viewer().isVisible());
    EXPECT_TRUE(shownInViewer("Label7"));
    EXPECT_TRUE(shownInViewer("Command5"));
    EXPECT_EQ(child<QPushButton>(viewer(), "Command5")->text(), QStringLiteral("タイムスタンプと全文証明"));

    // The document's present text differs only by blanks at its ends.
    documentCopy.reset();
    documentText = u"  契約書\r\n甲と乙は ";
    platform.clearJournal();
    click(viewer(), "Command5");
    EXPECT_FALSE(viewer().isVisible());
    EXPECT_FALSE(main().isVisible());
    EXPECT_TRUE(certificate().isVisible());
    EXPECT_EQ(program->text(Control::CertificateVerdict), u"完全に一致しています。");
    EXPECT_EQ(certificate().windowTitle(), QStringLiteral("文書証明"));
    ASSERT_GE(platform.keyRuns().size(), 4u);
    EXPECT_TRUE(IsChord(platform.keyRuns()[0], kControlKey, 'A'));
    EXPECT_TRUE(IsChord(platform.keyRuns()[2], kControlKey, 'C'));

    click(certificate(), "Command1");
    EXPECT_FALSE(certificate().isVisible());
    EXPECT_FALSE(viewer().isVisible());
    EXPECT_TRUE(main().isVisible());
    EXPECT_EQ(platform.keyRuns().back().at(3).virtualKey, 0x26);  // the Up arrow, released

    // A free-text seal viewed next hides the full-text controls again.
    documentText.reset();
    documentHoldsSeal(SampleRecord());
    click(main(), "Command2");
    EXPECT_FALSE(shownInViewer("Label7"));
    EXPECT_FALSE(shownInViewer("Command5"));
}

TEST_F(CommandsTest, CompareSaysWhetherTheCopiedTextIsTheSeals) {
    documentHoldsSeal(SampleRecord());
    platform.setClipboardText(u"本文\r\n二行目");
    click(main(), "Command3");
    EXPECT_EQ(platform.messages(), std::vector<std::u16string>{u"対象文書は印影の裏文書と一致しています。"});
    click(viewer(), "Command2");

    // The spreadsheet copies a cell's text with LF line breaks.
    platform.clearJournal();
    platform.setClipboardText(u"本文\n二行目");
    click(main(), "Command3");
    EXPECT_EQ(platform.messages(), std::vector<std::u16string>{u"対象文書は印影の裏文書と一致しています。"});
    // The viewer stands by in its waiting state until Back.
    EXPECT_TRUE(viewer().isVisible());
    EXPECT_EQ(viewerText(Control::ViewerTextBox), u"お待ち下さい。");
    click(viewer(), "Command2");
    EXPECT_TRUE(main().isVisible());
}

}  // namespace
}  // namespace mokuza::ui::test
