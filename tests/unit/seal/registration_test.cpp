// Which template fits an organization and a name, and the registration checks
// in their order.

#include <gtest/gtest.h>

#include "seal/registration.h"

namespace mokuza {
namespace {

TEST(ChooseTemplate, FollowsTheKindAndLengthTable) {
    const struct {
        OrganizationKind kind;
        int org, name, expected;
    } cases[] = {
        {OrganizationKind::Latin, 5, 3, 1},     {OrganizationKind::Latin, 4, 3, 2},
        {OrganizationKind::Latin, 2, 3, 4},     {OrganizationKind::Latin, 5, 2, 5},
        {OrganizationKind::Latin, 3, 1, 11},    {OrganizationKind::Latin, 2, 1, 12},
        {OrganizationKind::Japanese, 4, 3, 13}, {OrganizationKind::Japanese, 1, 3, 16},
        {OrganizationKind::Japanese, 3, 2, 18}, {OrganizationKind::Japanese, 4, 1, 21},
        {OrganizationKind::Japanese, 1, 1, 24},
    };
    for (const auto& c : cases) {
        const auto n = ChooseTemplate(c.kind, c.org, c.name);
        ASSERT_TRUE(n.ok()) << c.org << "/" << c.name;
        EXPECT_EQ(*n, c.expected) << c.org << "/" << c.name;
    }
}

TEST(ChooseTemplate, RefusesLengthsOutsideTheTable) {
    const struct {
        OrganizationKind kind;
        int org, name;
    } cases[] = {
        {OrganizationKind::Latin, 1, 3},    {OrganizationKind::Latin, 6, 1},  {OrganizationKind::Japanese, 5, 1},
        {OrganizationKind::Japanese, 0, 1}, {OrganizationKind::Latin, 2, 13},  // key 33 must not pass as 3 + 3
        {OrganizationKind::Latin, 3, 0},    {OrganizationKind::Japanese, 2, 4},
    };
    for (const auto& c : cases) EXPECT_FALSE(ChooseTemplate(c.kind, c.org, c.name).ok()) << c.org << "/" << c.name;
}

TEST(CheckRegistration, ChoosesTheTemplateForAcceptedTexts) {
    const struct {
        std::u16string org, name;
        int expected;
    } cases[] = {
        {u"ABCDE", u"甲乙丙", 1},
        {u"AB", u"甲", 12},
        {u"総務部", u"甲乙", 18},
        {u"船", u"甲", 24},
        {u"総務部", u"やまだ", 14},  // hiragana are double-byte
        {u"ＡＢ", u"山", 23},         // full-width letters are Japanese
    };
    for (const auto& c : cases) {
        const auto n = CheckRegistration(c.org, c.name);
        ASSERT_TRUE(n.ok()) << c.expected;
        EXPECT_EQ(n->templateNumber, c.expected);
        EXPECT_EQ(n->organization, c.org);
        EXPECT_EQ(n->personName, c.name);
    }
}

// What the registration stores is what the seal's fonts draw: a Latin
// organization's full-width letters half-width, look-alikes as their code
// page 932 twins.
TEST(CheckRegistration, StoresTextsAsTheSealDrawsThem) {
    const struct {
        std::u16string org, name, storedOrg, storedName;
        int templateNumber;
    } cases[] = {
        {u"AＢＣ", u"山田", u"ABC", u"山田", 7},
        {u"Aｂｃｄｅ", u"山", u"Abcde", u"山", 9},
        {u"ＡＢＣ", u"山田", u"ＡＢＣ", u"山田", 18},  // full-width first: a Japanese organization, drawn as typed
        {u"総A", u"山田", u"総A", u"山田", 19},         // a Japanese font draws the Latin letter
        {u"総\u301C", u"山\u2212", u"総\uFF5E", u"山\uFF0D", 19},
    };
    for (const auto& c : cases) {
        const auto r = CheckRegistration(c.org, c.name);
        ASSERT_TRUE(r.ok()) << c.templateNumber;
        EXPECT_EQ(r->organization, c.storedOrg);
        EXPECT_EQ(r->personName, c.storedName);
        EXPECT_EQ(r->templateNumber, c.templateNumber);
    }
}

// A Latin template draws its organization in a Latin font; what it cannot
// draw is refused here, before anything is saved, with the character named.
TEST(CheckRegistration, RefusesALatinOrganizationItsFontCannotDraw) {
    const struct {
        std::u16string org, named;
    } cases[] = {
        {u" 総務", u"「総」(U+7DCF)"},  // a leading blank makes it Latin
        {u"A総務", u"「総」(U+7DCF)"},
        {u"AB１", u"「１」(U+FF11)"},   // only letters are made half-width
        {u"ABｱ", u"「ｱ」(U+FF71)"},
    };
    for (const auto& c : cases) {
        const auto r = CheckRegistration(c.org, u"山田");
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error().find(c.named), std::u16string::npos);
        EXPECT_NE(r.error().find(u"組織名"), std::u16string::npos);
    }
}

// A field marker in a registered text would stop every later stamp.
TEST(CheckRegistration, RefusesFieldMarkersWithTheStampsMessage) {
    const struct {
        std::u16string org, name;
    } cases[] = {
        {u"*A", u"山田"}, {u"AB*H", u"山田"}, {u"A**B", u"山田"}, {u"総*C", u"山田"},
        {u"ABC", u"山*D"}, {u"ABC", u"山**"}, {u"A*Ｂ", u"山田"},  // full-width B made half-width first
    };
    for (const auto& c : cases) {
        const auto r = CheckRegistration(c.org, c.name);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error(), kFieldMarkerRefused);
    }
    for (const std::u16string org : {u"A*I", u"A*a", u"AB*", u"総*"}) EXPECT_TRUE(CheckRegistration(org, u"山田").ok());
}

TEST(CheckRegistration, GivesTheFirstFailingMessage) {
    const struct {
        std::u16string org, name, message;
    } cases[] = {
        {u"", u"", u"組織ｺｰﾄﾞが有りません。"},
        {u"", u"ABCDEFG", u"組織ｺｰﾄﾞが有りません。"},
        {u"総務人事課", u"山田", u"組織名が長すぎます。"},
        {u"ABCDEF", u"山田", u"組織名が長すぎます。"},
        {u"A", u"山田", u"組織名が短かすぎます。"},
        {u"A", u"", u"組織名が短かすぎます。"},
        {u"ABC", u"", u"名前が有りません。"},
        {u"ABC", u"Yamada", u"名前は漢字で入力して下さい。"},  // the kanji test comes before the length
        {u"ABC", u"1田", u"名前は漢字で入力して下さい。"},
        {u"ABC", u"ﾔﾏﾀﾞ", u"名前は漢字で入力して下さい。"},
        {u"ABC", u"山田太郎", u"名前が長すぎます。"},
    };
    for (const auto& c : cases) {
        const auto n = CheckRegistration(c.org, c.name);
        ASSERT_FALSE(n.ok()) << c.name.size();
        EXPECT_EQ(n.error(), c.message);
    }
}

TEST(CheckRegistration, RefusesCharactersShiftJisCannotHold) {
    const auto org = CheckRegistration(u"総\U0001F600", u"山田");
    ASSERT_FALSE(org.ok());
    EXPECT_NE(org.error().find(u"\U0001F600"), std::u16string::npos);
    const auto name = CheckRegistration(u"総務", u"山\u00E9");
    ASSERT_FALSE(name.ok());
    EXPECT_NE(name.error().find(u"\u00E9"), std::u16string::npos);
}

TEST(KindOfOrganization, OnlyTheFirstCharacterDecides) {
    EXPECT_EQ(KindOfOrganization(u"総A"), OrganizationKind::Japanese);
    EXPECT_EQ(KindOfOrganization(u"A総"), OrganizationKind::Latin);
    EXPECT_EQ(KindOfOrganization(u"ｿｳﾑ"), OrganizationKind::Latin);  // half-width katakana
    EXPECT_EQ(KindOfOrganization(u""), OrganizationKind::Latin);
}

}  // namespace
}  // namespace mokuza
