// The seal previews: the registration and date dialogs draw the seal their
// values would give while the user types, before OK, and say in words when
// a value will not come out as typed; the main window shows what "押印"
// will stamp.

#include "core/sjis.h"
#include "program_fixture.h"
#include "ui/date_setting.h"
#include "ui/preview/seal_preview.h"
#include "ui/startup.h"

namespace mokuza::ui::test {
namespace {

bool Carries(const std::string& seal, std::u16string_view text) {
    return seal.find(*sjis::Encode(text)) != std::string::npos;
}

class PreviewTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_EQ(StartUp(*program), StartOutcome::Running);
    }
    Stamper& main() { return program->stamper(); }
    static SealPreview& previewOf(QWidget& window) { return *child<SealPreview>(window, "SealPreview"); }
    static QImage picture(QWidget& window) {
        settle();
        return previewOf(window).grab().toImage();
    }
};

TEST_F(PreviewTest, RegistrationPreviewFollowsTheTypingBeforeOk) {
    chooseMenu(main(), "name");
    RegistrationDialog& dialog = program->registration();
    SealPreview& preview = previewOf(dialog);
    EXPECT_TRUE(Carries(preview.sealBytes(), u"総務部"));
    EXPECT_TRUE(preview.problem().isEmpty());
    const QImage before = picture(dialog);

    typeInto(dialog, "Text1", QStringLiteral("経理課"));
    EXPECT_TRUE(Carries(preview.sealBytes(), u"経理課"));
    EXPECT_TRUE(Carries(preview.sealBytes(), u"山田"));
    EXPECT_TRUE(preview.problem().isEmpty());
    EXPECT_NE(picture(dialog), before);
    // Nothing is registered before OK.
    EXPECT_EQ(state.organization, u"総務部");
    EXPECT_FALSE(std::filesystem::exists(folder / "organi.dt"));

    struct Row {
        const char* label;
        QString organization, name;
        const char16_t* problem;
        bool drawn;
    };
    for (const Row& row : {
             Row{"name missing", "経理課", "", u"名前が有りません。", false},
             Row{"organization too long", "総務部人事", "山田", u"組織名が長すぎます。", false},
             // A Japanese organization with a Latin letter: one byte short.
             Row{"padded", "総務A", "山田", u"組織名が印影の枠より短いため、空白で埋められます。", true},
             // A leading blank makes it Latin, whose font cannot draw kanji.
             Row{"leading blank", " 総務", "山田",
                 u"組織名の「総」(U+7DCF)は使えません。半角で始まる組織名は半角英数字だけで入力して下さい。", false},
             Row{"field marker", "A*BC", "山田",
                 u"組織名と氏名には「*A」「*B」などの「*」で始まる記号や、印影情報の区切りと同じ文字列を含めることが出来ません。",
                 false},
         }) {
        typeInto(dialog, "Text1", row.organization);
        typeInto(dialog, "Text2", row.name);
        EXPECT_EQ(preview.problem().toStdU16String(), row.problem) << row.label;
        EXPECT_EQ(!preview.sealBytes().empty(), row.drawn) << row.label;
        // The whole warning shows, none of it cut off.
        settle();
        EXPECT_TRUE(preview.problemFits()) << row.label;
    }
    typeInto(dialog, "Text1", QStringLiteral(" 総務"));
    typeInto(dialog, "Text2", QStringLiteral("山田"));
    SaveWindow(dialog, "Form2-mixed-organization");

    // OK with good values: the main window's preview shows the new seal.
    typeInto(dialog, "Text1", QStringLiteral("経理課"));
    typeInto(dialog, "Text2", QStringLiteral("鈴木"));
    click(dialog, "Command1");
    EXPECT_TRUE(Carries(previewOf(main()).sealBytes(), u"経理課"));
    EXPECT_TRUE(Carries(previewOf(main()).sealBytes(), u"鈴木"));
}

TEST_F(PreviewTest, DatePreviewDrawsTheManualDateAsTyped) {
    EXPECT_TRUE(Carries(previewOf(main()).sealBytes(), u"26.12.12"));
    chooseMenu(main(), "dateset");
    DateSettingDialog& dialog = program->dateSetting();
    SealPreview& preview = previewOf(dialog);
    EXPECT_TRUE(Carries(preview.sealBytes(), u"26.12.12"));
    const QImage automatic = picture(dialog);

    click(dialog, "Option2");
    EXPECT_EQ(preview.problem().toStdU16String(), kWrongDateLength);
    typeInto(dialog, "Text1", QStringLiteral("27.01.0"));
    EXPECT_EQ(preview.problem().toStdU16String(), kWrongDateLength);
    typeInto(dialog, "Text1", QStringLiteral("27.01.05"));
    EXPECT_TRUE(preview.problem().isEmpty());
    EXPECT_TRUE(Carries(preview.sealBytes(), u"27.01.05"));
    EXPECT_NE(picture(dialog), automatic);
    // Typed in full-width mode: drawn half-width.
    typeInto(dialog, "Text1", QStringLiteral("２７．０１．０５"));
    EXPECT_TRUE(preview.problem().isEmpty());
    EXPECT_TRUE(Carries(preview.sealBytes(), u"27.01.05"));
    SaveWindow(dialog, "Form3-full-width-date");
    // Characters the band's Latin font cannot draw: refused, in red, whole.
    typeInto(dialog, "Text1", QStringLiteral("令和９年１月５日"));
    EXPECT_EQ(preview.problem().toStdU16String(), u"日付の「令」(U+4EE4)は使えません。半角の数字と記号で入力して下さい。");
    settle();
    EXPECT_TRUE(preview.problemFits());
    SaveWindow(dialog, "Form3-refused-date");
    // Back to automatic: today's date again.
    click(dialog, "Option1");
    EXPECT_TRUE(preview.problem().isEmpty());
    EXPECT_TRUE(Carries(preview.sealBytes(), u"26.12.12"));
    EXPECT_EQ(state.sealDate, u"26.12.12");
}

TEST_F(PreviewTest, PreviewsLeaveTheDesignedControlsWhereTheyWere) {
    chooseMenu(main(), "name");
    RegistrationDialog& registration = program->registration();
    EXPECT_EQ(child(registration, "Command2")->geometry(), TwipsRect(2304, 1872, 960, 420));
    EXPECT_GE(previewOf(registration).geometry().left(), Px(4335));
    chooseMenu(main(), "dateset");
    EXPECT_EQ(child(program->dateSetting(), "Text1")->geometry(), TwipsRect(2295, 810, 1095, 405));
    EXPECT_GE(previewOf(program->dateSetting()).geometry().left(), Px(4200));
    // In the main window it keeps clear of the banner, the buttons and "戻る".
    const QRect seal = previewOf(main()).geometry();
    for (const char* control : {"Image1", "Command2", "Command5"}) {
        EXPECT_FALSE(seal.intersects(child(main(), control)->geometry())) << control;
    }
}

}  // namespace
}  // namespace mokuza::ui::test
