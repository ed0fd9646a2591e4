#include "core/seal_date.h"

#include <gtest/gtest.h>

namespace mokuza {
namespace {

TEST(ToSealDate, TakesTheLastEightCharactersWithFullStops) {
    struct Case { std::u16string in, out; };
    const Case cases[] = {
        {u"2006/08/25", u"06.08.25"},
        {u"06/08/25", u"06.08.25"},
        {u"2026-12-12", u"26.12.12"},
        {u"x99/01/01", u"99.01.01"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToSealDate(c.in), c.out);
}

TEST(ToSealDate, ShortTextNeverReadsOutside) {
    EXPECT_EQ(ToSealDate(u"6/9/1"), u"6/./1");
    EXPECT_EQ(ToSealDate(u""), u"");
}

// An input method in full-width mode types the date in full-width forms; the
// band's Latin font draws only their half-width twins.
TEST(HalfWidthSealDate, TurnsFullWidthDigitsSeparatorsAndLettersHalfWidth) {
    struct Case { std::u16string typed, date; };
    const Case cases[] = {
        {u"０６．０９．０１", u"06.09.01"},
        {u"06．09．01", u"06.09.01"},
        {u"０６／０９／０１", u"06/09/01"},
        {u"１２：３４：５６", u"12:34:56"},
        {u"ＡＢＣＤｅｆｇｈ", u"ABCDefgh"},
        {u"06.09.01", u"06.09.01"},
        {u"06－09－01", u"06－09－01"},  // other full-width forms stay, and are refused
    };
    for (const auto& c : cases) EXPECT_EQ(HalfWidthSealDate(c.typed), c.date);
}

TEST(CheckSealDateDrawable, RefusesWhatTheLatinBandCannotDraw) {
    for (const std::u16string date : {u"06.09.01", u"ABCDEFGH", u"12345678", u"06 09 01", u"~!@#$%^&"})
        EXPECT_TRUE(CheckSealDateDrawable(date).ok());
    struct Case { std::u16string date, named; };
    const Case cases[] = {
        {u"06－09－01", u"「－」(U+FF0D)"},
        {u"06年09月1", u"「年」(U+5E74)"},
        {u"ｱｲｳｴｵｶｷｸ", u"「ｱ」(U+FF71)"},  // half-width katakana are bytes a Latin font draws as accents
        {u"06.09.0\u00E9", u"(U+00E9)"},
        {u"06.09.\U0001F600", u"「\U0001F600」(U+1F600)"},
    };
    for (const auto& c : cases) {
        const Status s = CheckSealDateDrawable(c.date);
        ASSERT_FALSE(s.ok());
        EXPECT_NE(s.error().find(c.named), std::u16string::npos);
        EXPECT_EQ(s.error().rfind(u"日付の", 0), 0u);
    }
}

}  // namespace
}  // namespace mokuza
