// `mokuza time` run as a user runs it, against loopback servers.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>

#include "net/time/loopback_servers.h"
#include "support/temp_folder.h"

namespace mokuza {
namespace {

struct CommandRun {
    int status = -1;
    std::string output;  // stdout and stderr together
};

CommandRun RunInFolder(const std::filesystem::path& folder, const std::string& arguments) {
    const std::string command = "cd '" + folder.string() + "' && '" MOKUZA_BINARY_DIR "/cli/mokuza' time " +
                                arguments + " 2>&1";
    CommandRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

std::string NtpSource(const test::LoopbackNtpServer& server) {
    return "ntp://127.0.0.1:" + std::to_string(server.port());
}

TEST(TimeCommandTest, SourceOptionNamesTheServer) {
    test::TempFolder folder;
    test::LoopbackNtpServer ntp([](const std::string& r) { return test::NtpServerReply(r, 1156471503u); });
    const CommandRun run = RunInFolder(folder.path(), "--source " + NtpSource(ntp));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "serviceDate 2006/08/25\nserviceTime 11:05:03\nsource ntp " + NtpSource(ntp) + "\n");
}

TEST(TimeCommandTest, TimeServerFileOfTheCurrentFolder) {
    test::TempFolder folder;
    test::LoopbackHttpServer http(200, R"({"st": 1156471503.5})");
    folder.write("timeserver.dt", "http://127.0.0.1:" + std::to_string(http.port()) + "\r\n");
    const CommandRun run = RunInFolder(folder.path(), "");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("serviceTime 11:05:03\nsource json " + http.url() + "\n"), std::string::npos)
        << run.output;
}

TEST(TimeCommandTest, NoAnswerPrintsFallbackAndNoticeAndFails) {
    test::TempFolder folder;
    test::LoopbackNtpServer ntp(test::LoopbackNtpServer::Responder{});  // never answers
    folder.write("timeserver.dt", NtpSource(ntp) + "\n");
    const CommandRun run = RunInFolder(folder.path(), "");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("serviceTime 9:00:00\nsource none\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("timed out"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("日本標準時が取得出来ません。"), std::string::npos) << run.output;
}

TEST(TimeCommandTest, BadSourcesRefused) {
    test::TempFolder folder;
    EXPECT_EQ(RunInFolder(folder.path(), "--source ftp://x").status, 64);
    folder.write("timeserver.dt", "time.example.jp\n");
    const CommandRun run = RunInFolder(folder.path(), "");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("timeserver.dt"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace mokuza
