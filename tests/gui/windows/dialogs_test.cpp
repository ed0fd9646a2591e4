// The registration dialog (Form2) and the date setting dialog (Form3): their
// checks and messages in order, what OK and Cancel change, the seal re-made.

#include "core/settings.h"
#include "program_fixture.h"
#include "ui/startup.h"

namespace mokuza::ui::test {
namespace {

class DialogTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_EQ(StartUp(*program), StartOutcome::Running);
        platform.clearJournal();
    }
    Stamper& main() { return program->stamper(); }
};

// --- registration ---------------------------------------------------------

struct RegistrationCase {
    const char* label;
    const char16_t* organization;
    const char16_t* name;
    const char16_t* message;  // nullptr: accepted
    int templateNumber;
};

class RegistrationTest : public DialogTest, public ::testing::WithParamInterface<RegistrationCase> {};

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
        EXPECT_FALSE(std::filesystem::exists(folder / "organi.dt"));
    } else {
        EXPECT_TRUE(platform.messages().empty());
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(main().isVisible());
        EXPECT_EQ(state.templateNumber, c.templateNumber);
        // Saving trims the blanks around the texts.
        EXPECT_EQ(state.organization, TrimBlanks(c.organization));
        EXPECT_EQ(state.personName, TrimBlanks(c.name));
        EXPECT_TRUE(std::filesystem::exists(folder / "dummyx.pic"));
        EXPECT_EQ(folder.read("stpmode.dt"), " " + std::to_string(c.templateNumber) + " \r\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegistrationTest,
    ::testing::Values(
        RegistrationCase{"LatinFiveThreeKanji", u"ABCDE", u"甲乙丙", nullptr, 1},
        RegistrationCase{"LatinTwoOneKanji", u"AB", u"甲", nullptr, 12},
        RegistrationCase{"JapaneseThreeTwo", u"総務部", u"甲乙", nullptr, 18},
        RegistrationCase{"JapaneseOneOne", u"船", u"甲", nullptr, 24},
        RegistrationCase{"ThreeHiragana", u"総務部", u"やまだ", nullptr, 14},
        RegistrationCase{"BlankMakesLatin", u" 総務", u"甲", nullptr, 11},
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
                         u"「한」は使用できない文字です。シフトJISで表せる文字で入力して下さい。", 0}),
    [](const ::testing::TestParamInfo<RegistrationCase>& info) { return std::string(info.param.label); });

TEST_F(DialogTest, RegistrationCancelChangesNothingAndReopeningShowsTheStoredValues) {
    chooseMenu(main(), "name");
    RegistrationDialog& dialog = program->registration();
    EXPECT_EQ(child<QLineEdit>(dialog, "Text1")->text(), QStringLiteral("総務部"));
    EXPECT_EQ(child<QLineEdit>(dialog, "Text2")->text(), QStringLiteral("山田"));
    EXPECT_TRUE(main().isVisible());  // the main window stays up beside it
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Centred on the screen.
    EXPECT_NEAR(WindowLeftTwips(dialog), (1920 * 15 - WindowWidthTwips(dialog)) / 2, kTwipsPerPixel);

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
    EXPECT_EQ(program->registration().objectName(), dialog.objectName());  // one dialog, shown again
}

TEST_F(DialogTest, RegistrationTrimsWhenSavingAndSurvivesARestart) {
    chooseMenu(main(), "name");
    typeInto(program->registration(), "Text1", QStringLiteral("経理課 "));
    typeInto(program->registration(), "Text2", QStringLiteral("鈴木"));
    click(program->registration(), "Command1");
    ASSERT_TRUE(platform.messages().empty());
    EXPECT_EQ(state.organization, u"経理課");
    EXPECT_EQ(state.templateNumber, 17);  // Japanese of 4 characters as typed, name of 2

    ProgramState restarted;
    restarted.workFolder = folder.path();
    LoadSettings(restarted);
    EXPECT_EQ(restarted.organization, u"経理課");
    EXPECT_EQ(restarted.personName, u"鈴木");
    EXPECT_EQ(restarted.templateNumber, 17);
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
    EXPECT_FALSE(program->registration().close());
    EXPECT_TRUE(program->registration().isVisible());
}

// --- date setting ---------------------------------------------------------

TEST_F(DialogTest, DateDialogOpensWithTodayAndHidesTheMainWindow) {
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
    EXPECT_EQ(child<QLineEdit>(program->dateSetting(), "Text1")->text(), QStringLiteral("06.09.01"));
    EXPECT_TRUE(child<QRadioButton>(program->dateSetting(), "Option2")->isChecked());
}

TEST_F(DialogTest, ManualDateCountsCharactersNotBytesAndRefusesWhatShiftJisLacks) {
    chooseMenu(main(), "dateset");
    DateSettingDialog& dialog = program->dateSetting();
    click(dialog, "Option2");
    typeInto(dialog, "Text1", QStringLiteral("令和８年１２月"));  // 7 characters
    click(dialog, "Command1");
    EXPECT_EQ(platform.messages().back(), u"入力桁数が違います。");
    typeInto(dialog, "Text1", QStringLiteral("令和8年12月X"));  // 8 characters, some double-byte
    click(dialog, "Command1");
    EXPECT_EQ(platform.messages().size(), 1u);
    EXPECT_EQ(state.sealDate, u"令和8年12月X");

    chooseMenu(main(), "dateset");
    typeInto(dialog, "Text1", QStringLiteral("06.09.0한"));
    click(dialog, "Command1");
    EXPECT_EQ(platform.messages().back(), u"「한」は使用できない文字です。シフトJISで表せる文字で入力して下さい。");
    EXPECT_EQ(state.sealDate, u"令和8年12月X");
}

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
