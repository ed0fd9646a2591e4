#pragma once
// The help documents. The program knows its help by two names:
// "mokuzahelp.chm", the user's guide the Help menu opens, and
// "mokuzaprohelp.chm", the program's own help file (F1 in the main window).
// Both are shipped as HTML pages and opened in the desktop's default viewer.

#include <filesystem>
#include <string_view>

namespace mokuza::ui {

inline constexpr std::string_view kGuideHelpName = "mokuzahelp.chm";
inline constexpr std::string_view kProgramHelpName = "mokuzaprohelp.chm";

// The HTML page that stands for a help name: "mokuzahelp.chm" ->
// "mokuzahelp.html", "mokuzaprohelp.chm" -> "mokuzaprohelp.html".
std::filesystem::path HelpPageName(std::string_view helpName);

// Where that page is: beside the program in help/ (the build tree and a
// portable install), else in ../share/mokuzaex/help/ (an installed program).
// When neither exists the first place is returned, so the viewer's own
// report names the file that is missing.
std::filesystem::path HelpDocumentPath(std::string_view helpName, const std::filesystem::path& programFolder);

}  // namespace mokuza::ui
