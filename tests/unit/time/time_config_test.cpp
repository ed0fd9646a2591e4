#include "time/time_config.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/temp_folder.h"

namespace mokuza {
namespace {

struct SourceCase {
    const char* name;
    const char* source;
    const char* jsonUrl;  // expected; "" when none
    const char* ntpHost;
    std::uint16_t ntpPort;
    // Test logs name the case instead of dumping its bytes.
    friend void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }
};

const SourceCase kSources[] = {
    {"HostRootGetsServicePath", "https://time.example.jp", "https://time.example.jp/cgi-bin/json", "ntp.nict.jp", 123},
    {"SlashRootGetsServicePath", "https://time.example.jp/", "https://time.example.jp/cgi-bin/json", "ntp.nict.jp",
     123},
    {"FullPathKept", "http://10.0.0.5:8080/cgi-bin/json", "http://10.0.0.5:8080/cgi-bin/json", "ntp.nict.jp", 123},
    {"OtherPathKept", "https://t.example.jp/time.json", "https://t.example.jp/time.json", "ntp.nict.jp", 123},
    {"SchemeAnyCase", "HTTPS://t.example.jp", "HTTPS://t.example.jp/cgi-bin/json", "ntp.nict.jp", 123},
    {"NtpHost", "ntp://ntp.example.jp", "", "ntp.example.jp", 123},
    {"NtpHostPort", "ntp://127.0.0.1:10123", "", "127.0.0.1", 10123},
    {"NtpIpv6", "ntp://[::1]:10123/", "", "::1", 10123},
};

class SourceTest : public ::testing::TestWithParam<SourceCase> {};

TEST_P(SourceTest, Applied) {
    TimeServiceConfig config;
    ASSERT_TRUE(ApplyTimeSource(GetParam().source, config));
    EXPECT_EQ(config.jsonUrl, GetParam().jsonUrl);
    EXPECT_EQ(config.ntp.host, GetParam().ntpHost);
    EXPECT_EQ(config.ntp.port, GetParam().ntpPort);
}

INSTANTIATE_TEST_SUITE_P(Forms, SourceTest, ::testing::ValuesIn(kSources),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SourceTest, BadFormsRefusedWithTheirText) {
    for (const char* bad : {"time.example.jp", "ftp://t.example.jp", "https://", "https:///cgi-bin/json",
                            "ntp://", "ntp://h:0", "ntp://h:70000", "ntp://h:12x", "ntp://h/path",
                            "https://user@t.example.jp", "https://t.example.jp/a b", "ntp://[::1"}) {
        TimeServiceConfig config;
        const Status applied = ApplyTimeSource(bad, config);
        ASSERT_FALSE(applied) << bad;
        EXPECT_NE(applied.error().find(u"読めません"), std::u16string::npos) << bad;
        EXPECT_TRUE(config.jsonUrl.empty()) << bad;
        EXPECT_EQ(config.ntp.host, kDefaultNtpHost) << bad;
    }
}

TEST(TimeServerFileTest, MissingFileGivesNationalNtpOnly) {
    test::TempFolder folder;
    const auto config = ReadTimeServerFile(folder.path());
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->jsonUrl.empty());
    EXPECT_EQ(NtpSourceName(config->ntp), "ntp://ntp.nict.jp:123");
    EXPECT_EQ(config->deadline, kTimeServiceDeadline);
}

TEST(TimeServerFileTest, ReadsLinesWithCrLfBomAndComments) {
    test::TempFolder folder;
    folder.write(kTimeServerFile,
                 "\xEF\xBB\xBF# our own host\r\n  https://time.example.jp  \r\n\r\nntp://ntp.example.jp:1123\r\n");
    const auto config = ReadTimeServerFile(folder.path());
    ASSERT_TRUE(config) << std::string(config.error().begin(), config.error().end());
    EXPECT_EQ(config->jsonUrl, "https://time.example.jp/cgi-bin/json");
    EXPECT_EQ(NtpSourceName(config->ntp), "ntp://ntp.example.jp:1123");
}

TEST(TimeServerFileTest, BadLineRefusesTheFile) {
    test::TempFolder folder;
    folder.write(kTimeServerFile, "https://time.example.jp\r\nsmtp://x\r\n");
    const auto config = ReadTimeServerFile(folder.path());
    ASSERT_FALSE(config);
    EXPECT_EQ(config.error().rfind(u"timeserver.dt", 0), 0u);
}

TEST(TimeServerFileTest, CommandLineSourceOverridesTheFile) {
    test::TempFolder folder;
    folder.write(kTimeServerFile, "ntp://ntp.example.jp\r\n");
    const std::string source = "https://time.example.jp";
    const auto chosen = ChooseTimeServiceConfig(&source, folder.path());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->jsonUrl, "https://time.example.jp/cgi-bin/json");
    EXPECT_EQ(chosen->ntp.host, kDefaultNtpHost);
    const auto fromFile = ChooseTimeServiceConfig(nullptr, folder.path());
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->ntp.host, "ntp.example.jp");
    const std::string bad = "gopher://x";
    EXPECT_FALSE(ChooseTimeServiceConfig(&bad, folder.path()));
}

}  // namespace
}  // namespace mokuza
