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
        {u" 総務", u"山田", 7},       // a leading blank makes a Latin organization of 3
        {u"ＡＢ", u"山", 23},         // full-width letters are Japanese
    };
    for (const auto& c : cases) {
        const auto n = CheckRegistration(c.org, c.name);
        ASSERT_TRUE(n.ok()) << c.expected;
        EXPECT_EQ(*n, c.expected);
    }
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
