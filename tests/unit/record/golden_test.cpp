// Seals, readings and messages against the files written before any change
// to the record's code: a byte or a message that differs fails here.
#include <gtest/gtest.h>
#include <zlib.h>

#include "unit/record/golden_cases.h"

namespace mokuza {
namespace {

const std::filesystem::path kGoldenFolder = std::filesystem::path(MOKUZA_SOURCE_DIR) / "tests/fixtures/golden";

std::string ReadGzip(const std::filesystem::path& path) {
#ifdef _WIN32
    gzFile in = gzopen_w(path.c_str(), "rb");  // Windows paths are UTF-16
#else
    gzFile in = gzopen(path.c_str(), "rb");
#endif
    if (in == nullptr) return {};
    std::string bytes;
    char buffer[65536];
    int got;
    while ((got = gzread(in, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(got));
    gzclose(in);
    return bytes;
}

// Where two byte strings first differ, for a message a person can follow.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at byte " + std::to_string(i);
}

TEST(Golden, SealsOfTheTwentyFourTemplatesAreByteIdentical) {
    for (int n = 1; n <= test::kGoldenSeals; ++n) {
        const std::string golden = ReadGzip(kGoldenFolder / test::GoldenSealName(n));
        ASSERT_FALSE(golden.empty()) << "missing " << test::GoldenSealName(n);
        const std::string made = test::GoldenSeal(n);
        EXPECT_TRUE(made == golden) << test::GoldenSealName(n) << ": " << FirstDifference(made, golden);
    }
}

TEST(Golden, ReadingsOfTheSealsAreUnchanged) {
    std::vector<std::string> seals;
    for (int n = 1; n <= test::kGoldenSeals; ++n) seals.push_back(ReadGzip(kGoldenFolder / test::GoldenSealName(n)));
    EXPECT_EQ(test::GoldenReadings(seals), test::ReadFileBytes(kGoldenFolder / "readings.txt"));
}

TEST(Golden, RefusalAndFailureMessagesAreUnchanged) {
    EXPECT_EQ(test::GoldenMessages(), test::ReadFileBytes(kGoldenFolder / "messages.txt"));
}

}  // namespace
}  // namespace mokuza
