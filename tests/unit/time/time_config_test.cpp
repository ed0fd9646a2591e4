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

TEST(TimeServerFileTest, SourceThenConfigFolderThenUsersThenSystemsFile) {
    test::TempFolder root;
    const auto folder = [&](const char* name) {
        std::filesystem::create_directories(root / name);
        return root / name;
    };
    const SettingsFolders folders{.user = folder("user"), .scratch = {}, .system = {folder("office"), folder("vendor")}};
    const std::filesystem::path given = folder("given");
    const std::string source = "ntp://from-option";
    struct Case {
        const char* label;
        std::vector<const char*> filesIn;
        const std::string* source;
        const std::filesystem::path* config;
        std::string host;      // "" : the defaults
        const char* fileUsed;  // nullptr: none
    };
    for (const Case& c : {
             Case{"nothing anywhere", {}, nullptr, nullptr, std::string(kDefaultNtpHost), nullptr},
             Case{"second system folder", {"vendor"}, nullptr, nullptr, "vendor", "vendor"},
             Case{"first system folder first", {"vendor", "office"}, nullptr, nullptr, "office", "office"},
             Case{"the user's first", {"vendor", "office", "user"}, nullptr, nullptr, "user", "user"},
             Case{"--config first", {"office", "user", "given"}, nullptr, &given, "given", "given"},
             Case{"--config without one: the user's", {"office", "user"}, nullptr, &given, "user", "user"},
             Case{"--source reads no file", {"office", "user", "given"}, &source, &given, "from-option", nullptr},
         }) {
        for (const char* name : {"user", "office", "vendor", "given"}) std::filesystem::remove(root / name / kTimeServerFile);
        for (const char* name : c.filesIn) test::WriteFileBytes(root / name / kTimeServerFile, std::string("ntp://") + name + "\n");
        const auto chosen = ChooseTimeServiceSettings(c.source, c.config, folders);
        ASSERT_TRUE(chosen) << c.label;
        EXPECT_EQ(chosen->config.ntp.host, c.host) << c.label;
        EXPECT_EQ(chosen->file, c.fileUsed ? root / c.fileUsed / kTimeServerFile : std::filesystem::path()) << c.label;
    }
    // A bad file names itself in the message; a bad --source is refused.
    test::WriteFileBytes(root / "office" / kTimeServerFile, "gopher://x\n");
    std::filesystem::remove(root / "user" / kTimeServerFile);
    const auto bad = ChooseTimeServiceSettings(nullptr, nullptr, folders);
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.error().find(u"timeserver.dt"), std::u16string::npos);
    const std::string badSource = "gopher://x";
    EXPECT_FALSE(ChooseTimeServiceSettings(&badSource, nullptr, folders));
}

}  // namespace
}  // namespace mokuza
