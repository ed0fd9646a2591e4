// Start-up: the first start, a second instance, the time service's notice,
// the main window's place, splash and always-on-top.

#include "program_fixture.h"
#include "ui/startup.h"

namespace mokuza::ui::test {
namespace {

class StartUpTest : public ProgramTest {};

// Starts with an empty program folder, so every value comes from the built-in defaults and nothing
// is read from disk.
TEST_F(StartUpTest, FirstStartWithoutSettingsShowsTheMainWindowWithInitialValues) {
    const auto started = platform.now();
    ASSERT_EQ(StartUp(*program), StartOutcome::Running);

    EXPECT_EQ(state.organization, u"総務部");
    EXPECT_EQ(state.personName, u"山田");
    EXPECT_EQ(state.templateNumber, 18);
    EXPECT_EQ(state.dateMode, DateMode::Automatic);
    EXPECT_EQ(state.workFolder, folder.path());
    // The user code is checked only for length: at least six characters.
    EXPECT_GE(state.userCode.size(), 6u);
    // No time source answered: the PC's date, the zero reading's time.
    EXPECT_EQ(state.serviceDate, u"26/12/12");
    EXPECT_EQ(state.serviceTime, u"9:00:00");
    // The fixture's PC day, 2026-12-12, is written with a two-digit year: 26/12/12 for the service
    // date above and 26.12.12 for the seal date.
    EXPECT_EQ(state.sealDate, u"26.12.12");
    // Nothing is written before the first personalisation.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    // The platform's messages are its message boxes; an empty list means start-up showed none.
    EXPECT_TRUE(platform.messages().empty());

    Stamper& main = program->stamper();
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(main.testAttribute(Qt::WA_WState_Visible));
    // The window flag is checked here, and the platform's KeptOnTop count shows the platform was
    // also asked at least once to keep the window on top.
    EXPECT_TRUE(main.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_GE(platform.count(FakeEventKind::KeptOnTop), 1u);
    // At start the embed-password option is selected, which is why Text4 and Label8 are expected
    // to be visible.
    EXPECT_TRUE(program->isSelected(Control::EmbedPasswordOption));
    EXPECT_TRUE(child(main, "Text4")->isVisible());
    EXPECT_TRUE(child(main, "Label8")->isVisible());

    // Top right corner, whole-window height 7200 twips (within a pixel).
    EXPECT_EQ(WindowTopTwips(main), 0);
    // The screen is 1920 pixels at 15 twips each, 28800 twips, so the window's right edge sits on
    // the screen's right edge.
    EXPECT_EQ(WindowLeftTwips(main) + WindowWidthTwips(main), 1920 * 15);
    EXPECT_NEAR(WindowHeightTwips(main), 7200, kTwipsPerPixel);

    // The splash was shown during the load and is hidden at activation.
    EXPECT_FALSE(program->splash().isVisible());
    // Splash 1.5 s, then 0.05 s, then one more second, all on the fake clock.
    EXPECT_GE(platform.now() - started, std::chrono::milliseconds(2550));
}

// The fixture scripts no answer from any time source, so a start fails to get the time unless a
// test scripts a reply.
TEST_F(StartUpTest, TimeServiceFailureShowsTheNoticeLine) {
    ASSERT_EQ(StartUp(*program), StartOutcome::Running);
    auto* notice = child<QLineEdit>(program->stamper(), "Text6");
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), QStringLiteral("日本標準時が取得出来ません。"));
    // No message box: the notice line is all.
    EXPECT_TRUE(platform.messages().empty());
}

// The file names the HTTP source, with its /cgi-bin/json path given in full.
TEST_F(StartUpTest, AnsweringTimeServiceSetsTheSealDateAndNoNotice) {
    folder.write("timeserver.dt", "https://time.test/cgi-bin/json\n");
    // 2006-08-25 02:05:03 UTC, once for the start, once for the main window's load.
    platform.fakeNetwork().scriptHttpBody(R"({"id":"ntp-a1.nict.go.jp","it":0.000,"st": 1156471503.125,"leap":36})");
    // Each scripted body answers one HTTP request, so two are needed for the two requests counted
    // below.
    platform.fakeNetwork().scriptHttpBody(R"({"id":"ntp-a1.nict.go.jp","it":0.000,"st": 1156471503.125,"leap":36})");
    ASSERT_EQ(StartUp(*program), StartOutcome::Running);

    EXPECT_EQ(platform.fakeNetwork().httpRequests().size(), 2u);
    EXPECT_EQ(state.serviceDate, u"2006/08/25");
    // The reading is 02:05:03 UTC; the service time is nine hours later, 11:05:03, and both date
    // forms use the day 2006-08-25.
    EXPECT_EQ(state.serviceTime, u"11:05:03");
    EXPECT_EQ(state.sealDate, u"06.08.25");
    EXPECT_FALSE(child(program->stamper(), "Text6")->isVisible());
}

// The gopher scheme makes the file unusable. The message must name timeserver.dt and appear only
// once, although the time is queried twice.
TEST_F(StartUpTest, UnreadableTimeServerFileIsToldOnceAndTheDefaultSourceIsAsked) {
    folder.write("timeserver.dt", "gopher://time.test\n");
    ASSERT_EQ(StartUp(*program), StartOutcome::Running);
    ASSERT_EQ(platform.messages().size(), 1u);
    EXPECT_NE(platform.messages()[0].find(u"timeserver.dt"), std::u16string::npos);
    // Both queries went to the NTP server.
    EXPECT_EQ(platform.fakeNetwork().udpRequests().size(), 2u);
}

TEST_F(StartUpTest, SettingsOnDiskAreLoaded) {
    folder.write("organi.dt", "ABCDE\r\n");
    // The name is stored as raw bytes that are not UTF-8, and it must come back as the decoded
    // string checked below.
    folder.write("namae.dt", "\x8D\xB2\x93\xA1\r\n");  // 佐藤
    // The template number is read despite the spaces around it.
    folder.write("stpmode.dt", " 5 \r\n");
    ASSERT_EQ(StartUp(*program), StartOutcome::Running);
    EXPECT_EQ(state.organization, u"ABCDE");
    EXPECT_EQ(state.personName, u"佐藤");
    EXPECT_EQ(state.templateNumber, 5);
}

TEST_F(StartUpTest, SecondInstanceSaysSoOnceAndEndsWithoutTouchingAnything) {
    // Makes the platform report that this is not the only instance.
    platform.setSingleInstance(false);
    folder.write("organi.dt", "ABCDE\r\n");
    EXPECT_EQ(StartUp(*program), StartOutcome::AlreadyRunning);
    EXPECT_EQ(platform.messages(), std::vector<std::u16string>{u"既に起動されています。"});
    // No time query, no window, no file.
    EXPECT_TRUE(platform.fakeNetwork().httpRequests().empty());
    EXPECT_TRUE(platform.fakeNetwork().udpRequests().empty());
    EXPECT_EQ(platform.count(FakeEventKind::KeptOnTop), 0u);
    EXPECT_EQ(folder.read("organi.dt"), "ABCDE\r\n");
    // The one entry is the organi.dt written above, still unchanged; nothing else was created.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator{}), 1);
}

TEST_F(StartUpTest, ActivationPutsTheWindowBackAtTheRightEdgeAndAppliesThePasswordSwitch) {
    ASSERT_EQ(StartUp(*program), StartOutcome::Running);
    Stamper& main = program->stamper();
    // Moves the window 100 pixels from the left, away from the right edge that activation must
    // restore.
    main.move(100, 0);
    click(main, "Option4");
    child(main, "Text4")->show();  // as if something had shown it behind the switch's back
    // Activation must put the window back at the right edge and also hide Text4 and Label8 to
    // match the option chosen through Option4.
    program->activateMainWindow();
    EXPECT_EQ(WindowLeftTwips(main) + WindowWidthTwips(main), 1920 * 15);
    EXPECT_FALSE(child(main, "Text4")->isVisible());
    EXPECT_FALSE(child(main, "Label8")->isVisible());
}

// An installed program: the binary in a folder on PATH, the settings in the
// user's config folder, scratch files in the runtime folder, the office's
// defaults in the system config folder.
class InstalledStartUpTest : public ProgramTest {
protected:
    // These paths follow environment(): bin is on PATH, config lies under XDG_CONFIG_HOME and
    // office under XDG_CONFIG_DIRS.
    std::filesystem::path bin = folder / "bin";
    std::filesystem::path config = folder / "config" / "mokuzaex";
    std::filesystem::path office = folder / "etc-xdg" / "mokuzaex";
    void SetUp() override {
        // This must be set before ProgramTest::SetUp, because makeProgram reads it. When it is on,
        // the program gets no fixed work folder and chooses one itself.
        chooseFolders = true;
        ProgramTest::SetUp();
        std::filesystem::create_directories(bin);
        std::filesystem::create_directories(office);
        // Replaces the program folder that makeProgram set to the test's folder, so the program
        // now sits in bin.
        platform.setProgramFolder(bin);
    }
    // Fills the registration window's two boxes and confirms with Command1, which writes the
    // settings.
    void registerName(const QString& organization, const QString& name) {
        chooseMenu(program->stamper(), "name");
        typeInto(program->registration(), "Text1", organization);
        typeInto(program->registration(), "Text2", name);
        click(program->registration(), "Command1");
    }
};

TEST_F(InstalledStartUpTest, SettingsGoToTheConfigFolderAndNothingBesideTheProgram) {
    ASSERT_EQ(StartUp(*program), StartOutcome::Running);
    EXPECT_EQ(state.workFolder, config);
    EXPECT_EQ(state.scratchFolder, folder / "run" / "mokuzaex");
    registerName(QStringLiteral("ABCD"), QStringLiteral("甲乙丙"));
    EXPECT_TRUE(platform.messages().empty());
    EXPECT_EQ(mokuza::test::ReadFileBytes(config / "organi.dt"), "ABCD\r\n");
    // The scratch seal file lies in the runtime folder, and the program folder stays empty.
    EXPECT_TRUE(std::filesystem::exists(folder / "run" / "mokuzaex" / "dummyx.pic"));
    EXPECT_TRUE(std::filesystem::is_empty(bin));
    // The exit menu takes the scratch seal with it.
    chooseMenu(program->stamper(), "owari");
    EXPECT_FALSE(std::filesystem::exists(folder / "run" / "mokuzaex" / "dummyx.pic"));
}

TEST_F(InstalledStartUpTest, SettingsOfAnEarlierVersionAreMovedAndLoaded) {
    // xdg-data/mokuzaex is where ChooseWorkFolder puts the settings when the program folder cannot
    // be written.
    std::filesystem::create_directories(folder / "xdg-data" / "mokuzaex");
    mokuza::test::WriteFileBytes(folder / "xdg-data" / "mokuzaex" / "organi.dt", "ABCDE\r\n");
    mokuza::test::WriteFileBytes(folder / "xdg-data" / "mokuzaex" / "stpmode.dt", " 5 \r\n");
    ASSERT_EQ(StartUp(*program), StartOutcome::Running);
    EXPECT_EQ(state.organization, u"ABCDE");
    EXPECT_EQ(state.templateNumber, 5);
    EXPECT_EQ(mokuza::test::ReadFileBytes(config / "organi.dt"), "ABCDE\r\n");
    // The old folder is removed once its files have been moved.
    EXPECT_FALSE(std::filesystem::exists(folder / "xdg-data" / "mokuzaex"));
}

// Office defaults fill only what they hold: the organization comes from the office file, and the
// person's name keeps its default.
TEST_F(InstalledStartUpTest, OfficeDefaultsAndTimeServerApplyUntilTheUserHasHisOwn) {
    mokuza::test::WriteFileBytes(office / "organi.dt", "OFFICE\r\n");
    mokuza::test::WriteFileBytes(office / "timeserver.dt", "https://office.test\n");
    ASSERT_EQ(StartUp(*program), StartOutcome::Running);
    EXPECT_EQ(state.organization, u"OFFICE");
    EXPECT_EQ(state.personName, u"山田");
    ASSERT_EQ(platform.fakeNetwork().httpRequests().size(), 2u);
    // The office file names only the host, and the request goes to that host's /cgi-bin/json path.
    EXPECT_EQ(platform.fakeNetwork().httpRequests()[0].url, "https://office.test/cgi-bin/json");

    // The user's own timeserver.dt comes first.
    std::filesystem::create_directories(config);
    mokuza::test::WriteFileBytes(config / "timeserver.dt", "https://mine.test\n");
    // timeserver.dt is looked up again on each query, so the new file takes effect without a
    // restart.
    program->queryTimeService();
    ASSERT_EQ(platform.fakeNetwork().httpRequests().size(), 3u);
    EXPECT_EQ(platform.fakeNetwork().httpRequests()[2].url, "https://mine.test/cgi-bin/json");
}

TEST_F(InstalledStartUpTest, StartAtLoginCheckPutsTheEntryIntoTheUsersAutostartFolder) {
    ASSERT_EQ(StartUp(*program), StartOutcome::Running);
    auto* check = program->stamper().findChild<QAction*>(QStringLiteral("autostart"));
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->isCheckable());
    EXPECT_FALSE(check->isChecked());
    // The entry goes under XDG_CONFIG_HOME/autostart, and its Exec line quotes the program's path
    // in bin.
    const auto entry = folder / "config" / "autostart" / "mokuzaex.desktop";
    check->trigger();
    EXPECT_TRUE(check->isChecked());
    EXPECT_NE(mokuza::test::ReadFileBytes(entry).find("Exec=\"" + (bin / "mokuzaex").string() + "\""),
              std::string::npos);
    // Unchecking removes the entry file again, and shows no message.
    check->trigger();
    EXPECT_FALSE(check->isChecked());
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_TRUE(platform.messages().empty());
}

TEST_F(InstalledStartUpTest, PortableCopyKeepsEverythingBesideTheProgram) {
    // An empty file named portable beside the program is enough.
    mokuza::test::WriteFileBytes(bin / "portable", "");
    ASSERT_EQ(StartUp(*program), StartOutcome::Running);
    EXPECT_EQ(state.workFolder, bin);
    EXPECT_EQ(ScratchFolder(state), bin);
    registerName(QStringLiteral("ABCD"), QStringLiteral("甲乙丙"));
    EXPECT_EQ(mokuza::test::ReadFileBytes(bin / "organi.dt"), "ABCD\r\n");
    // The config folder under XDG_CONFIG_HOME is never created.
    EXPECT_FALSE(std::filesystem::exists(folder / "config"));
}

}  // namespace
}  // namespace mokuza::ui::test
