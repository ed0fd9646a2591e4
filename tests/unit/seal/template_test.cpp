// The byte contract of the 24 templates: what personalisation and the hidden
// record rely on, checked in every template.

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "seal/metafile_records.h"
#include "seal/template.h"
#include "seal_test_support.h"
#include "support/temp_folder.h"

namespace mokuza {
namespace {

using test::OnlyMarker;
using test::Sjis;
using test::Template;
using wmf::ReadU16;
using wmf::ReadU32;
using wmf::Record;

// The hidden record is written from here to here inside the bitmap's pixels.
constexpr std::size_t kRecordFirstByte = 15999;
constexpr std::size_t kRecordLastByte = 25000;

// Templates 1–12 are Latin and 13–24 are Japanese. (n − 1) % 4 cycles through four placeholder
// widths, for example n = 18 → 17 % 4 = 1 → "ｒｕｖ".
std::u16string OrgPlaceholder(int n) {
    static const char16_t* latin[] = {u"LABOH", u"LABO", u"LAB", u"LA"};
    static const char16_t* japanese[] = {u"ｒｕｖ長", u"ｒｕｖ", u"船橋", u"船"};
    // (GCC 12 with -fsanitize=undefined miscompiles "(c ? a : b)[i]" over arrays.)
    const char16_t* const* table = latin;
    if (n > 12) table = japanese;
    return table[(n - 1) % 4];
}

// (n − 1) % 12 / 4 gives three-character names for templates 1–4, two for 5–8 and one for 9–12,
// and repeats for 13–24. For example, 24 → 11 / 4 = 2 → "甲".
std::u16string NamePlaceholder(int n) {
    static const char16_t* names[] = {u"甲乙丙", u"甲乙", u"甲"};
    return names[((n - 1) % 12) / 4];
}

// The number is written with two digits, so 7 → "seal07.wmf". The sixteen-byte buffer is enough
// for this name.
std::string TemplateFileName(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "seal%02d.wmf", n);
    return name;
}

class EveryTemplate : public ::testing::TestWithParam<int> {};

// The placeable header checksum is the XOR of its first ten 16-bit words, stored at byte 20. The
// standard header that follows at byte 22 must agree with the records. Its file size counts 16-bit
// words after those 22 bytes. Its object count equals the number of create records, and its
// largest-record field is in words. The final record must be the six-byte end record, with nothing
// after it.
TEST_P(EveryTemplate, HeadersAgreeWithTheRecords) {
    const std::string_view file = Template(GetParam()).bytes;
    ASSERT_GT(file.size(), wmf::kFirstRecordOffset);
    EXPECT_EQ(ReadU32(file, 0), wmf::kPlaceableKey);
    std::uint16_t checksum = 0;
    for (std::size_t i = 0; i < 10; ++i) checksum ^= ReadU16(file, 2 * i);
    EXPECT_EQ(ReadU16(file, 20), checksum);
    EXPECT_EQ(ReadU16(file, 14), 1440) << "units per inch";

    const auto records = wmf::ReadRecords(file);
    ASSERT_TRUE(records.ok());
    const auto& last = records->back();
    EXPECT_EQ(last.function, 0);
    EXPECT_EQ(last.bytes, 6u);
    EXPECT_EQ(last.offset + last.bytes, file.size()) << "nothing after the end record";

    std::size_t largest = 0, created = 0;
    for (const auto& r : *records) {
        largest = std::max(largest, r.bytes / 2);
        const auto f = static_cast<Record>(r.function);
        if (f == Record::kCreatePenIndirect || f == Record::kCreateBrushIndirect || f == Record::kCreateFontIndirect) ++created;
    }
    EXPECT_EQ(ReadU16(file, 22), 1) << "type";
    EXPECT_EQ(ReadU16(file, 24), 9) << "header words";
    EXPECT_EQ(ReadU16(file, 26), 0x0300) << "version";
    EXPECT_EQ(ReadU32(file, 28), (file.size() - 22) / 2) << "file size in words";
    EXPECT_EQ(ReadU16(file, 32), created) << "objects (none is ever deleted)";
    EXPECT_EQ(ReadU32(file, 34), largest) << "largest record";
}

// State-setting records are skipped, and the first record that draws must be a DibStretchBlt using
// SRCCOPY. Its parameters start six bytes into the record, after the 32-bit size and the 16-bit
// function. The bitmap must be 24-bit, uncompressed and bottom-up, and its pixel bytes must cover
// the whole hidden record range.
TEST_P(EveryTemplate, BitmapIsTheFirstDrawingAndHoldsTheRecordRoom) {
    const std::string_view file = Template(GetParam()).bytes;
    const auto records = wmf::ReadRecords(file);
    ASSERT_TRUE(records.ok());
    const wmf::RecordView* bitmap = nullptr;
    for (const auto& r : *records) {
        const auto f = static_cast<Record>(r.function);
        if (f == Record::kSetMapMode || f == Record::kSetWindowOrg || f == Record::kSetWindowExt ||
            f == Record::kSetBkMode || f == Record::kSetTextAlign)
            continue;
        ASSERT_EQ(f, Record::kDibStretchBlt) << "first drawing record";
        bitmap = &r;
        break;
    }
    ASSERT_NE(bitmap, nullptr);
    const std::size_t params = bitmap->offset + 6;
    EXPECT_EQ(ReadU32(file, params), wmf::kRopSrcCopy);
    const std::size_t info = params + wmf::kDibStretchBltFixedBytes;
    EXPECT_EQ(ReadU32(file, info), 40u) << "BITMAPINFOHEADER";
    const auto width = static_cast<std::int32_t>(ReadU32(file, info + 4));
    const auto height = static_cast<std::int32_t>(ReadU32(file, info + 8));
    EXPECT_GT(height, 0) << "bottom-up";
    EXPECT_EQ(ReadU16(file, info + 14), 24) << "bits per pixel";
    EXPECT_EQ(ReadU32(file, info + 16), 0u) << "uncompressed";

    const std::size_t pixels = info + 40;
    // Each row is padded to a multiple of four bytes, so a width of 10 → 30 bytes → 32.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    const std::size_t pixelEnd = pixels + rowBytes * static_cast<std::size_t>(height);
    EXPECT_LE(pixelEnd, bitmap->offset + bitmap->bytes);
    EXPECT_LE(pixels, kRecordFirstByte);
    EXPECT_GT(pixelEnd, kRecordLastByte);
    // No pixel byte may be a Shift JIS lead byte.
    for (std::size_t i = pixels; i < pixelEnd; ++i)
        ASSERT_FALSE(sjis::IsLeadByte(static_cast<unsigned char>(file[i]))) << "pixel byte at " << i;
}

// Each marker is checked together with its dummy value, whose length matches the field width that
// personalisation fills. Counting every '*' followed by A–H across the whole file, pixels
// included, must give exactly eight, so nothing else in the file looks like a marker.
TEST_P(EveryTemplate, EveryMarkerOnceAndNoOtherStarLetter) {
    const std::string_view file = Template(GetParam()).bytes;
    for (const char* marker : {"*A", "*B", "*C", "*D01", "*E123456", "*F12345678", "*G12345678", "*H1234"})
        OnlyMarker(file, marker);
    int starLetters = 0;
    for (std::size_t p = 0; p + 1 < file.size(); ++p)
        if (file[p] == '*' && file[p + 1] >= 'A' && file[p + 1] <= 'H') ++starLetters;
    EXPECT_EQ(starLetters, 8);
}

TEST_P(EveryTemplate, PlaceholdersLieBackOffsetBeforeTheirMarkers) {
    const int n = GetParam();
    const SealTemplate t = Template(n);
    const std::string_view file = t.bytes;
    struct Case {
        const char* marker;
        std::size_t backOffset, width;
        std::string placeholder;
    };
    const Case cases[] = {
        {"*A", t.orgBackOffset, t.orgWidth, Sjis(OrgPlaceholder(n))},
        {"*B", t.dateBackOffset, t.dateWidth, "06.08.25"},
        {"*C", t.nameBackOffset, t.nameWidth, Sjis(NamePlaceholder(n))},
    };
    for (const auto& c : cases) {
        const std::size_t marker = OnlyMarker(file, c.marker);
        // Asserting this first keeps the unsigned subtraction below from wrapping.
        ASSERT_LE(c.backOffset, marker) << c.marker;
        EXPECT_EQ(file.substr(marker - c.backOffset, c.placeholder.size()), c.placeholder) << c.marker;
        EXPECT_EQ(c.width, c.placeholder.size()) << c.marker;
    }
}

// Each visible text is one clipped record; its advances carry the spacing, one
// per byte, the second byte of a double-byte character taking none.
TEST_P(EveryTemplate, VisibleTextsAreClippedWithOneAdvancePerByte) {
    const int n = GetParam();
    const std::string_view file = Template(n).bytes;
    const auto records = wmf::ReadRecords(file);
    ASSERT_TRUE(records.ok());
    for (const std::string& placeholder : {Sjis(OrgPlaceholder(n)), std::string("06.08.25"), Sjis(NamePlaceholder(n))}) {
        int found = 0;
        for (const auto& r : *records) {
            const auto span = wmf::ExtTextOutString(file, r);
            if (!span || file.substr(span->offset, span->bytes) != placeholder) continue;
            ++found;
            EXPECT_EQ(ReadU16(file, r.offset + 12), wmf::kEtoClipped);
            const std::size_t advances = span->offset + (span->bytes + 1) / 2 * 2;
            EXPECT_EQ(r.offset + r.bytes, advances + 2 * span->bytes) << "one advance per byte";
            for (std::size_t i = 0; i < span->bytes; ++i) {
                const bool lead = sjis::IsLeadByte(static_cast<unsigned char>(file[span->offset + i]));
                EXPECT_GT(ReadU16(file, advances + 2 * i), 0);
                if (lead) {
                    ++i;
                    EXPECT_EQ(ReadU16(file, advances + 2 * i), 0) << "second byte of a double-byte char";
                }
            }
        }
        EXPECT_EQ(found, 1);
    }
}

// Range is half-open, so the suite runs templates 1 to 24.
INSTANTIATE_TEST_SUITE_P(Seal, EveryTemplate, ::testing::Range(1, 25));

// 32767 is the largest value a 16-bit signed template number can hold.
TEST(TemplateLookup, RefusesNumbersOutsideOneToTwentyFour) {
    for (int n : {0, 25, -1, 32767}) {
        const auto t = LookupTemplate(n);
        ASSERT_FALSE(t.ok()) << n;
        EXPECT_FALSE(t.error().empty());
    }
}

// The bytes compiled into the program must equal the template files under resources/templates.
TEST(TemplateLookup, BuiltInBytesAreTheShippedFiles) {
    for (int n = 1; n <= 24; ++n) {
        const auto shipped = test::ReadFileBytes(std::filesystem::path(MOKUZA_SOURCE_DIR) / "resources/templates" / TemplateFileName(n));
        EXPECT_TRUE(Template(n).bytes == shipped) << "template " << n << " differs from the shipped file; rebuild";
    }
}

// The generator runs through the shell into a temporary folder. It must exit with zero and
// reproduce every shipped file exactly.
TEST(TemplateGenerator, WritesTheShippedFilesByteForByte) {
    test::TempFolder out;
    const std::string command = std::string(MOKUZA_BINARY_DIR) + "/tools/mokuza_template_gen " + out.path().string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (int n = 1; n <= 24; ++n) {
        const std::string name = TemplateFileName(n);
        const auto fresh = out.read(name);
        const auto shipped = test::ReadFileBytes(std::filesystem::path(MOKUZA_SOURCE_DIR) / "resources/templates" / name);
        EXPECT_TRUE(fresh == shipped) << name << ": run mokuza_template_gen resources/templates and commit the files";
    }
}

// Each damaged copy breaks one rule. One bit of the checksum word is flipped. The first record's
// 32-bit size is zeroed. Setting that size's top byte to 0x7F makes the record extend past the
// file. Dropping the last six bytes removes the end record.
TEST(MetafileRecords, RefusesDamagedFiles) {
    const std::string good(Template(2).bytes);
    std::string badChecksum = good;
    badChecksum[20] ^= 1;
    std::string zeroSize = good;
    for (int i = 0; i < 4; ++i) zeroSize[wmf::kFirstRecordOffset + i] = 0;
    std::string hugeSize = good;
    hugeSize[wmf::kFirstRecordOffset + 3] = 0x7F;
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header only", good.substr(0, 30)},
        {"checksum", badChecksum},
        {"record of size 0", zeroSize},
        {"record past the end", hugeSize},
        {"no end record", good.substr(0, good.size() - 6)},
    };
    for (const auto& c : cases) EXPECT_FALSE(wmf::ReadRecords(c.bytes).ok()) << c.what;
    EXPECT_TRUE(wmf::ReadRecords(good).ok());
}

}  // namespace
}  // namespace mokuza
