// "mokuza template" and "mokuza seal", run as the built program.

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include "seal/template.h"
#include "seal_test_support.h"
#include "support/temp_folder.h"

namespace mokuza {
namespace {

using test::OnlyMarker;
using test::Sjis;
using test::Template;

// status is -1 when the program did not exit normally; err holds everything it wrote to standard
// error.
struct Run {
    int status = -1;
    std::string err;
};

// Runs mokuza in folder with the given arguments (single-quoted for the shell).
Run Mokuza(const test::TempFolder& folder, const std::vector<std::string>& args) {
    // Runs from folder, so relative output paths and stray files land there; standard output is
    // discarded and standard error goes to stderr.txt.
    std::string command = "cd '" + folder.path().string() + "' && '" + std::string(MOKUZA_BINARY_DIR) + "/cli/mokuza'";
    for (const auto& a : args) command += " '" + a + "'";
    command += " 2>stderr.txt >/dev/null";
    const int raw = std::system(command.c_str());
    Run run;
    // Turns the wait status from std::system into the exit code.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.err = folder.read("stderr.txt");
    return run;
}

TEST(TemplateCommand, WritesTheTemplateUnchanged) {
    test::TempFolder folder;
    for (int n : {1, 13, 24}) {
        const auto run = Mokuza(folder, {"template", std::to_string(n), "-o", "t.wmf"});
        ASSERT_EQ(run.status, 0) << run.err;
        // Comparing with == inside EXPECT_TRUE makes a failure print only n rather than both
        // binary files.
        EXPECT_TRUE(folder.read("t.wmf") == Template(n).bytes) << n;
    }
}

// Template numbers outside 1 to 24 exit with 2, malformed command lines with 64, and a failed
// write with 1; every refusal names the program on standard error.
TEST(TemplateCommand, RefusesBadArguments) {
    test::TempFolder folder;
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"template", "25", "-o", "t.wmf"}, 2},
        {{"template", "0", "-o", "t.wmf"}, 2},
        {{"template", "3x", "-o", "t.wmf"}, 64},
        {{"template", "3"}, 64},
        {{"template", "3", "-o", "t.wmf", "--colour", "red"}, 64},
        {{"template", "3", "-o", "no/such/folder/t.wmf"}, 1},
    };
    for (const auto& c : cases) {
        const auto run = Mokuza(folder, c.args);
        EXPECT_EQ(run.status, c.status) << c.args[1];
        EXPECT_NE(run.err.find("mokuza: "), std::string::npos) << c.args[1];
    }
    // None of the refused runs may leave a partly written file behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "t.wmf"));
}

// Org, date and name sit at fixed offsets before their markers; the other fields start 2 bytes
// after theirs.
TEST(SealCommand, WritesThePersonalisedSealAndNoSettings) {
    test::TempFolder folder;
    const auto run = Mokuza(folder, {"seal", "--org", "ABCD", "--name", "甲乙丙", "--date", "24.01.09",
                                     "--user-code", "ABCDEFGHIJ", "-o", "seal.wmf"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string seal = folder.read("seal.wmf");
    const SealTemplate t = Template(2);
    ASSERT_EQ(seal.size(), t.bytes.size());
    EXPECT_EQ(seal.substr(OnlyMarker(t.bytes, "*A") - t.orgBackOffset, 4), "ABCD");
    EXPECT_EQ(seal.substr(OnlyMarker(t.bytes, "*B") - t.dateBackOffset, 8), "24.01.09");
    // Each of the three kanji takes 2 bytes in Shift JIS, 6 in all.
    EXPECT_EQ(seal.substr(OnlyMarker(t.bytes, "*C") - t.nameBackOffset, 6), Sjis(u"甲乙丙"));
    // The field after *D reads "02", matching the template used here.
    EXPECT_EQ(seal.substr(OnlyMarker(t.bytes, "*D") + 2, 2), "02");
    // Only the last six characters of the ten-character user code are written.
    EXPECT_EQ(seal.substr(OnlyMarker(t.bytes, "*E") + 2, 6), "EFGHIJ");
    EXPECT_EQ(seal.substr(OnlyMarker(t.bytes, "*H") + 2, 4), "3.0 ");
    // None of these files may appear in the working folder.
    for (const char* file : {"organi.dt", "namae.dt", "stpmode.dt", "dummyx.pic"})
        EXPECT_FALSE(std::filesystem::exists(folder / file)) << file;
}

TEST(SealCommand, DefaultsToTodayAndThisInstallation) {
    test::TempFolder folder;
    const auto run = Mokuza(folder, {"seal", "--org", "総務部", "--name", "山田", "-o", "seal.wmf"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string seal = folder.read("seal.wmf");
    const SealTemplate t = Template(18);
    // Without --date, the written date must still have the two-dot layout and differ from a fixed
    // value.
    const std::string date = seal.substr(OnlyMarker(t.bytes, "*B") - t.dateBackOffset, 8);
    EXPECT_EQ(date[2], '.');
    EXPECT_EQ(date[5], '.');
    EXPECT_NE(date, "06.08.25");
    const std::string code = seal.substr(OnlyMarker(t.bytes, "*E") + 2, 6);
    EXPECT_NE(code, "123456");
    for (char c : code) EXPECT_TRUE(c >= 'A' && c <= 'Z') << code;
}

TEST(SealCommand, RefusesWithTheRegistrationMessages) {
    test::TempFolder folder;
    const struct {
        std::string org, name, message;
    } cases[] = {
        {"", "", "組織ｺｰﾄﾞが有りません。"},
        {"ABCDEF", "山田", "組織名が長すぎます。"},
        {"A", "山田", "組織名が短かすぎます。"},
        {"総務", "", "名前が有りません。"},
        {"総務", "Yamada", "名前は漢字で入力して下さい。"},
        {"総務", "山田太郎", "名前が長すぎます。"},
        {"総務", "山\xF0\x9F\x98\x80", "使用できない文字"},
    };
    for (const auto& c : cases) {
        const auto run = Mokuza(folder, {"seal", "--org", c.org, "--name", c.name, "-o", "seal.wmf"});
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "seal.wmf"));
}

TEST(SealCommand, RefusesBadCommandLines) {
    test::TempFolder folder;
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"seal", "--org", "総務", "--name", "山田"}, 64},
        {{"seal", "--org", "総務", "--name", "山田", "-o", "s.wmf", "--colour", "red"}, 64},
        {{"seal", "--org", "総務", "--name", "山田", "-o", "s.wmf", "--date", "2024-01-09"}, 2},
        {{"seal", "--org", "総務", "--name", "山田", "-o", "s.wmf", "--user-code", "abcdef"}, 2},
        {{"seal", "--org", "総務", "--name", "山田", "-o", "s.wmf", "--org", "\xFF\xFE"}, 64},
        {{"seal", "--org", "総務", "--name", "山田", "-o", "no/such/folder/s.wmf"}, 1},
    };
    for (const auto& c : cases) {
        const auto run = Mokuza(folder, c.args);
        EXPECT_EQ(run.status, c.status) << c.args.back();
        EXPECT_NE(run.err.find("mokuza: "), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "s.wmf"));
}

}  // namespace
}  // namespace mokuza
