// The help is written once, in each subcommand's own file: "mokuza help"
// lists every subcommand, and "mokuza help X", "mokuza X --help" and
// "mokuza X -h" print the same text, in the locale's language.

#include <gtest/gtest.h>

#include <sstream>

#include "support/temp_folder.h"
#include "unit/cli/mokuza_run.h"

namespace mokuza {
namespace {

// The names under the "Commands:" heading of the general help.
std::vector<std::string> ListedCommands(const std::string& help, const std::string& heading) {
    std::vector<std::string> names;
    std::istringstream lines(help);
    bool inList = false;
    for (std::string line; std::getline(lines, line);) {
        if (line == heading) {
            inList = true;
            continue;
        }
        if (!inList) continue;
        if (line.rfind("  ", 0) != 0) break;
        std::istringstream words(line);
        std::string name;
        words >> name;
        names.push_back(name);
    }
    return names;
}

TEST(CommandHelp, EverySubcommandAgreesWithTheGeneralHelp) {
    test::TempFolder folder;
    for (const auto& [locale, heading, usage] : {std::tuple<std::string, std::string, std::string>{"LC_ALL=C.UTF-8", "Commands:", "Usage: mokuza "},
                                                 {"LC_ALL=ja_JP.UTF-8", "コマンド:", "使い方: mokuza "}}) {
        SCOPED_TRACE(locale);
        test::MokuzaOptions options;
        options.environment = locale;
        const auto general = test::RunMokuza(folder.path(), {"help"}, options);
        ASSERT_EQ(general.status, 0) << general.err;
        EXPECT_EQ(test::RunMokuza(folder.path(), {"--help"}, options).out, general.out);
        const auto names = ListedCommands(general.out, heading);
        for (const char* expected : {"version", "template", "seal", "time", "render", "read", "compare", "scan", "help"})
            EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected << " in: " << general.out;
        for (const auto& name : names) {
            SCOPED_TRACE(name);
            const auto viaHelp = test::RunMokuza(folder.path(), {"help", name}, options);
            EXPECT_EQ(viaHelp.status, 0);
            EXPECT_NE(viaHelp.out.find(usage + name), std::string::npos) << viaHelp.out;
            for (const char* flag : {"--help", "-h"}) {
                const auto viaFlag = test::RunMokuza(folder.path(), {name, flag}, options);
                EXPECT_EQ(viaFlag.status, 0) << flag;
                EXPECT_EQ(viaFlag.out, viaHelp.out) << flag;
            }
            // The one-line description in the list is the first line of its own help.
            const std::string firstLine = viaHelp.out.substr(0, viaHelp.out.find('\n'));
            EXPECT_NE(general.out.find(firstLine), std::string::npos) << firstLine;
        }
    }
    EXPECT_EQ(test::RunMokuza(folder.path(), {"help", "frobnicate"}).status, 64);
}

}  // namespace
}  // namespace mokuza
