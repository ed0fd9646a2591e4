// `mokuza time` and `mokuza seal --source` run as a user runs them, against
// loopback servers, with a home and system config folders of their own.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>

#include "net/time/loopback_servers.h"
#include "support/temp_folder.h"

namespace mokuza {
namespace {

// Result of one run of the program; status stays -1 when popen fails or the child does not exit
// normally, so a crash never looks like an exit code.
struct CommandRun {
    int status = -1;
    std::string output;  // stdout and stderr together
};

// Runs the built program through the shell from inside folder, so relative paths such as "--config
// ." and "-o s.wmf" resolve there. HOME and XDG_CONFIG_DIRS point into the folder and
// XDG_CONFIG_HOME is emptied, which, as the tests' expectations show, puts the user's file at
// home/.config/mokuzaex/timeserver.dt and the system's at etc-xdg/mokuzaex/timeserver.dt. The
// arguments go in unquoted, so the shell splits them on spaces, and "2>&1" puts messages into the
// same output the tests search.
CommandRun RunMokuza(const std::filesystem::path& folder, const std::string& arguments) {
    // The user's and the office's settings inside the test's folder, never
    // the real ones.
    const std::string command = "cd '" + folder.string() + "' && env HOME='" + (folder / "home").string() +
                                "' XDG_CONFIG_HOME= XDG_CONFIG_DIRS='" + (folder / "etc-xdg").string() +
                                "' '" MOKUZA_BINARY_DIR "/cli/mokuza' " + arguments + " 2>&1";
    CommandRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    const int raw = ::pclose(pipe);
    // pclose waits for the child; a death by signal maps to -1, the same as a failed start.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// Every `time` test goes through here, so the subcommand name is added in one place.
CommandRun RunInFolder(const std::filesystem::path& folder, const std::string& arguments) {
    return RunMokuza(folder, "time " + arguments);
}

std::string NtpSource(const test::LoopbackNtpServer& server) {
    return "ntp://127.0.0.1:" + std::to_string(server.port());
}

// 1156471503 is 02:05:03 UTC and prints as 11:05:03, nine hours later; with --source given, the
// output says timeserver.dt was skipped.
TEST(TimeCommandTest, SourceOptionNamesTheServer) {
    test::TempFolder folder;
    test::LoopbackNtpServer ntp([](const std::string& r) { return test::NtpServerReply(r, 1156471503u); });
    const CommandRun run = RunInFolder(folder.path(), "--source " + NtpSource(ntp));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "serviceDate 2006/08/25\nserviceTime 11:05:03\nsource ntp " + NtpSource(ntp) +
                              "\ntimeserver.dt not read (--source)\n");
}

TEST(TimeCommandTest, TimeServerFileOfTheUserThenTheSystemAndTheCurrentFolderOnlyThroughConfig) {
    test::TempFolder folder;
    // Three servers a minute apart, so the printed serviceTime alone shows which file was read;
    // the half seconds do not move the printed second.
    test::LoopbackHttpServer here(200, R"({"st": 1156471503.5})");    // 11:05:03
    test::LoopbackHttpServer office(200, R"({"st": 1156471563.5})");  // 11:06:03
    test::LoopbackHttpServer mine(200, R"({"st": 1156471623.5})");    // 11:07:03
    const auto line = [](const test::LoopbackHttpServer& server) {
        // Lines end in CRLF, and the expected output still has no carriage return before the next
        // line.
        return "http://127.0.0.1:" + std::to_string(server.port()) + "\r\n";
    };
    const auto officeFile = folder / "etc-xdg" / "mokuzaex" / "timeserver.dt";
    const auto userFile = folder / "home" / ".config" / "mokuzaex" / "timeserver.dt";
    std::filesystem::create_directories(officeFile.parent_path());
    std::filesystem::create_directories(userFile.parent_path());
    folder.write("timeserver.dt", line(here));
    test::WriteFileBytes(officeFile, line(office));
    struct Case {
        const char* label;
        const char* arguments;
        bool userHasOne;
        std::string expected;
    };
    // The cases run in order and share the files: the second case writes the user's file and the
    // third keeps it, so the third shows --config . taking the current folder's file over the
    // user's.
    for (const Case& c : {
             Case{"the office's", "", false,
                  "serviceTime 11:06:03\nsource json " + office.url() + "\ntimeserver.dt " + officeFile.string()},
             Case{"the user's first", "", true,
                  "serviceTime 11:07:03\nsource json " + mine.url() + "\ntimeserver.dt " + userFile.string()},
             Case{"--config names the current folder", "--config .", true,
                  "serviceTime 11:05:03\nsource json " + here.url() + "\ntimeserver.dt " +
                      (folder / "timeserver.dt").string()},
         }) {
        if (c.userHasOne) {
            test::WriteFileBytes(userFile, line(mine));
        } else {
            // remove returns false without an error when the file is absent, so the first case
            // also works on a fresh folder.
            std::filesystem::remove(userFile);
        }
        const CommandRun run = RunInFolder(folder.path(), c.arguments);
        EXPECT_EQ(run.status, 0) << c.label << ": " << run.output;
        // Searched as a substring because other lines, such as serviceDate, come before these.
        EXPECT_NE(run.output.find(c.expected + "\n"), std::string::npos) << c.label << ": " << run.output;
    }
}

// Exit statuses differ by cause: 1 when no source answers, while the next test gets 2 for a bad
// timeserver.dt and 64 for a refused --source.
TEST(TimeCommandTest, NoAnswerPrintsFallbackAndNoticeAndFails) {
    test::TempFolder folder;
    test::LoopbackNtpServer ntp(test::LoopbackNtpServer::Responder{});  // never answers
    folder.write("timeserver.dt", NtpSource(ntp) + "\n");
    const CommandRun run = RunInFolder(folder.path(), "--config .");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("serviceTime 9:00:00\nsource none\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("timed out"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("日本標準時が取得出来ません。"), std::string::npos) << run.output;
}

TEST(TimeCommandTest, BadSourcesRefused) {
    test::TempFolder folder;
    EXPECT_EQ(RunInFolder(folder.path(), "--source ftp://x").status, 64);
    // A bare host name without a scheme is refused, and the message names the file.
    folder.write("timeserver.dt", "time.example.jp\n");
    const CommandRun run = RunInFolder(folder.path(), "--config .");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("timeserver.dt"), std::string::npos) << run.output;
}

// The seal takes its stamp time from the source; read back as JSON, the dates show as two-digit
// year, month and day, "06.08.25".
TEST(SealCommandSourceTest, StampsWithTheServiceTimeOrFallsBack) {
    test::TempFolder folder;
    test::LoopbackNtpServer ntp([](const std::string& r) { return test::NtpServerReply(r, 1156471503u); });
    const CommandRun sealed =
        RunMokuza(folder.path(), "seal --org 総務部 --name 山田 --source " + NtpSource(ntp) + " -o s.wmf");
    ASSERT_EQ(sealed.status, 0) << sealed.output;
    const CommandRun read = RunMokuza(folder.path(), "read s.wmf --json");
    for (const char* field : {"\"sealDate\":\"06.08.25\"", "\"stampDate\":\"06.08.25\"", "\"stampTime\":\"11:05:03\""}) {
        EXPECT_NE(read.output.find(field), std::string::npos) << field << " in " << read.output;
    }

    // Nothing listening: the stamp goes ahead with 9:00:00 and the notice.
    const std::string closed = "ntp://127.0.0.1:" + std::to_string(test::ClosedPort(SOCK_DGRAM));
    const CommandRun fallback = RunMokuza(folder.path(), "seal --org 総務部 --name 山田 --source " + closed + " -o f.wmf");
    // Unlike `time`, which exits 1 without an answer, seal still succeeds and stamps 09:00:00.
    ASSERT_EQ(fallback.status, 0) << fallback.output;
    EXPECT_NE(fallback.output.find("日本標準時が取得出来ません。"), std::string::npos) << fallback.output;
    EXPECT_NE(RunMokuza(folder.path(), "read f.wmf --json").output.find("\"stampTime\":\"09:00:00\""), std::string::npos);

    EXPECT_EQ(RunMokuza(folder.path(), "seal --org 総務部 --name 山田 --source smtp://x -o g.wmf").status, 64);
}

}  // namespace
}  // namespace mokuza
