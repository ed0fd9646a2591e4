#include "core/sjis.h"

#include <gtest/gtest.h>

#include "core/cp932_twins.h"

namespace mokuza::sjis {
namespace {

TEST(Sjis, EncodesAsciiHalfWidthKatakanaAndKanjiWithTheirWidths) {
    const auto bytes = Encode(u"AB ｱ総務部");
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(*bytes, "AB \xB1\x91\x8D\x96\xB1\x95\x94");
    EXPECT_EQ(ByteCount(u"AB ｱ総務部"), 10u);
}

TEST(Sjis, RoundTripsEveryRepresentableCharacter) {
    std::size_t checked = 0;
    for (std::uint32_t c = 1; c < 0x10000; ++c) {
        const char16_t ch = static_cast<char16_t>(c);
        if (!IsEncodable(ch)) continue;
        const auto bytes = Encode(std::u16string(1, ch));
        ASSERT_TRUE(bytes.ok()) << c;
        EXPECT_EQ(bytes->size(), IsDoubleByte(ch) ? 2u : 1u) << c;
        // A character with a code page 932 twin reads back as the twin.
        ASSERT_EQ(Decode(*bytes), std::u16string(1, Cp932Twin(ch))) << "U+" << std::hex << c;
        ++checked;
    }
    // Code page 932 holds about 7,700 distinct characters.
    EXPECT_GT(checked, 7000u);
}

TEST(Sjis, RefusesWhatCodePage932CannotHold) {
    struct Case { const char* name; std::u16string text; std::size_t index; };
    const Case cases[] = {
        {"emoji", u"AB\U0001F600", 2},
        {"hangul", u"총", 0},
        {"cyrillic_extended", u"xӔ", 1},
        {"lone_surrogate", std::u16string(1, char16_t(0xD800)), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FirstUnencodable(c.text), c.index) << c.name;
        const auto bytes = Encode(c.text);
        EXPECT_FALSE(bytes.ok()) << c.name;
        EXPECT_NE(bytes.error().find(u"使用できない文字"), std::u16string::npos) << c.name;
    }
    // Named by code point too, since a refused character may look like one that passes.
    EXPECT_NE(Encode(u"AB😀").error().find(u"「😀」(U+1F600)"), std::u16string::npos);
    EXPECT_NE(Encode(u"x총").error().find(u"「총」(U+CD1D)"), std::u16string::npos);
    EXPECT_EQ(FirstUnencodable(u"総務部ABCｱ"), std::nullopt);
}

// What Linux input methods type where Windows has a look-alike: encoded as
// the code page 932 twin, read back as the twin.
TEST(Sjis, EncodesCharactersAsTheirCodePage932Twins) {
    struct Case { char16_t typed, twin; const char* bytes; };
    const Case cases[] = {
        {u'\u301C', u'\uFF5E', "\x81\x60"},  // 〜 wave dash
        {u'\u2212', u'\uFF0D', "\x81\x7C"},  // − minus sign
        {u'\u2014', u'\u2015', "\x81\x5C"},  // — em dash
        {u'\u2016', u'\u2225', "\x81\x61"},  // ‖ double vertical line
        {u'\u00A2', u'\uFFE0', "\x81\x91"},  // ¢
        {u'\u00A3', u'\uFFE1', "\x81\x92"},  // £
        {u'\u00AC', u'\uFFE2', "\x81\xCA"},  // ¬
    };
    for (const auto& c : cases) {
        const std::u16string typed(1, c.typed);
        ASSERT_TRUE(IsEncodable(c.typed)) << static_cast<int>(c.typed);
        EXPECT_TRUE(IsDoubleByte(c.typed)) << static_cast<int>(c.typed);
        EXPECT_EQ(FirstUnencodable(typed), std::nullopt);
        EXPECT_EQ(Encode(typed).value(), c.bytes) << static_cast<int>(c.typed);
        EXPECT_EQ(Encode(std::u16string(1, c.twin)).value(), c.bytes) << static_cast<int>(c.twin);
        EXPECT_EQ(Decode(c.bytes), std::u16string(1, c.twin));
    }
    EXPECT_EQ(Decode(Encode(u"9:00\u301C17:00").value()), u"9:00\uFF5E17:00");
    EXPECT_EQ(ByteCount(u"9:00\u301C17:00"), 11u);
    EXPECT_EQ(WithCp932Twins(u"a\u2212b\u301C"), u"a\uFF0Db\uFF5E");
}

TEST(Sjis, IsDoubleByteFollowsTheCodePage) {
    struct Case { char16_t c; bool doubleByte; };
    const Case cases[] = {
        {u'A', false}, {u'1', false}, {u' ', false}, {u'ｱ', false},   // ASCII, half-width katakana
        {u'甲', true}, {u'あ', true}, {u'ア', true}, {u'Ａ', true}, {u'　', true},
        {u'총', false},                                                // not in the code page
    };
    for (const auto& c : cases) EXPECT_EQ(IsDoubleByte(c.c), c.doubleByte) << static_cast<int>(c.c);
}

TEST(Sjis, DecodingArbitraryBytesGivesOneCharacterPerPairOrInvalidByte) {
    // 0x85 0x40 is a lead and a trail byte the code page leaves unassigned: one
    // character. 0x80 and 0xFF are never Shift_JIS. 0x81 before '*' (not a
    // trail byte) stands alone, and '*' survives.
    const std::string bytes("\x85\x40" "\x80" "\xFF" "\x81*A" "\x88\x9F", 9);
    std::vector<std::uint32_t> offsets;
    const std::u16string text = Decode(bytes, &offsets);
    EXPECT_EQ(text, std::u16string(u"\uFFFD\uFFFD\uFFFD\uFFFD*A亜"));
    EXPECT_EQ(offsets, (std::vector<std::uint32_t>{0, 2, 3, 4, 5, 6, 7}));
}

TEST(Sjis, LeadByteSwallowsTheLetterAfterIt) {
    // A lead byte right before "tox..." pairs with the 't': the marker is gone.
    const std::u16string text = Decode("\x88tox121xot");
    EXPECT_EQ(text.size(), 9u);
    EXPECT_EQ(text.find(u"tox121xot"), std::u16string::npos);
}

TEST(Sjis, TruncatedLeadByteAtTheEndIsOneReplacement) {
    EXPECT_EQ(Decode("A\x88"), u"A\uFFFD");
}

}  // namespace
}  // namespace mokuza::sjis
