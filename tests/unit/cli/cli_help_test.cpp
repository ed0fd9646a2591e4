// The help is written once, in each subcommand's own file: "mokuza help"
// lists every subcommand, and "mokuza help X", "mokuza X --help" and
// "mokuza X -h" print the same text, in the locale's language.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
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

#ifdef MOKUZA_TEST_REFERENCE
// The man page and the bash completion come from the same declarations:
// every command and option the help lists is in both.
TEST(CommandHelp, ManPageAndCompletionKnowEveryCommandAndOption) {
    test::TempFolder folder;
    const std::filesystem::path reference = std::filesystem::path(MOKUZA_BINARY_DIR) / "cli/reference";
    const std::string man = test::ReadFileBytes(reference / "mokuza.1");
    const std::string completion = (reference / "mokuza.bash").string();
    const auto complete = [&](const std::string& line) {
        // What bash offers for the last word of line.
        const std::string script = "cd '" + folder.path().string() + "'; source '" + completion + "'; COMP_WORDS=(" + line + "); COMP_CWORD=$((${#COMP_WORDS[@]}-1)); " +
                                   "[[ \"" + line + "\" == *' ' ]] && { COMP_WORDS+=(''); COMP_CWORD=$((COMP_CWORD+1)); }; " +
                                   "_mokuza; printf '%s\\n' \"${COMPREPLY[@]}\"";
        folder.write("complete.sh", script);
        std::string out;
        FILE* pipe = popen(("bash '" + (folder / "complete.sh").string() + "'").c_str(), "r");
        char buffer[256];
        for (std::size_t n; pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        if (pipe) pclose(pipe);
        return out;
    };
    const auto general = test::RunMokuza(folder.path(), {"help"});
    const std::string commands = complete("mokuza ");
    for (const auto& name : ListedCommands(general.out, "Commands:")) {
        SCOPED_TRACE(name);
        if (name == "help") continue;
        EXPECT_NE(man.find(".SS " + name + "\n"), std::string::npos);
        EXPECT_NE(commands.find(name + "\n"), std::string::npos) << commands;
        const std::string options = complete("mokuza " + name + " --");
        std::istringstream help(test::RunMokuza(folder.path(), {"help", name}).out);
        for (std::string word; help >> word;) {
            if (word.rfind("--", 0) != 0 || word == "--help") continue;
            const std::string option = word.substr(0, word.find_first_not_of("abcdefghijklmnopqrstuvwxyz-"));
            EXPECT_NE(options.find(option + "\n"), std::string::npos) << option << " in: " << options;
            std::string roff;
            for (char c : option) roff += c == '-' ? std::string("\\-") : std::string(1, c);
            EXPECT_NE(man.find(roff), std::string::npos) << option;
        }
    }
    EXPECT_EQ(complete("mokuza compare --password-file comp"), "complete.sh\n");  // a file after an option that takes one
    EXPECT_EQ(complete("mokuza seal --org "), "\n");                              // nothing to offer for an organization
}
#endif

}  // namespace
}  // namespace mokuza
