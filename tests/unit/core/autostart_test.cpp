// Start at login: the user's autostart entry, written, hidden and removed, and
// an admin's system-wide entry.

#include "core/autostart.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace mokuza {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// The environment points the user config home and the system config dirs into the temp root, and
// leaves data home, runtime dir and PATH unset. userEntry and systemEntry are where the user's and
// the admin's autostart files land under that layout.
class AutostartTest : public ::testing::Test {
protected:
    TempFolder root;
    SettingsEnvironment environment{
        .xdgConfigHome = (root / "config").string(),
        .xdgConfigDirs = (root / "etc-xdg").string(),
        .xdgDataHome = std::nullopt,
        .xdgRuntimeDir = std::nullopt,
        .home = (root / "home").string(),
        .path = std::nullopt,
    };
    fs::path userEntry = root / "config" / "autostart" / "mokuzaex.desktop";
    fs::path systemEntry = root / "etc-xdg" / "autostart" / "mokuzaex.desktop";
};

// The program path holds a blank, so the entry must quote it in Exec. Turning the setting off
// removes the file, and turning it off a second time is still reported as success.
TEST_F(AutostartTest, UninstalledProgramGetsAnEntryThatStartsItByItsFullPath) {
    EXPECT_FALSE(StartsAtLogin(environment));
    const fs::path program = root / "my build" / "app" / "mokuzaex";
    ASSERT_TRUE(SetStartsAtLogin(true, environment, program));
    EXPECT_TRUE(StartsAtLogin(environment));
    const std::string entry = test::ReadFileBytes(userEntry);
    EXPECT_NE(entry.find("[Desktop Entry]\n"), std::string::npos);
    EXPECT_NE(entry.find("Exec=\"" + program.string() + "\"\n"), std::string::npos) << entry;
    ASSERT_TRUE(SetStartsAtLogin(false, environment, program));
    EXPECT_FALSE(fs::exists(userEntry));
    EXPECT_FALSE(StartsAtLogin(environment));
    // Off again is no failure.
    EXPECT_TRUE(SetStartsAtLogin(false, environment, program));
}

// When a desktop file sits in share/applications under the program's prefix, the user entry is a
// byte-for-byte copy of it.
TEST_F(AutostartTest, InstalledProgramGetsItsDesktopEntry) {
    const fs::path prefix = root / "usr";
    fs::create_directories(prefix / "share" / "applications");
    const std::string installed = "[Desktop Entry]\nType=Application\nName=MokuzaEX\nExec=mokuzaex\n";
    test::WriteFileBytes(prefix / "share" / "applications" / "mokuzaex.desktop", installed);
    ASSERT_TRUE(SetStartsAtLogin(true, environment, prefix / "bin" / "mokuzaex"));
    EXPECT_EQ(test::ReadFileBytes(userEntry), installed);
}

// An admin entry alone makes the program start at login. Turning it off for this user writes a
// user entry with Hidden=true, and turning it on again undoes that.
TEST_F(AutostartTest, SystemWideEntryIsTurnedOffForOneUserByAHiddenEntry) {
    fs::create_directories(systemEntry.parent_path());
    test::WriteFileBytes(systemEntry, "[Desktop Entry]\nType=Application\nName=MokuzaEX\nExec=mokuzaex\n");
    EXPECT_TRUE(StartsAtLogin(environment));
    ASSERT_TRUE(SetStartsAtLogin(false, environment, "/usr/bin/mokuzaex"));
    EXPECT_FALSE(StartsAtLogin(environment));
    EXPECT_NE(test::ReadFileBytes(userEntry).find("Hidden=true"), std::string::npos);
    ASSERT_TRUE(SetStartsAtLogin(true, environment, "/usr/bin/mokuzaex"));
    EXPECT_TRUE(StartsAtLogin(environment));
    // The admin's file is never touched.
    EXPECT_EQ(test::ReadFileBytes(systemEntry), "[Desktop Entry]\nType=Application\nName=MokuzaEX\nExec=mokuzaex\n");
}

// A file stands where the config folder would be, so the entry cannot be written. The error must
// name the entry file, and the setting stays off.
TEST_F(AutostartTest, UnwritableAutostartFolderIsAFailureNamingTheFile) {
    test::WriteFileBytes(root / "config", "a file where the folder should be");
    Status set = SetStartsAtLogin(true, environment, "/usr/bin/mokuzaex");
    ASSERT_FALSE(set);
    EXPECT_NE(set.error().find(u"mokuzaex.desktop"), std::u16string::npos);
    EXPECT_FALSE(StartsAtLogin(environment));
}

}  // namespace
}  // namespace mokuza
