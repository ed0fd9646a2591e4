// Which page stands for which help file, and where it is found.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_folder.h"
#include "ui/help_files.h"

namespace mokuza::ui {
namespace {

using mokuza::test::TempFolder;

TEST(HelpFiles, HelpNamesMapToTheShippedPages) {
    EXPECT_EQ(HelpPageName(kGuideHelpName), "mokuzahelp.html");
    EXPECT_EQ(HelpPageName(kProgramHelpName), "mokuzaprohelp.html");
}

TEST(HelpFiles, PagesAreFoundBesideTheProgramOrInTheInstalledShareFolder) {
    TempFolder root;
    const auto bin = root.path() / "bin";
    std::filesystem::create_directories(bin);
    // Neither: the place beside the program, so the viewer names it.
    EXPECT_EQ(HelpDocumentPath(kGuideHelpName, bin), bin / "help" / "mokuzahelp.html");
    // Installed.
    std::filesystem::create_directories(root.path() / "share" / "mokuzaex" / "help");
    std::filesystem::create_directories(bin / "help");
    mokuza::test::WriteFileBytes(root.path() / "share" / "mokuzaex" / "help" / "mokuzahelp.html", "<html>");
    EXPECT_EQ(HelpDocumentPath(kGuideHelpName, bin), bin.parent_path() / "share" / "mokuzaex" / "help" / "mokuzahelp.html");
    // Beside the program wins (build tree, portable install).
    mokuza::test::WriteFileBytes(bin / "help" / "mokuzahelp.html", "<html>");
    EXPECT_EQ(HelpDocumentPath(kGuideHelpName, bin), bin / "help" / "mokuzahelp.html");
}

TEST(HelpFiles, ProgramInTheRootFolderGetsOneSeparator) {
    EXPECT_EQ(HelpDocumentPath(kProgramHelpName, "/").string(), "/help/mokuzaprohelp.html");
}

TEST(HelpFiles, TheBuildTreeHoldsBothPages) {
    for (auto name : {kGuideHelpName, kProgramHelpName}) {
        const auto page = std::filesystem::path(MOKUZA_BINARY_DIR) / "app" / "help" / HelpPageName(name);
        EXPECT_TRUE(std::filesystem::is_regular_file(page)) << page;
    }
}

}  // namespace
}  // namespace mokuza::ui
