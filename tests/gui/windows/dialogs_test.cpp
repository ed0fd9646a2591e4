// The registration dialog (Form2) and the date setting dialog (Form3): their
// checks and messages in order, what OK and Cancel change, the seal re-made.

#include "core/settings.h"
#include "core/sjis.h"
#include "program_fixture.h"
#include "ui/preview/seal_preview.h"
#include "ui/startup.h"

namespace mokuza::ui::test {
namespace {

class DialogTest : public ProgramTest {
protected:
    // Each test starts from a freshly started program that must reach the running state; the
    // refused-registration rows rely on its stored values, organization 総務部, name 山田 and template
    // 18. The journal is cleared after start-up so that platform.messages() holds only what the
    // test's own clicks produced, and the exact message-vector comparisons below stay valid.
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_EQ(StartUp(*program), StartOutcome::Running);
        platform.clearJournal();
    }
    Stamper& main() { return program->stamper(); }
};

// --- registration ---------------------------------------------------------

struct RegistrationCase {
    // Becomes the test's name through the instantiation's name generator, so each label must be
    // unique and contain only letters, digits and underscores.
    const char* label;
    const char16_t* organization;
    const char16_t* name;
    // The one message OK must show, compared as the whole journal; a null pointer means the row is
    // expected to be accepted.
    const char16_t* message;  // nullptr: accepted
    // The template the accepted entry must select; the refused rows carry 0 and never read it.
    int templateNumber;
    // Set only where saving rewrites more than blanks, for example full-width ＢＣ stored as
    // half-width BC.
    const char16_t* storedOrganization = nullptr;  // when not the typed text trimmed
};

// ctest lists each row under its label, not as the struct's raw bytes.
void PrintTo(const RegistrationCase& c, std::ostream* out) { *out << c.label; }

// Runs OkChecksInOrder once for each row of the instantiation below, each on its own freshly
// started program from DialogTest.
class RegistrationTest : public DialogTest, public ::testing::WithParamInterface<RegistrationCase> {};

// Opens the dialog from the "name" menu, types both fields and presses OK. A refused row must
// leave exactly one message, keep the dialog and the typed text, leave the start-up state alone
// and write no organi.dt. An accepted row must close the dialog, store the trimmed texts and the
// template, and write both the seal picture and stpmode.dt.
TEST_P(RegistrationTest, OkChecksInOrder) {
    const RegistrationCase& c = GetParam();
    chooseMenu(main(), "name");
    RegistrationDialog& dialog = program->registration();
    ASSERT_TRUE(dialog.isVisible());
    typeInto(dialog, "Text1", QString::fromStdU16String(c.organization));
    typeInto(dialog, "Text2", QString::fromStdU16String(c.name));
    click(dialog, "Command1");
    if (c.message) {
        EXPECT_EQ(platform.messages(), std::vector<std::u16string>{c.message});
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(child<QLineEdit>(dialog, "Text1")->text().toStdU16String(), c.organization);
        EXPECT_EQ(state.organization, u"総務部");
        EXPECT_EQ(state.templateNumber, 18);
        // organi.dt still absent shows that the check fails before any settings file is touched.
        EXPECT_FALSE(std::filesystem::exists(folder / "organi.dt"));
    } else {
        EXPECT_TRUE(platform.messages().empty());
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(main().isVisible());
        EXPECT_EQ(state.templateNumber, c.templateNumber);
        // Saving trims the blanks around the texts.
        EXPECT_EQ(state.organization, c.storedOrganization ? std::u16string(c.storedOrganization) : TrimBlanks(c.organization));
        EXPECT_EQ(state.personName, TrimBlanks(c.name));
        EXPECT_TRUE(std::filesystem::exists(folder / "dummyx.pic"));
        // The stored mode is the template number set between two blanks and ended by CR LF;
        // template 18 gives " 18 \r\n".
        EXPECT_EQ(folder.read("stpmode.dt"), " " + std::to_string(c.templateNumber) + " \r\n");
    }
}

// The rows fix the template chosen for each accepted shape, for example five Latin letters with
// three kanji give 1, and a three-character Japanese organization with a two-kanji name gives 18.
// Refused rows show the order of the checks: BothEmpty reports the missing organization, not the
// missing name.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistrationTest,
    ::testing::Values(
        RegistrationCase{"LatinFiveThreeKanji", u"ABCDE", u"甲乙丙", nullptr, 1},
        RegistrationCase{"LatinTwoOneKanji", u"AB", u"甲", nullptr, 12},
        RegistrationCase{"JapaneseThreeTwo", u"総務部", u"甲乙", nullptr, 18},
        RegistrationCase{"JapaneseOneOne", u"船", u"甲", nullptr, 24},
        RegistrationCase{"ThreeHiragana", u"総務部", u"やまだ", nullptr, 14},
        // A leading blank makes a Latin organization, whose font cannot draw kanji.
        RegistrationCase{"BlankMakesLatin", u" 総務", u"甲",
                         u"組織名の「総」(U+7DCF)は使えません。半角で始まる組織名は半角英数字だけで入力して下さい。", 0},
        RegistrationCase{"MixedLatinKanji", u"A総務", u"甲",
                         u"組織名の「総」(U+7DCF)は使えません。半角で始まる組織名は半角英数字だけで入力して下さい。", 0},
        RegistrationCase{"FullWidthLettersMadeHalfWidth", u"AＢＣ", u"甲", nullptr, 11, u"ABC"},
        RegistrationCase{"WaveDashAsItsTwin", u"総〜", u"甲", nullptr, 23, u"総～"},
        RegistrationCase{"FieldMarkerInOrganization", u"A*BC", u"甲",
                         u"組織名と氏名には「*A」「*B」などの「*」で始まる記号や、印影情報の区切りと同じ文字列を含めることが出来ません。", 0},
        RegistrationCase{"FieldMarkerInName", u"総務", u"甲**",
                         u"組織名と氏名には「*A」「*B」などの「*」で始まる記号や、印影情報の区切りと同じ文字列を含めることが出来ません。", 0},
        RegistrationCase{"BothEmpty", u"", u"", u"組織ｺｰﾄﾞが有りません。", 0},
        RegistrationCase{"LatinSix", u"ABCDEF", u"甲", u"組織名が長すぎます。", 0},
        RegistrationCase{"JapaneseFive", u"総務部人事", u"甲", u"組織名が長すぎます。", 0},
        RegistrationCase{"LatinOne", u"A", u"甲", u"組織名が短かすぎます。", 0},
        RegistrationCase{"NameEmpty", u"AB", u"", u"名前が有りません。", 0},
        RegistrationCase{"NameLatin", u"AB", u"Yamada", u"名前は漢字で入力して下さい。", 0},
        RegistrationCase{"NameDigit", u"AB", u"1甲", u"名前は漢字で入力して下さい。", 0},
        RegistrationCase{"NameHalfWidthKana", u"AB", u"ﾔﾏﾀﾞ", u"名前は漢字で入力して下さい。", 0},
        RegistrationCase{"NameFourKanji", u"AB", u"甲乙丙丁", u"名前が長すぎます。", 0},
        RegistrationCase{"NotShiftJis", u"総務한", u"甲",
                         u"「한」(U+D55C)は使用できない文字です。シフトJISで表せる文字で入力して下さい。", 0}),
    [](const ::testing::TestParamInfo<RegistrationCase>& info) { return std::string(info.param.label); });

// Cancel must leave the stored values alone. The dialog must reopen filled from the state, not
// with what was typed before Cancel.
TEST_F(DialogTest, RegistrationCancelChangesNothingAndReopeningShowsTheStoredValues) {
    chooseMenu(main(), "name");
    RegistrationDialog& dialog = program->registration();
    EXPECT_EQ(child<QLineEdit>(dialog, "Text1")->text(), QStringLiteral("総務部"));
    EXPECT_EQ(child<QLineEdit>(dialog, "Text2")->text(), QStringLiteral("山田"));
    EXPECT_TRUE(main().isVisible());  // the main window stays up beside it
    // Unlike the date dialog, registration keeps the main window visible and stays on top of it.
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Centred on the screen.
    EXPECT_NEAR(WindowLeftTwips(dialog), (1920 * 15 - WindowWidthTwips(dialog)) / 2, kTwipsPerPixel);

    // Different texts are typed so that a Cancel which saved them, or a reopening that kept them,
    // would show.
    typeInto(dialog, "Text1", QStringLiteral("経理課"));
    typeInto(dialog, "Text2", QStringLiteral("鈴木"));
    click(dialog, "Command2");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(state.organization, u"総務部");
    EXPECT_EQ(state.personName, u"山田");
    EXPECT_TRUE(platform.messages().empty());

    chooseMenu(main(), "name");
    EXPECT_EQ(child<QLineEdit>(dialog, "Text1")->text(), QStringLiteral("総務部"));
    EXPECT_EQ(child<QLineEdit>(dialog, "Text2")->text(), QStringLiteral("山田"));
    // Equal object names mean the same dialog is shown again, not a second one built.
    EXPECT_EQ(program->registration().objectName(), dialog.objectName());  // one dialog, shown again
}

// The trailing blank counts when the template is chosen but is dropped when the organization is
// saved.
TEST_F(DialogTest, RegistrationTrimsWhenSavingAndSurvivesARestart) {
    chooseMenu(main(), "name");
    typeInto(program->registration(), "Text1", QStringLiteral("経理課 "));
    typeInto(program->registration(), "Text2", QStringLiteral("鈴木"));
    click(program->registration(), "Command1");
    ASSERT_TRUE(platform.messages().empty());
    EXPECT_EQ(state.organization, u"経理課");
    EXPECT_EQ(state.templateNumber, 17);  // Japanese of 4 characters as typed, name of 2

    // A fresh ProgramState on the same folder, filled only by LoadSettings, proves the values
    // reached the disk rather than just the in-memory state.
    ProgramState restarted;
    restarted.workFolder = folder.path();
    LoadSettings(restarted);
    EXPECT_EQ(restarted.organization, u"経理課");
    EXPECT_EQ(restarted.personName, u"鈴木");
    EXPECT_EQ(restarted.templateNumber, 17);
}

// A folder that fills up while the settings are saved: the three files stay
// as they were, and the program shows (and the next stamp uses) what is on
// disk, never a new organization with the old name.
TEST_F(DialogTest, RegistrationWhoseSaveFailsHalfwayShowsWhatIsOnDisk) {
    // The first registration stores 総務部 and 山田 on purpose, so that the later failed save has known
    // disk contents to fall back to.
    chooseMenu(main(), "name");
    typeInto(program->registration(), "Text1", QStringLiteral("総務部"));
    typeInto(program->registration(), "Text2", QStringLiteral("山田"));
    click(program->registration(), "Command1");
    ASSERT_TRUE(platform.messages().empty());
    // The name's new file cannot be written.
    std::filesystem::create_directories(folder / "namae.dt.new" / "occupied");

    chooseMenu(main(), "name");
    typeInto(program->registration(), "Text1", QStringLiteral("ABCD"));
    typeInto(program->registration(), "Text2", QStringLiteral("鈴木"));
    click(program->registration(), "Command1");
    // One message reports the failure; the dialog stays open so the entry can be retried.
    ASSERT_EQ(platform.messages().size(), 1u);
    EXPECT_TRUE(program->registration().isVisible());
    ProgramState onDisk;
    onDisk.workFolder = folder.path();
    LoadSettings(onDisk);
    EXPECT_EQ(onDisk.organization, u"総務部");
    EXPECT_EQ(onDisk.personName, u"山田");
    EXPECT_EQ(onDisk.templateNumber, 18);
    // The in-memory state must equal the reloaded disk values field by field, so no mix of the new
    // organization ABCD with the old name can remain.
    EXPECT_EQ(state.organization, onDisk.organization);
    EXPECT_EQ(state.personName, onDisk.personName);
    EXPECT_EQ(state.templateNumber, onDisk.templateNumber);
    // The preview's seal bytes must contain the Shift-JIS forms of the old texts, showing that the
    // picture also follows what is on disk.
    const std::string shown = child<SealPreview>(main(), "SealPreview")->sealBytes();
    EXPECT_NE(shown.find(*sjis::Encode(u"総務部")), std::string::npos);
    EXPECT_NE(shown.find(*sjis::Encode(u"山田")), std::string::npos);
}

TEST_F(DialogTest, RegistrationThatCannotSaveKeepsTheOldValuesAndTheDialog) {
    // The work folder vanished under the program: the seal cannot be written.
    state.workFolder = folder.path() / "gone";
    chooseMenu(main(), "name");
    typeInto(program->registration(), "Text1", QStringLiteral("AB"));
    typeInto(program->registration(), "Text2", QStringLiteral("甲"));
    click(program->registration(), "Command1");
    EXPECT_EQ(platform.messages().size(), 1u);
    EXPECT_TRUE(program->registration().isVisible());
    EXPECT_EQ(state.organization, u"総務部");
    EXPECT_EQ(state.personName, u"山田");
    EXPECT_EQ(state.templateNumber, 18);
}

TEST_F(DialogTest, RegistrationCloseBoxIsRefused) {
    chooseMenu(main(), "name");
    // QWidget::close returns false when the close is refused, and the dialog stays shown.
    EXPECT_FALSE(program->registration().close());
    EXPECT_TRUE(program->registration().isVisible());
}

// --- date setting ---------------------------------------------------------

TEST_F(DialogTest, DateDialogOpensWithTodayAndHidesTheMainWindow) {
    // Unlike registration, the date dialog hides the main window. It opens with today's seal date
    // in YY.MM.DD form, automatic mode chosen, and an empty manual box; its close box is refused
    // too.
    chooseMenu(main(), "dateset");
    DateSettingDialog& dialog = program->dateSetting();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(main().isVisible());
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(child<QLabel>(dialog, "Label1")->text(), QStringLiteral("26.12.12"));
    EXPECT_TRUE(child<QRadioButton>(dialog, "Option1")->isChecked());
    EXPECT_EQ(child<QLineEdit>(dialog, "Text1")->text(), QString());
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(DialogTest, ManualDateOfWrongLengthIsRefusedAndEightCharactersAreTaken) {
    struct Case { const char* text; bool accepted; };
    // The inputs are 5, 9, 0 and 8 characters long; only the eight-character one passes, so the
    // length check wants exactly eight. Each pass reopens the dialog from the menu.
    for (const Case& c : {Case{"6.9.1", false}, Case{"06.09.001", false}, Case{"", false}, Case{"06.09.01", true}}) {
        platform.clearJournal();
        chooseMenu(main(), "dateset");
        DateSettingDialog& dialog = program->dateSetting();
        click(dialog, "Option2");
        typeInto(dialog, "Text1", QString::fromUtf8(c.text));
        click(dialog, "Command1");
        if (c.accepted) {
            EXPECT_TRUE(platform.messages().empty()) << c.text;
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_TRUE(main().isVisible());
            EXPECT_EQ(state.dateMode, DateMode::Manual);
            EXPECT_EQ(state.sealDate, u"06.09.01");
            EXPECT_TRUE(std::filesystem::exists(folder / "dummyx.pic"));
        } else {
            EXPECT_EQ(platform.messages(), std::vector<std::u16string>{u"入力桁数が違います。"}) << c.text;
            EXPECT_TRUE(dialog.isVisible()) << c.text;
            EXPECT_EQ(state.dateMode, DateMode::Automatic);
            EXPECT_EQ(state.sealDate, u"26.12.12");
        }
    }
    // Reopened in manual mode, the manual date is in the box.
    chooseMenu(main(), "dateset");
    // Once manual mode has been saved, reopening the dialog selects the manual option and fills
    // the box with the stored date.
    EXPECT_EQ(child<QLineEdit>(program->dateSetting(), "Text1")->text(), QStringLiteral("06.09.01"));
    EXPECT_TRUE(child<QRadioButton>(program->dateSetting(), "Option2")->isChecked());
}

// The date band is drawn in a Latin font: a date typed in full-width mode is
// made half-width, and what the font cannot draw is refused at the dialog,
// before anything is saved.
TEST_F(DialogTest, ManualDateIsMadeHalfWidthAndWhatTheBandCannotDrawIsRefused) {
    chooseMenu(main(), "dateset");
    DateSettingDialog& dialog = program->dateSetting();
    click(dialog, "Option2");
    // Seven characters fail the length check before any character is examined, so the length
    // message comes first.
    typeInto(dialog, "Text1", QStringLiteral("令和８年１２月"));  // 7 characters
    click(dialog, "Command1");
    EXPECT_EQ(platform.messages().back(), u"入力桁数が違います。");
    // Eight characters pass the length check, so the character check reports the first one the
    // band cannot draw, with its code point.
    typeInto(dialog, "Text1", QStringLiteral("令和8年12月X"));  // 8 characters, some double-byte
    click(dialog, "Command1");
    EXPECT_EQ(platform.messages().back(), u"日付の「令」(U+4EE4)は使えません。半角の数字と記号で入力して下さい。");
    EXPECT_EQ(state.dateMode, DateMode::Automatic);
    EXPECT_TRUE(dialog.isVisible());
    typeInto(dialog, "Text1", QStringLiteral("06.09.0한"));
    click(dialog, "Command1");
    EXPECT_EQ(platform.messages().back(), u"日付の「한」(U+D55C)は使えません。半角の数字と記号で入力して下さい。");
    // None of the three refusals got as far as writing the seal picture.
    EXPECT_FALSE(std::filesystem::exists(folder / "dummyx.pic"));

    // Both all-full-width and mixed input are eight characters long and must both be stored as the
    // half-width 06.09.01.
    for (const char* typed : {"０６．０９．０１", "06．09．01"}) {
        platform.clearJournal();
        chooseMenu(main(), "dateset");
        click(dialog, "Option2");
        typeInto(dialog, "Text1", QString::fromUtf8(typed));
        click(dialog, "Command1");
        EXPECT_TRUE(platform.messages().empty()) << typed;
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(state.dateMode, DateMode::Manual);
        EXPECT_EQ(state.sealDate, u"06.09.01") << typed;
    }
    chooseMenu(main(), "dateset");
    // The box shows the stored half-width form, not what was typed.
    EXPECT_EQ(child<QLineEdit>(dialog, "Text1")->text(), QStringLiteral("06.09.01"));
}

// Manual mode and a date are entered, then Cancel is pressed. On reopening the dialog must show
// the automatic option and an empty box again, so it is refilled from the state and not kept from
// the cancelled entry.
TEST_F(DialogTest, CancelKeepsTheModeInForce) {
    chooseMenu(main(), "dateset");
    DateSettingDialog& dialog = program->dateSetting();
    click(dialog, "Option2");
    typeInto(dialog, "Text1", QStringLiteral("06.09.01"));
    click(dialog, "Command2");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(main().isVisible());
    EXPECT_EQ(state.dateMode, DateMode::Automatic);
    EXPECT_EQ(state.sealDate, u"26.12.12");
    EXPECT_FALSE(std::filesystem::exists(folder / "dummyx.pic"));
    chooseMenu(main(), "dateset");
    EXPECT_TRUE(child<QRadioButton>(dialog, "Option1")->isChecked());
    EXPECT_EQ(child<QLineEdit>(dialog, "Text1")->text(), QString());
}

TEST_F(DialogTest, AutomaticTakesTheLatestServiceDate) {
    // A stamp of the next day renewed the service date; the seal keeps the
    // start-up date until the dialog is confirmed.
    state.serviceDate = u"2026/12/13";
    EXPECT_EQ(state.sealDate, u"26.12.12");
    chooseMenu(main(), "dateset");
    click(program->dateSetting(), "Command1");
    EXPECT_EQ(state.sealDate, u"26.12.13");
    EXPECT_EQ(state.dateMode, DateMode::Automatic);
    EXPECT_TRUE(std::filesystem::exists(folder / "dummyx.pic"));
}

}  // namespace
}  // namespace mokuza::ui::test

namespace mokuza::ui::test {
namespace {

// A plain window has no dialog keys of its own: Enter must be OK (or the
// focused button), Escape must be Cancel, in each of the small windows.
TEST_F(DialogTest, EnterAndEscapeAreOkAndCancel) {
    chooseMenu(main(), "name");
    RegistrationDialog& registration = program->registration();
    typeInto(registration, "Text1", QStringLiteral("経理課"));
    // Escape from a text box closes registration like Cancel, so the typed 経理課 is not stored.
    QTest::keyClick(child<QLineEdit>(registration, "Text1"), Qt::Key_Escape);
    EXPECT_FALSE(registration.isVisible());
    EXPECT_EQ(state.organization, u"総務部");

    chooseMenu(main(), "name");
    typeInto(registration, "Text1", QStringLiteral("経理課"));
    // Return from the other box accepts the whole dialog, storing the organization typed in Text1
    // with the name it was opened with.
    QTest::keyClick(child<QLineEdit>(registration, "Text2"), Qt::Key_Return);
    EXPECT_FALSE(registration.isVisible());
    EXPECT_EQ(state.organization, u"経理課");

    // Enter on the focused Cancel button presses Cancel, not OK.
    chooseMenu(main(), "name");
    typeInto(registration, "Text1", QStringLiteral("人事課"));
    // With focus on Cancel, Enter must press that button rather than the default OK, so 人事課 is
    // dropped.
    child<QPushButton>(registration, "Command2")->setFocus();
    QTest::keyClick(&registration, Qt::Key_Enter);
    EXPECT_FALSE(registration.isVisible());
    EXPECT_EQ(state.organization, u"経理課");

    chooseMenu(main(), "dateset");
    DateSettingDialog& date = program->dateSetting();
    click(date, "Option2");
    typeInto(date, "Text1", QStringLiteral("06.09.01"));
    QTest::keyClick(child<QLineEdit>(date, "Text1"), Qt::Key_Return);
    EXPECT_FALSE(date.isVisible());
    EXPECT_EQ(state.sealDate, u"06.09.01");
    chooseMenu(main(), "dateset");
    // Escape on a radio button cancels. Manual mode set by the Return above stays in force even
    // though Option1 holds focus.
    QTest::keyClick(child<QRadioButton>(date, "Option1"), Qt::Key_Escape);
    EXPECT_FALSE(date.isVisible());
    EXPECT_EQ(state.dateMode, DateMode::Manual);

    // The version window has no Cancel, so Escape and Return both simply close it.
    chooseMenu(main(), "version");
    QTest::keyClick(&program->version(), Qt::Key_Escape);
    EXPECT_FALSE(program->version().isVisible());
    chooseMenu(main(), "version");
    QTest::keyClick(&program->version(), Qt::Key_Return);
    EXPECT_FALSE(program->version().isVisible());
}

// Tab leaves the embedded text for 文書比較, so the keyboard reaches every
// button; Ctrl+Tab still puts a tab into the text.
TEST_F(DialogTest, TabInTheTextBoxMovesOnAndCtrlTabInsertsATab) {
    auto* text = child<QPlainTextEdit>(main(), "Text3");
    // The window is shown and activated first so that the focus given to the text box takes effect
    // for the key clicks.
    main().show();
    main().activateWindow();
    text->setFocus();
    text->setPlainText(QStringLiteral("a"));
    text->moveCursor(QTextCursor::End);
    // Ctrl+Tab must insert a tab character at the end, giving "a\t".
    QTest::keyClick(text, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("a\t"));
    // A plain Tab leaves the text as it was and moves focus to the compare button, Command3.
    QTest::keyClick(text, Qt::Key_Tab);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("a\t"));
    ASSERT_NE(main().focusWidget(), nullptr);
    EXPECT_EQ(main().focusWidget()->objectName(), QStringLiteral("Command3"));
    // Every push button of the main window must accept Tab focus, so the keyboard can reach each
    // one.
    for (auto* button : main().findChildren<QPushButton*>())
        EXPECT_NE(button->focusPolicy() & Qt::TabFocus, 0) << button->objectName().toStdString();
}

}  // namespace
}  // namespace mokuza::ui::test
