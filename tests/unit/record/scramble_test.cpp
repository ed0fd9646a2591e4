/*
 * Checks ScrambleRecord on fixed UTF-16 strings, checks that scrambling twice gives back the input
 * at many lengths, and checks that a CR LF pair it tears apart is whole again after the second
 * pass.
 */
#include "record/scramble.h"

#include <gtest/gtest.h>

#include <random>

namespace mokuza::record {
namespace {

TEST(ScrambleRecord, ExchangesTheOddPairsAroundTheMiddle) {
    struct Case { std::u16string in, out; };
    // For "abcd" the first and third characters trade places while the second and fourth stay put.
    const Case cases[] = {
        {u"", u""},
        {u"a", u"a"},
        {u"abc", u"abc"},
        {u"abcd", u"cbad"},
        {u"abcdefghij", u"ibgdefchaj"},
        {u"abcdefghijkl", u"kbidgfehcjal"},
        {u"a         ", u"        a "},  // a one-character password moves to position 9
        {u"----------", u"----------"},
        {u"日本語の文", u"語本日の文"},
        {u"日本語の文書", u"文本語の日書"},
    };
    for (const auto& c : cases) EXPECT_EQ(ScrambleRecord(c.in), c.out) << c.in.size();
}

TEST(ScrambleRecord, UndoesItselfOnEveryLength) {
    std::mt19937 random(7);
    // Every length below 40, then 40, 137 and so on in steps of 97, up to 4017.
    for (std::size_t n = 0; n <= 4100; n += (n < 40 ? 1 : 97)) {
        std::u16string text(n, u' ');
        // Units from 1 to 0xD000 stay below the surrogate range and are never zero.
        for (auto& c : text) c = static_cast<char16_t>(random() % 0xD000 + 1);
        const auto once = ScrambleRecord(text);
        EXPECT_EQ(once.size(), n);
        EXPECT_EQ(ScrambleRecord(once), text) << n;
    }
}

TEST(ScrambleRecord, SplitCrLfPairsComeBackTogether) {
    const std::u16string text = u"一行目\r\n二行目\r\n三\r\n";
    const auto scrambled = ScrambleRecord(text);
    EXPECT_NE(scrambled.substr(3, 2), u"\r\n");  // the first line break is torn apart
    EXPECT_EQ(ScrambleRecord(scrambled), text);
}

}  // namespace
}  // namespace mokuza::record
