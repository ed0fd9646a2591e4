// The checked-in code page 932 tables against glibc's CP932 converter they
// were written from. Runs where glibc is: the point of the checked-in tables
// is that no other platform needs it.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/cp932_table.h"
#include "core/sjis.h"
#include "tools/cp932_from_iconv.h"

namespace mokuza::sjis {
namespace {

const tools::Cp932Tables& FromGlibc() {
    static const tools::Cp932Tables tables = tools::Cp932FromIconv();
    return tables;
}

TEST(Cp932Table, EqualsGlibcCharacterForCharacter) {
    const auto& glibc = FromGlibc();
    for (std::size_t b = 0; b < 256; ++b) EXPECT_EQ(cp932::kSingleByte[b], glibc.singleByte[b]) << "byte " << b;
    for (std::size_t i = 0; i < glibc.doubleByte.size(); ++i)
        EXPECT_EQ(cp932::kDoubleByte[i], glibc.doubleByte[i]) << "row " << i / cp932::kTrailColumns << " column " << i % cp932::kTrailColumns;
    ASSERT_EQ(cp932::kEncodings.size(), glibc.encodings.size());
    for (std::size_t i = 0; i < glibc.encodings.size(); ++i) {
        EXPECT_EQ(cp932::kEncodings[i].character, glibc.encodings[i].character) << i;
        EXPECT_EQ(cp932::kEncodings[i].code, glibc.encodings[i].code) << i;
    }
}

TEST(Cp932Table, CheckedInSourceIsWhatTheGeneratorWritesToday) {
    std::ifstream in(MOKUZA_SOURCE_DIR "/core/cp932_table.cpp", std::ios::binary);
    ASSERT_TRUE(in);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(text.str() == tools::Cp932TableSource(FromGlibc())) << "run tools/cp932_table_gen to regenerate core/cp932_table.cpp";
}

TEST(Cp932Table, HoldsBothCopiesOfTheDoubledSymbolsButWritesOne) {
    // U+2235 (because) sits at 0x81E6 and again in the NEC row at 0x879A;
    // U+2170 (small roman one) in the NEC-selected IBM rows at 0xEEEF and in
    // the IBM rows at 0xFA40. Both copies read back; Windows writes 0x81E6
    // and 0xFA40, and so do the tables.
    EXPECT_EQ(Decode("\x81\xE6\x87\x9A"), u"\u2235\u2235");
    EXPECT_EQ(Decode("\xEE\xEF\xFA\x40"), u"\u2170\u2170");
    EXPECT_EQ(*Encode(u"\u2235\u2170"), "\x81\xE6\xFA\x40");
}

TEST(Cp932Table, Byte0x80IsTheOneKnownDifferenceFromWindows) {
    // Windows' own code page 932 reads the lone byte 0x80 as U+0080; glibc
    // leaves it out, and the tables follow glibc, so a seal holding it reads
    // the same on every platform: as the replacement character. Nothing the
    // program writes contains it (U+0080 is not encodable).
    EXPECT_EQ(cp932::kSingleByte[0x80], kReplacement);
    EXPECT_EQ(Decode("\x80"), std::u16string(1, kReplacement));
    EXPECT_FALSE(IsEncodable(u'\u0080'));
}

}  // namespace
}  // namespace mokuza::sjis
