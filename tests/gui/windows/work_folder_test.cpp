// Where the settings go, and which page stands for which help file.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_folder.h"
#include "ui/help_files.h"
#include "ui/work_folder.h"

namespace mokuza::ui {
namespace {

using mokuza::test::TempFolder;

// ChooseWorkFolder takes the program folder and the pair of XDG_DATA_HOME and HOME values. It
// returns either a path or a UTF-16 error message.
TEST(WorkFolder, WritableProgramFolderIsTheWorkFolder) {
    TempFolder folder;
    auto chosen = ChooseWorkFolder(folder.path(), {folder.path() / "xdg", folder.path() / "home"});
    // The error's code units are narrowed one by one, only to print it.
    ASSERT_TRUE(chosen) << std::string(chosen.error().begin(), chosen.error().end());
    EXPECT_EQ(*chosen, folder.path());
    // The write test leaves nothing behind.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(WorkFolder, UnwritableProgramFolderFallsBackToTheUserDataFolder) {
    TempFolder folder;
    // A folder nobody can create files in, whoever runs the test (root too).
    const auto installed = folder.path() / "no-such-folder" / "bin";
    const std::string home = (folder.path() / "home").string();
    struct Case {
        const char* label;
        std::optional<std::string> xdgDataHome;
        std::filesystem::path expected;
    };
    // Only an absolute XDG_DATA_HOME is used. Unset, empty and relative values all fall back to
    // HOME/.local/share, and mokuzaex is appended in every case.
    for (const Case& c : {
             Case{"xdg set", (folder.path() / "data").string(), folder.path() / "data" / "mokuzaex"},
             Case{"xdg unset", std::nullopt, folder.path() / "home" / ".local" / "share" / "mokuzaex"},
             Case{"xdg empty", std::string(), folder.path() / "home" / ".local" / "share" / "mokuzaex"},
             Case{"xdg relative", std::string("data"), folder.path() / "home" / ".local" / "share" / "mokuzaex"},
         }) {
        auto chosen = ChooseWorkFolder(installed, {c.xdgDataHome, home});
        ASSERT_TRUE(chosen) << c.label;
        EXPECT_EQ(*chosen, c.expected) << c.label;
        // The chosen folder is created as well as named.
        EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << c.label;
    }
}

TEST(WorkFolder, NoWritablePlaceIsAFailureWithAMessage) {
    TempFolder folder;
    folder.write("file", "x");
    const auto installed = folder.path() / "no-such-folder";
    // No HOME at all.
    auto noHome = ChooseWorkFolder(installed, {std::nullopt, std::nullopt});
    ASSERT_FALSE(noHome);
    EXPECT_FALSE(noHome.error().empty());
    // A data folder that cannot be made: its parent is a file.
    auto blocked = ChooseWorkFolder(installed, {(folder.path() / "file").string(), std::nullopt});
    ASSERT_FALSE(blocked);
    EXPECT_NE(blocked.error().find(u"書き込めません"), std::u16string::npos);
}

TEST(HelpFiles, HelpNamesMapToTheShippedPages) {
    EXPECT_EQ(HelpPageName(kGuideHelpName), "mokuzahelp.html");
    EXPECT_EQ(HelpPageName(kProgramHelpName), "mokuzaprohelp.html");
}

// HelpDocumentPath looks beside the program first, then in ../share/mokuzaex/help. When neither
// holds the page, it falls back to the path beside the program.
TEST(HelpFiles, PagesAreFoundBesideTheProgramOrInTheInstalledShareFolder) {
    TempFolder root;
    const auto bin = root.path() / "bin";
    std::filesystem::create_directories(bin);
    // Neither: the place beside the program, so the viewer names it.
    EXPECT_EQ(HelpDocumentPath(kGuideHelpName, bin), bin / "help" / "mokuzahelp.html");
    // Installed.
    std::filesystem::create_directories(root.path() / "share" / "mokuzaex" / "help");
    // The empty help folder beside the program does not count; only the page file itself does.
    std::filesystem::create_directories(bin / "help");
    mokuza::test::WriteFileBytes(root.path() / "share" / "mokuzaex" / "help" / "mokuzahelp.html", "<html>");
    EXPECT_EQ(HelpDocumentPath(kGuideHelpName, bin), bin.parent_path() / "share" / "mokuzaex" / "help" / "mokuzahelp.html");
    // Beside the program wins (build tree, portable install).
    mokuza::test::WriteFileBytes(bin / "help" / "mokuzahelp.html", "<html>");
    EXPECT_EQ(HelpDocumentPath(kGuideHelpName, bin), bin / "help" / "mokuzahelp.html");
}

TEST(HelpFiles, ProgramInTheRootFolderGetsOneSeparator) {
    // With the program in /, the joined path has no doubled slash.
    EXPECT_EQ(HelpDocumentPath(kProgramHelpName, "/").string(), "/help/mokuzaprohelp.html");
}

TEST(HelpFiles, TheBuildTreeHoldsBothPages) {
    for (auto name : {kGuideHelpName, kProgramHelpName}) {
        // MOKUZA_BINARY_DIR is the build folder, whose app/help must hold both pages.
        const auto page = std::filesystem::path(MOKUZA_BINARY_DIR) / "app" / "help" / HelpPageName(name);
        EXPECT_TRUE(std::filesystem::is_regular_file(page)) << page;
    }
}

}  // namespace
}  // namespace mokuza::ui
