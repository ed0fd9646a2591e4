// Personalisation: what lands where in the seal's bytes, and the scratch file
// and settings files it leaves behind.

#include <filesystem>

#include <gtest/gtest.h>

#include "core/settings.h"
#include "seal/personalise.h"
#include "seal_test_support.h"
#include "support/temp_folder.h"

namespace mokuza {
namespace {

using test::OnlyMarker;
using test::Sjis;
using test::Template;

// Every field gets a distinct value so each test can find where it lands in the seal. Tests then
// overwrite single fields. The template number is passed through so the two-digit field after *D
// can be checked against it.
SealValues Values(int templateNumber) {
    SealValues v;
    v.organization = u"ABCD";
    v.personName = u"甲乙丙";
    v.sealDate = u"24.01.09";
    v.serviceTime = u"14:05:03";
    v.userCode = u"QWERTYUIOP";
    v.versionLabel = u"3.0 ";
    v.templateNumber = templateNumber;
    v.pcTime = u"15:16:17";
    return v;
}

// Failure is recorded as a non-fatal expectation and an empty string is returned, so the calling
// test goes on with the failure already logged.
std::string Personalised(int number, const SealValues& values) {
    const auto bytes = PersonaliseBytes(Template(number), values);
    EXPECT_TRUE(bytes.ok()) << (bytes.ok() ? "" : "failed");
    return bytes.ok() ? *bytes : std::string();
}

// The hidden field after marker, width bytes; the marker is found in the
// template, where it stands with its dummy value.
std::string Field(const std::string& seal, int number, std::string_view marker, std::size_t width) {
    // The two added to the position steps over the two marker characters themselves. Template
    // positions hold in the seal because personalisation keeps the file's size, which the tests
    // below assert.
    const std::size_t at = OnlyMarker(Template(number).bytes, marker);
    return seal.substr(at + 2, width);
}

// Each visible text starts a template-specific back offset before its marker. Reading the full
// placeholder width makes both blank padding and cuts show up in the result.
std::string OrgText(const std::string& seal, const SealTemplate& t) {
    return seal.substr(OnlyMarker(t.bytes, "*A") - t.orgBackOffset, t.orgWidth);
}
std::string DateText(const std::string& seal, const SealTemplate& t) {
    return seal.substr(OnlyMarker(t.bytes, "*B") - t.dateBackOffset, t.dateWidth);
}
std::string NameText(const std::string& seal, const SealTemplate& t) {
    return seal.substr(OnlyMarker(t.bytes, "*C") - t.nameBackOffset, t.nameWidth);
}

// The expected file is the template with only the listed ranges overwritten, so a change to any
// other byte anywhere in the file fails the comparison. EXPECT_TRUE on == reports a mismatch
// without printing the binary contents.
TEST(PersonaliseBytes, ChangesOnlyTheTextsAndTheHiddenFields) {
    const SealTemplate t = Template(2);
    const std::string seal = Personalised(2, Values(2));
    const std::string original(t.bytes);
    // The ranges below are taken from the template's layout, which only holds if the personalised
    // file has the same length.
    ASSERT_EQ(seal.size(), original.size());

    struct Range {
        std::size_t from;
        std::string expected;
    };
    // Derived values: *D is the template number with two digits (2 → "02"). *E is the last six
    // characters of QWERTYUIOP ("TYUIOP"). *F is the service time with dots for colons ("14:05:03"
    // → "14.05.03"). *G is the PC time as given. *H is the version label including its trailing
    // blank.
    const Range ranges[] = {
        {OnlyMarker(original, "*A") - t.orgBackOffset, "ABCD"},
        {OnlyMarker(original, "*B") - t.dateBackOffset, "24.01.09"},
        {OnlyMarker(original, "*C") - t.nameBackOffset, Sjis(u"甲乙丙")},
        {OnlyMarker(original, "*D") + 2, "02"},
        {OnlyMarker(original, "*E") + 2, "TYUIOP"},
        {OnlyMarker(original, "*F") + 2, "14.05.03"},
        {OnlyMarker(original, "*G") + 2, "15:16:17"},
        {OnlyMarker(original, "*H") + 2, "3.0 "},
    };
    std::string expected = original;
    // The replacement count equals the new text's size, so the length never changes.
    for (const auto& r : ranges) expected.replace(r.from, r.expected.size(), r.expected);
    EXPECT_TRUE(seal == expected);
}

// A one-digit hour gains a leading zero in both time fields: "9:05:03" → "09.05.03" and "7:04:09"
// → "07:04:09". A one-digit template number is padded the same way (1 → "01"). Template 24 checks
// that a two-digit number stays as it is.
TEST(PersonaliseBytes, HiddenFieldsFollowTheirRules) {
    const struct {
        const char* what;
        int templateNumber;
        std::u16string serviceTime, pcTime;
        const char* d;
        const char* f;
        const char* g;
    } cases[] = {
        {"one-digit template, hour", 1, u"9:05:03", u"7:04:09", "01", "09.05.03", "07:04:09"},
        {"two-digit template, hour", 24, u"14:05:03", u"14:05:03", "24", "14.05.03", "14:05:03"},
        {"midnight", 12, u"0:00:00", u"0:00:00", "12", "00.00.00", "00:00:00"},
    };
    for (const auto& c : cases) {
        SealValues v = Values(c.templateNumber);
        v.organization = u"AB";
        v.serviceTime = c.serviceTime;
        v.pcTime = c.pcTime;
        const std::string seal = Personalised(c.templateNumber, v);
        EXPECT_EQ(Field(seal, c.templateNumber, "*D", 2), c.d) << c.what;
        EXPECT_EQ(Field(seal, c.templateNumber, "*F", 8), c.f) << c.what;
        EXPECT_EQ(Field(seal, c.templateNumber, "*G", 8), c.g) << c.what;
    }
}

// StampedUserCode keeps the last six characters, so "ABCDEFGHIJ" → "EFGHIJ". Exactly six
// characters pass through unchanged. In the seal, a three-character code is padded with three
// blanks to the six-byte field.
TEST(PersonaliseBytes, UserCodeFieldTakesTheLastSixCharacters) {
    SealValues v = Values(2);
    v.userCode = u"ABCDEFGHIJ";
    EXPECT_EQ(Field(Personalised(2, v), 2, "*E", 6), "EFGHIJ");
    EXPECT_EQ(StampedUserCode(u"ABCDEFGHIJ"), u"EFGHIJ");
    EXPECT_EQ(StampedUserCode(u"ABCDEF"), u"ABCDEF");
    v.userCode = u"ABC";  // shorter than a code should be: padded, never past the field
    EXPECT_EQ(Field(Personalised(2, v), 2, "*E", 6), "ABC   ");
}

// Texts whose byte width differs from the placeholder's are padded with
// blanks or cut after their last whole character; nothing beyond the
// placeholder changes.
TEST(PersonaliseBytes, FitsTextsToThePlaceholderWidth) {
    // Widths come from the placeholders that template_test.cpp checks. Template 18's organization
    // is "ｒｕｖ", six bytes, so "総務A" (5 bytes) gains one blank. Template 3's is "LAB", three bytes:
    // "AB総" would need four, so 総 is dropped whole and a blank pads. Template 24's name "甲" is two
    // bytes, so "山田丸" keeps only 山. The eight-byte date keeps four full-width digits.
    const struct {
        const char* what;
        int templateNumber;
        std::u16string organization, personName, sealDate;
        std::string org, name, date;
    } cases[] = {
        {"Japanese org with a Latin letter", 18, u"総務A", u"山田", u"24.01.09", Sjis(u"総務A "), Sjis(u"山田"), "24.01.09"},
        {"Japanese org with a leading blank", 14, u" 総務", u"山田丸", u"24.01.09", Sjis(u" 総務 "), Sjis(u"山田丸"), "24.01.09"},
        // The bytes alone; CheckSealDrawable keeps such values out of real seals.
        {"Latin org cut before a kanji", 3, u"A総務", u"山田丸", u"24.01.09", Sjis(u"A総"), Sjis(u"山田丸"), "24.01.09"},
        {"never half a kanji", 3, u"AB総", u"山田丸", u"24.01.09", "AB ", Sjis(u"山田丸"), "24.01.09"},
        {"double-byte manual date cut", 24, u"船", u"山", u"２０２４年１月", Sjis(u"船"), Sjis(u"山"), Sjis(u"２０２４")},
        {"short name padded", 1, u"ABCDE", u"山", u"24.01.09", "ABCDE", Sjis(u"山") + "    ", "24.01.09"},
        {"over-long name cut", 24, u"船", u"山田丸", u"24.01.09", Sjis(u"船"), Sjis(u"山"), "24.01.09"},
        {"short date padded", 24, u"船", u"山", u"1.1", Sjis(u"船"), Sjis(u"山"), "1.1     "},
    };
    for (const auto& c : cases) {
        const SealTemplate t = Template(c.templateNumber);
        SealValues v = Values(c.templateNumber);
        v.organization = c.organization;
        v.personName = c.personName;
        v.sealDate = c.sealDate;
        const std::string seal = Personalised(c.templateNumber, v);
        // Fitting must never change the file's length, whatever the input lengths.
        ASSERT_EQ(seal.size(), t.bytes.size()) << c.what;
        EXPECT_EQ(OrgText(seal, t), c.org) << c.what;
        EXPECT_EQ(NameText(seal, t), c.name) << c.what;
        EXPECT_EQ(DateText(seal, t), c.date) << c.what;
        // The bytes right after each text (padding byte or first advance) are untouched.
        for (auto [marker, back, width] : {std::tuple{"*A", t.orgBackOffset, t.orgWidth},
                                           std::tuple{"*B", t.dateBackOffset, t.dateWidth},
                                           std::tuple{"*C", t.nameBackOffset, t.nameWidth}}) {
            // end is the first byte after the placeholder. The four bytes there must match the
            // template, which shows that a fitted text never spills into the following bytes.
            const std::size_t end = OnlyMarker(t.bytes, marker) - back + width;
            EXPECT_EQ(seal.substr(end, 4), t.bytes.substr(end, 4)) << c.what << " " << marker;
        }
    }
}

// The date band and a Latin template's organization are drawn in a Latin
// font: a double-byte character there would print as garbage, whatever put
// it into the settings.
TEST(CheckSealDrawable, RefusesWhatALatinTextsFontCannotDraw) {
    // Each case puts a character the Latin font cannot draw into the organization of a Latin
    // template (3) or into the date band (templates 24 and 1). The error must contain the named
    // character. Some cases also require its code point, others only the bracketed character.
    const struct {
        const char* what;
        int templateNumber;
        std::u16string organization, sealDate, named;
    } cases[] = {
        {"kanji in a Latin organization", 3, u"A総務", u"24.01.09", u"「総」(U+7DCF)"},
        {"leading blank before kanji", 3, u" 総務", u"24.01.09", u"「総」"},
        {"half-width katakana in a Latin organization", 3, u"ABｱ", u"24.01.09", u"「ｱ」"},
        {"full-width date", 24, u"船", u"２４．０１．０９", u"「２」(U+FF12)"},
        {"kanji in the date", 1, u"ABCDE", u"2024年1月1", u"「年」"},
    };
    for (const auto& c : cases) {
        SealValues v = Values(c.templateNumber);
        v.organization = c.organization;
        v.personName = u"山";
        v.sealDate = c.sealDate;
        const Status drawable = CheckSealDrawable(Template(c.templateNumber), v);
        ASSERT_FALSE(drawable.ok()) << c.what;
        EXPECT_NE(drawable.error().find(c.named), std::u16string::npos) << c.what;
    }
    // Template 18 is Japanese, so a Latin letter inside its organization is accepted.
    SealValues japanese = Values(18);
    japanese.organization = u"総務A";
    EXPECT_TRUE(CheckSealDrawable(Template(18), japanese).ok());  // a Japanese font draws the letter
}

// An emoji lies outside Shift JIS, so encoding the date fails. The error text must quote the
// character it could not hold.
TEST(PersonaliseBytes, RefusesCharactersShiftJisCannotHold) {
    SealValues v = Values(2);
    v.sealDate = u"24.01.\U0001F600";
    const auto seal = PersonaliseBytes(Template(2), v);
    ASSERT_FALSE(seal.ok());
    EXPECT_NE(seal.error().find(u"\U0001F600"), std::u16string::npos);
}

// The hour is written without padding, while minutes and seconds always take two digits.
// Personalisation adds the zero when it places a time into a hidden field.
TEST(ClockTimeText, WritesTheHourWithoutALeadingZero) {
    EXPECT_EQ(ClockTimeText({7, 4, 9}), u"7:04:09");
    EXPECT_EQ(ClockTimeText({14, 5, 3}), u"14:05:03");
    EXPECT_EQ(ClockTimeText({0, 0, 0}), u"0:00:00");
}

// The organization and name carry leading and trailing blanks, so the tests can see that the seal
// uses them as given while the settings are trimmed. Template 18 is Japanese. The service time has
// a one-digit hour to exercise padding.
class PersonaliseSealTest : public ::testing::Test {
protected:
    PersonaliseSealTest() {
        state.workFolder = folder.path();
        state.organization = u" 総務部 ";
        state.personName = u"山田 ";
        state.templateNumber = 18;
        state.sealDate = u"24.01.09";
        state.serviceTime = u"9:05:03";
        state.userCode = u"ABCDEFGHIJ";
    }
    // kScratchSealFile is the file that PersonaliseSeal writes into the work folder.
    std::string sealFile() const { return folder.read(kScratchSealFile); }

    test::TempFolder folder;
    ProgramState state;
};

// The clock callback supplies the *G time, so a fixed TimeOfDay makes the seal deterministic.
// Besides writing the seal, the call stores the six-character user code in the state, trims the
// texts in the state, and writes each setting as a Shift JIS line ending in CR LF. The template
// number is written with a blank on each side.
TEST_F(PersonaliseSealTest, WritesTheSealThenTheSettings) {
    ASSERT_TRUE(PersonaliseSeal(state, [] { return TimeOfDay{7, 4, 9}; }).ok());
    const std::string seal = sealFile();
    EXPECT_EQ(Field(seal, 18, "*G", 8), "07:04:09");
    EXPECT_EQ(Field(seal, 18, "*F", 8), "09.05.03");
    EXPECT_EQ(Field(seal, 18, "*D", 2), "18");
    EXPECT_EQ(Field(seal, 18, "*E", 6), "EFGHIJ");
    EXPECT_EQ(state.stampedUserCode, u"EFGHIJ");
    // The seal carries the text as it was registered, fitted to the
    // placeholder's six bytes; the settings keep it trimmed.
    EXPECT_EQ(OrgText(seal, Template(18)), Sjis(u" 総務 "));
    // The organization " 総務部 " is cut to six bytes as a blank (1) plus 総 (2) plus 務 (2), with one
    // blank of padding, because 部 would need bytes 6 and 7.
    EXPECT_EQ(state.organization, u"総務部");
    EXPECT_EQ(state.personName, u"山田");
    EXPECT_EQ(folder.read(kOrganizationFile), Sjis(u"総務部") + "\r\n");
    EXPECT_EQ(folder.read(kPersonNameFile), Sjis(u"山田") + "\r\n");
    EXPECT_EQ(folder.read(kTemplateNumberFile), " 18 \r\n");
}

// The second run uses a different clock. Both the PC time field and the organization area are
// masked with dashes, and the whole files are then compared.
TEST_F(PersonaliseSealTest, TwiceInARowDiffersOnlyInThePcTime) {
    ASSERT_TRUE(PersonaliseSeal(state, [] { return TimeOfDay{7, 4, 9}; }).ok());
    std::string first = sealFile();
    ASSERT_TRUE(PersonaliseSeal(state, [] { return TimeOfDay{23, 59, 58}; }).ok());
    std::string second = sealFile();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(Field(second, 18, "*G", 8), "23:59:58");
    const std::size_t g = OnlyMarker(Template(18).bytes, "*G") + 2;
    // Overwriting eight bytes with eight dashes keeps the length, so the two files stay aligned.
    first.replace(g, 8, 8, '-');
    second.replace(g, 8, 8, '-');
    // The first run trimmed the organization in the state, so its text moved;
    // compare everything else.
    const SealTemplate t = Template(18);
    // After the first run the state holds "総務部", which fills all six bytes, whereas the first seal
    // held " 総務 ".
    const std::size_t org = OnlyMarker(t.bytes, "*A") - t.orgBackOffset;
    first.replace(org, t.orgWidth, t.orgWidth, '-');
    second.replace(org, t.orgWidth, t.orgWidth, '-');
    EXPECT_TRUE(first == second);
}

// A 100000-byte leftover file must end up exactly the template's size, so the earlier contents are
// replaced rather than partly overwritten.
TEST_F(PersonaliseSealTest, ReplacesAnEarlierSealFile) {
    folder.write(kScratchSealFile, std::string(100000, 'x'));
    ASSERT_TRUE(PersonaliseSeal(state, [] { return TimeOfDay{7, 4, 9}; }).ok());
    EXPECT_EQ(sealFile().size(), Template(18).bytes.size());
}

// The seal is written before any setting. When it fails, the pre-seeded organization file keeps
// "old", the name file is never created, and stampedUserCode in the state is left empty.
TEST_F(PersonaliseSealTest, FailureLeavesTheSettingsFilesAlone) {
    // A folder where the seal file should be makes writing it fail.
    std::filesystem::create_directory(folder / kScratchSealFile);
    folder.write(kOrganizationFile, "old\r\n");
    const auto result = PersonaliseSeal(state, [] { return TimeOfDay{7, 4, 9}; });
    ASSERT_FALSE(result.ok());
    EXPECT_FALSE(result.error().empty());
    EXPECT_EQ(folder.read(kOrganizationFile), "old\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder / kPersonNameFile));
    EXPECT_TRUE(state.stampedUserCode.empty());
}

// Settings left by an older version (a kanji organization with a Latin
// template): refused, nothing written.
TEST_F(PersonaliseSealTest, RefusesASealItsFontsCannotDraw) {
    // Template 7 is one of the Latin templates 1–12, so a kanji organization is refused before the
    // seal file or any settings file is created.
    state.templateNumber = 7;
    state.organization = u"総務部";
    const Status made = PersonaliseSeal(state, [] { return TimeOfDay{7, 4, 9}; });
    ASSERT_FALSE(made.ok());
    EXPECT_NE(made.error().find(u"「総」(U+7DCF)"), std::u16string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / kScratchSealFile));
    EXPECT_FALSE(std::filesystem::exists(folder / kOrganizationFile));
}

// The valid range is 1–24. Zero, 25 and a negative number must each return an error, and neither
// the seal file nor the template number file may appear.
TEST_F(PersonaliseSealTest, UnknownTemplateNumberIsAFailureNotACrash) {
    for (std::int16_t n : {0, 25, -3}) {
        state.templateNumber = n;
        const auto result = PersonaliseSeal(state, [] { return TimeOfDay{7, 4, 9}; });
        ASSERT_FALSE(result.ok()) << n;
        EXPECT_FALSE(std::filesystem::exists(folder / kScratchSealFile));
        EXPECT_FALSE(std::filesystem::exists(folder / kTemplateNumberFile));
    }
}

}  // namespace
}  // namespace mokuza
