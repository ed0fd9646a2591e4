// The main window's own handlers: password switch, embedded-text counter,
// help and back, exit, the three command buttons, the close box.

#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>

#include "program_fixture.h"
#include "readback/capture.h"
#include "readback/reading_texts.h"
#include "record/hidden_record.h"
#include "seal/registration.h"
#include "stamp/stamp_command.h"
#include "time/time_service.h"
#include "ui/date_setting.h"
#include "ui/forms/forms.h"
#include "ui/help_window.h"
#include "ui/main_commands.h"
#include "ui/preview/seal_preview.h"
#include "ui/startup.h"

namespace mokuza::ui::test {
namespace {

class MainWindowTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // ASSERT ends the test if startup does not reach Running, because every lookup of the main
        // window's children below assumes the program is up.
        ASSERT_EQ(StartUp(*program), StartOutcome::Running);
        // Clearing the journal drops whatever startup recorded, so checks such as the HelpOpened
        // count and messages().empty() measure only the test's own actions.
        platform.clearJournal();
    }
    Stamper& main() { return program->stamper(); }
    QPlainTextEdit* text3() { return child<QPlainTextEdit>(main(), "Text3"); }
    QLabel* label3() { return child<QLabel>(main(), "Label3"); }
    // The help pages where an installed program keeps them, beside it.
    void installHelpPages() {
        // The pages go into folder/help, the place beside the program that the help lookup
        // prefers. copy_file with default options throws if the target already exists, so call
        // this at most once per test.
        std::filesystem::create_directories(folder / "help");
        for (const char* page : {"mokuzahelp.html", "mokuzaprohelp.html"})
            std::filesystem::copy_file(std::filesystem::path(MOKUZA_SOURCE_DIR) / "resources" / "help" / page,
                                       folder / "help" / page);
    }
    std::string helpShown() {
        // Only the file name is compared, so the result does not depend on where the temporary
        // folder lives.
        return program->helpWindow().browser()->source().fileName().toStdString();
    }
};

TEST_F(MainWindowTest, PasswordSwitchHidesAndShowsTheBoxAndKeepsWhatWasTyped) {
    // The password is typed before the switch so the test can show that hiding the box through
    // Option4 and showing it through Option3 keeps the text.
    typeInto(main(), "Text4", QStringLiteral("himitsu"));
    click(main(), "Option4");
    EXPECT_FALSE(program->isSelected(Control::EmbedPasswordOption));
    EXPECT_FALSE(child(main(), "Text4")->isVisible());
    EXPECT_FALSE(child(main(), "Label8")->isVisible());
    click(main(), "Option3");
    EXPECT_TRUE(child(main(), "Text4")->isVisible());
    EXPECT_TRUE(child(main(), "Label8")->isVisible());
    // Read through the program interface rather than the widget, checking the value that survived
    // while the box was hidden.
    EXPECT_EQ(program->text(Control::PasswordBox), u"himitsu");
}

TEST_F(MainWindowTest, EmbeddedTextStartsAs23CharactersWithCrLf) {
    EXPECT_EQ(label3()->text(), QStringLiteral("埋込みテキスト"));
    const std::u16string initial = program->text(Control::EmbeddedTextBox);
    // Counted as 9 characters, CRLF, 10 characters, CRLF: 9+2+10+2 = 23. Each CR counts, so typing
    // one "a" at the end gives 24.
    EXPECT_EQ(initial, u"ここの自由文書が印\r\n影に埋め込まれます。\r\n");
    EXPECT_EQ(initial.size(), 23u);
    // The label becomes the counter at the first change.
    text3()->moveCursor(QTextCursor::End);
    QTest::keyClicks(text3(), QStringLiteral("a"));
    EXPECT_EQ(label3()->text(), QStringLiteral("埋め込み文字数 24"));
}

TEST_F(MainWindowTest, CounterTurnsRedAbove4100AndBackWhenShortened) {
    const QColor normal = QGuiApplication::palette().color(QPalette::WindowText);
    // setPlainText fires the change handler as well, so the label shows the count without any
    // typing.
    text3()->setPlainText(QString(4100, QChar(u'字')));
    EXPECT_EQ(label3()->text(), QStringLiteral("埋め込み文字数 4100"));
    // At exactly 4100 the label keeps the palette's normal text colour. The limit is inclusive.
    EXPECT_EQ(label3()->palette().color(QPalette::WindowText), normal);

    text3()->moveCursor(QTextCursor::End);
    QTest::keyClicks(text3(), QStringLiteral("x"));
    // One more character makes 4101, which switches the label to the too-large text in pure red.
    EXPECT_EQ(label3()->text(), QStringLiteral("埋込み文字数が大き過ぎます"));
    EXPECT_EQ(label3()->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    // Backspace brings the count back to 4100, and both the wording and the colour must return to
    // normal.
    QTest::keyClick(text3(), Qt::Key_Backspace);
    EXPECT_EQ(label3()->text(), QStringLiteral("埋め込み文字数 4100"));
    EXPECT_EQ(label3()->palette().color(QPalette::WindowText), normal);
}

TEST_F(MainWindowTest, LineBreaksCountTwo) {
    // 4098 characters and one line break make 4100; a second break makes 4102.
    text3()->setPlainText(QString(2049, QChar(u'a')) + "\n" + QString(2049, QChar(u'b')));
    EXPECT_EQ(label3()->text(), QStringLiteral("埋め込み文字数 4100"));
    // Here 2049 + 2048 = 4097 characters plus two breaks counted as two each gives 4101, one above
    // the limit.
    text3()->setPlainText(QString(2049, QChar(u'a')) + "\n" + QString(2048, QChar(u'b')) + "\n");
    EXPECT_EQ(label3()->text(), QStringLiteral("埋込み文字数が大き過ぎます"));
}

TEST_F(MainWindowTest, HelpCollapsesTheWindowAndBackRestoresIt) {
    installHelpPages();
    // Moving the window to y=200 first lets the later top check show that "back" repositions the
    // window rather than leaving it where it was.
    main().move(0, 200);
    chooseMenu(main(), "Helpdisp");
    // EXPECT_NEAR allows one pixel's worth of twips, since heights are converted between pixels
    // and twips and may round.
    EXPECT_NEAR(WindowHeightTwips(main()), 1550, kTwipsPerPixel);
    EXPECT_TRUE(child(main(), "Command5")->isVisible());
    // In the program's own help window: no other program needed.
    EXPECT_EQ(platform.count(FakeEventKind::HelpOpened), 0u);
    EXPECT_TRUE(program->helpWindow().isVisible());
    EXPECT_EQ(helpShown(), "mokuzahelp.html");
    EXPECT_TRUE(platform.messages().empty());
    const QString guide = program->helpWindow().browser()->toPlainText();
    EXPECT_TRUE(guide.contains(QStringLiteral("LibreOffice Calc")));
    EXPECT_TRUE(guide.contains(QStringLiteral("全文証明")));
    SaveWindow(program->helpWindow(), "HelpWindow");

    click(main(), "Command5");
    EXPECT_NEAR(WindowHeightTwips(main()), 7200, kTwipsPerPixel);
    EXPECT_EQ(WindowTopTwips(main()), 0);
    EXPECT_EQ(WindowLeftTwips(main()) + WindowWidthTwips(main()), 1920 * 15);
    EXPECT_FALSE(child(main(), "Command5")->isVisible());
}

TEST_F(MainWindowTest, HelpThatCannotBeOpenedIsReported) {
    // No pages beside the program.
    chooseMenu(main(), "Helpdisp");
    ASSERT_EQ(platform.messages().size(), 1u);
    EXPECT_NE(platform.messages()[0].find(u"mokuzahelp.html"), std::u16string::npos);
}

TEST_F(MainWindowTest, F1OpensTheProgramHelp) {
    main().activateWindow();
    // F1 only reaches the window once it is active, so the test waits for activation before
    // installing pages and pressing the key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main()));
    installHelpPages();
    QTest::keyClick(&main(), Qt::Key_F1);
    EXPECT_TRUE(platform.messages().empty());
    EXPECT_TRUE(program->helpWindow().isVisible());
    // F1 opens the program help page, unlike the menu entry, which opens the guide.
    EXPECT_EQ(helpShown(), "mokuzaprohelp.html");
}

// The messages page tells what to do about every message the program can
// show; a message added without its line here fails.
TEST_F(MainWindowTest, TheMessagesPageListsEveryMessage) {
    installHelpPages();
    // showPage must succeed before the checks, so a page the browser cannot load fails here rather
    // than as many missing messages.
    ASSERT_TRUE(program->helpWindow().showPage(folder / "help" / "mokuzaprohelp.html"));
    // The page's source: the browser shows the ideographic space as a plain one.
    const std::u16string page = QString::fromUtf8(folder.read("help/mokuzaprohelp.html")).toStdU16String();
    // The list mixes named constants with literal fragments. Entries that begin mid-sentence are
    // the fixed parts of messages that have a value placed before them, so the page must contain
    // those parts verbatim.
    const std::u16string_view messages[] = {
        kAlreadyRunning, kServiceNotice, kWrongDateLength, kFieldMarkerRefused,
        u"組織ｺｰﾄﾞが有りません。", u"組織名が長すぎます。", u"組織名が短かすぎます。", u"名前が有りません。",
        u"名前は漢字で入力して下さい。", u"名前が長すぎます。", u"組織名と名前の長さに合う印影の型がありません。",
        u"は使用できない文字です。シフトJISで表せる文字で入力して下さい。",
        u")は使えません。半角で始まる組織名は半角英数字だけで入力して下さい。",
        u")は使えません。半角の数字と記号で入力して下さい。",
        u"が印影の枠より短いため、空白で埋められます。", u"が印影の枠に収まらないため、途中で切れます。",
        record::kPasswordMissingMessage, record::kPasswordTooLongMessage, record::kTextTooLongMessage,
        record::kLengthMismatchMessage,
        u"パスワードの先頭と末尾に空白は使用出来ません。", u"このパスワードは使用出来ません。別のパスワードを入力して下さい。",
        u"埋め込み文書に印影情報の区切りと同じ文字列が出来るため、埋め込めません。文書を少し変えてからやり直して下さい。",
        u"印影情報を正しく作成出来ません。入力内容を確かめて下さい。", u"組織名と氏名が長すぎて印影情報に収まりません。",
        stamp::kStampFailedMessage, stamp::kClipboardRefusedMessage, stamp::kSealUnreadableMessage,
        stamp::kPasteNotTakenMessage, u"印影ファイルを開けません。もう一度やり直して下さい。",
        u"印影ファイルが短すぎるため、印影情報を書き込めません。", u"印影ファイルの形式が正しくないため、印影情報を書き込めません。",
        u"印影情報を書き込めません。もう一度やり直して下さい。", u"印影情報の書き込みを確認出来ませんでした。もう一度やり直して下さい。",
        readback::kNotSpreadsheetMessage, record::kUnreadableSealMessage, kViewerPasswordPrompt, kComparePasswordPrompt,
        kWrongPasswordMessage, kDocumentsMatchMessage, kDocumentsDifferMessage, kCertificateMatch, kCertificateMismatch,
        u"timeserver.dt を読めません。", u"https://、http:// または ntp:// で始まるアドレスを書いてください。",
        u"設定を保存するフォルダーが決められません（HOME が設定されていません）。", u"ファイルに書き込めません: ",
        u"ヘルプを開けませんでした: ",
    };
    for (const std::u16string_view message : messages)
        EXPECT_NE(page.find(message), std::u16string::npos) << QString::fromStdU16String(std::u16string(message)).toStdString();
    EXPECT_NE(page.find(u"LibreOffice Calc"), std::u16string::npos);
    EXPECT_NE(page.find(u"全文証明"), std::u16string::npos);
}

TEST_F(MainWindowTest, ExitDeletesTheScratchSealAndEnds) {
    folder.write("dummyx.pic", "seal");
    folder.write("organi.dt", "AB\r\n");
    // Exit removes only the scratch seal file dummyx.pic. The registration file organi.dt must
    // stay, and each exit adds one to endRequests.
    chooseMenu(main(), "owari");
    EXPECT_FALSE(std::filesystem::exists(folder / "dummyx.pic"));
    EXPECT_TRUE(std::filesystem::exists(folder / "organi.dt"));
    EXPECT_EQ(endRequests, 1);
    // No scratch file: still ends, without a message.
    chooseMenu(main(), "owari");
    EXPECT_EQ(endRequests, 2);
    EXPECT_TRUE(platform.messages().empty());
}

TEST_F(MainWindowTest, CommandButtonsRunThePluggedInCommands) {
    // Recorder stores the name of each override that is reached. Only stamp, view and compare are
    // expected from the three buttons.
    struct Recorder : MainCommands {
        std::vector<std::string> calls;
        void stamp() override { calls.push_back("stamp"); }
        void viewSealInformation() override { calls.push_back("view"); }
        void compareDocument() override { calls.push_back("compare"); }
        void certifyDocument() override { calls.push_back("certify"); }
        void closeCertificate() override { calls.push_back("close certificate"); }
    } recorder;
    // Without commands the buttons are there and enabled, and do nothing.
    for (const char* name : {"Command1", "Command2", "Command3"}) {
        EXPECT_TRUE(child(main(), name)->isEnabled()) << name;
        // Before setMainCommands, these clicks must be harmless. Nothing is recorded because the
        // recorder is not plugged in yet.
        click(main(), name);
    }
    program->setMainCommands(&recorder);
    click(main(), "Command1");
    click(main(), "Command2");
    click(main(), "Command3");
    // The order of entries follows the click order: Command1→stamp, Command2→view,
    // Command3→compare.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"stamp", "view", "compare"}));
    EXPECT_EQ(child<QPushButton>(main(), "Command1")->text(), QStringLiteral("押印"));
    EXPECT_EQ(child<QPushButton>(main(), "Command2")->text(), QStringLiteral("印影情報の閲覧"));
    EXPECT_EQ(child<QPushButton>(main(), "Command3")->text(), QStringLiteral("文書比較"));
}

TEST_F(MainWindowTest, MenusCarryTheirCaptions) {
    struct Row { const char* name; const char* caption; };
    for (const Row& row : {Row{"name", "組織・氏名登録/更新"}, Row{"dateset", "日付設定"}, Row{"Helpdisp", "Help"},
                           Row{"version", "Version情報"}, Row{"owari", "終了"}}) {
        auto* action = main().findChild<QAction*>(row.name);
        // ASSERT stops at a missing action, before the text() call would dereference null.
        ASSERT_NE(action, nullptr) << row.name;
        EXPECT_EQ(action->text(), QString::fromUtf8(row.caption)) << row.name;
    }
    auto* design = main().findChild<QMenu*>("design");
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(design->title(), QStringLiteral("設定"));
}

TEST_F(MainWindowTest, CloseBoxIsRefused) {
    // close() returns false when the close event is refused, and the window must stay visible.
    EXPECT_FALSE(main().close());
    EXPECT_TRUE(main().isVisible());
}

TEST_F(MainWindowTest, ControlsThroughTheWindowsInterface) {
    // The program interface takes CRLF while the widget holds LF. Reading back through the
    // interface converts to CRLF again, so the text round-trips.
    program->setText(Control::EmbeddedTextBox, u"一行目\r\n二行目");
    EXPECT_EQ(text3()->toPlainText(), QStringLiteral("一行目\n二行目"));
    EXPECT_EQ(program->text(Control::EmbeddedTextBox), u"一行目\r\n二行目");
    program->hide(Window::Stamper);
    EXPECT_FALSE(program->isVisible(Window::Stamper));
    program->show(Window::Stamper);
    EXPECT_TRUE(program->isVisible(Window::Stamper));
    EXPECT_EQ(program->text(Control::WaitCaption), u" omachi");
    // The certificate's time stamp shows its design text until a reading fills it.
    EXPECT_EQ(program->text(Control::CertificateTimeBox), u"    2010/02/14 22:15:30");
    EXPECT_FALSE(program->isVisible(Window::bunshoumei));
}

// Every control a command can name is on its window, of the kind its
// description gives, so no typed name reads as an empty text.
TEST_F(MainWindowTest, EveryNamedControlIsOnItsWindow) {
    // Every control from 0 through kLastControl is visited, which relies on Control values being
    // contiguous from zero.
    for (int i = 0; i <= static_cast<int>(platform::kLastControl); ++i) {
        const auto control = static_cast<Control>(i);
        const std::string name = std::string(platform::WindowName(platform::WindowOf(control))) + "." +
                                 std::string(platform::DesignedName(control));
        const forms::ControlForm* form = forms::FormFor(control);
        if (!form) {
            // A control without a form stands for its window, so its text is expected to equal
            // that window's title.
            EXPECT_EQ(program->text(control), program->widget(platform::WindowOf(control))->windowTitle().toStdU16String())
                << name;
            continue;
        }
        QWidget* found = program->control(control);
        // ASSERT stops the whole loop at the first missing control, since its kind cannot be
        // checked.
        ASSERT_NE(found, nullptr) << name;
        bool rightKind = false;
        switch (form->kind) {
            case forms::Kind::Label:
            case forms::Kind::Picture: rightKind = qobject_cast<QLabel*>(found) != nullptr; break;
            case forms::Kind::TextBox: rightKind = qobject_cast<QLineEdit*>(found) != nullptr; break;
            case forms::Kind::MultiLineTextBox: rightKind = qobject_cast<QPlainTextEdit*>(found) != nullptr; break;
            case forms::Kind::Button: rightKind = qobject_cast<QPushButton*>(found) != nullptr; break;
            case forms::Kind::OptionButton: rightKind = qobject_cast<QRadioButton*>(found) != nullptr; break;
            // A frame passes with any widget type; only its presence was checked above.
            case forms::Kind::Frame: rightKind = true; break;
            case forms::Kind::SealPreview: rightKind = qobject_cast<SealPreview*>(found) != nullptr; break;
        }
        EXPECT_TRUE(rightKind) << name;
    }
}

}  // namespace
}  // namespace mokuza::ui::test
