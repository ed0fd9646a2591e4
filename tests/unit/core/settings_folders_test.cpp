// Where the settings and scratch files live: the XDG folders of an installed
// program, a portable copy, the office's defaults, and the one move from the
// places earlier versions used.

#include "core/settings_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/settings.h"
#include "core/utf.h"
#include "support/temp_folder.h"

namespace mokuza {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Builds a std::string from the UTF-16 message one code unit at a time, narrowing each unit to
// char, so gtest can print an error text beside the case label.
std::string Text(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Uses lstat, so a symlink reports its own mode and not its target's. The mask 07777 keeps the
// permission, setuid, setgid and sticky bits and drops the file-type bits, so a directory open
// only to its owner compares equal to 0700. If lstat fails, a test failure names the path and the
// zero-initialized struct gives 0.
mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Each test gets a fresh temporary root holding a fake install folder bin with a program file in
// it. The environment points every XDG variable and HOME inside that root, so no test reads or
// writes the real user's folders.
class SettingsFoldersTest : public ::testing::Test {
protected:
    TempFolder root;
    // bin is built from root during member initialization, which follows declaration order, so
    // root must stay declared before it.
    fs::path bin = root / "bin";
    SettingsEnvironment environment;

    // The program file keeps bin from being empty, and later checks count bin's entries to prove
    // nothing else was written there. PATH lists bin between two system folders, so by default the
    // program counts as installed and not portable. An unset xdgConfigDirs lets the system folders
    // fall back to their default.
    void SetUp() override {
        fs::create_directories(bin);
        test::WriteFileBytes(bin / "mokuzaex", "program");
        environment = {
            .xdgConfigHome = (root / "config").string(),
            .xdgConfigDirs = std::nullopt,
            .xdgDataHome = (root / "data").string(),
            .xdgRuntimeDir = (root / "run").string(),
            .home = (root / "home").string(),
            .path = "/usr/local/bin:" + bin.string() + ":/usr/bin",
        };
    }
    // Only computes the folders. On failure it records a test failure with the message and returns
    // default-constructed folders, so the calling test can go on checking.
    SettingsFolders locate() {
        auto folders = LocateSettingsFolders(bin, environment);
        EXPECT_TRUE(folders) << (folders ? "" : Text(folders.error()));
        return folders ? *folders : SettingsFolders{};
    }
};

// The program is on PATH, so every case is an installed copy. An unset, empty or relative
// XDG_CONFIG_HOME falls back to HOME/.config. An unset or relative XDG_RUNTIME_DIR sends scratch
// files to the user's settings folder.
TEST_F(SettingsFoldersTest, InstalledProgramUsesTheUsersConfigAndRuntimeFolders) {
    struct Case {
        const char* label;
        std::optional<std::string> xdgConfigHome;
        std::optional<std::string> xdgRuntimeDir;
        fs::path user;
        fs::path scratch;
    };
    for (const Case& c : {
             Case{"both set", (root / "config").string(), (root / "run").string(), root / "config" / "mokuzaex",
                  root / "run" / "mokuzaex"},
             Case{"config unset", std::nullopt, (root / "run").string(), root / "home" / ".config" / "mokuzaex",
                  root / "run" / "mokuzaex"},
             Case{"config empty", std::string(), (root / "run").string(), root / "home" / ".config" / "mokuzaex",
                  root / "run" / "mokuzaex"},
             Case{"config relative", std::string("config"), (root / "run").string(),
                  root / "home" / ".config" / "mokuzaex", root / "run" / "mokuzaex"},
             // No runtime folder: the user's own settings folder takes the scratch files.
             Case{"runtime unset", (root / "config").string(), std::nullopt, root / "config" / "mokuzaex",
                  root / "config" / "mokuzaex"},
             Case{"runtime relative", (root / "config").string(), std::string("run"), root / "config" / "mokuzaex",
                  root / "config" / "mokuzaex"},
         }) {
        // environment is a fixture member, so each case overwrites both variables before the call,
        // and the other fields keep their SetUp values.
        environment.xdgConfigHome = c.xdgConfigHome;
        environment.xdgRuntimeDir = c.xdgRuntimeDir;
        auto folders = ChooseSettingsFolders(bin, environment);
        ASSERT_TRUE(folders) << c.label << ": " << Text(folders.error());
        EXPECT_FALSE(folders->portable) << c.label;
        EXPECT_EQ(folders->user, c.user) << c.label;
        EXPECT_EQ(folders->scratch, c.scratch) << c.label;
        // Made for this user alone; nothing written beside the program.
        EXPECT_EQ(ModeOf(c.user), 0700u) << c.label;
        EXPECT_EQ(ModeOf(c.scratch), 0700u) << c.label;
        // SetUp left exactly one entry in bin, the program file, so a count of 1 means
        // ChooseSettingsFolders created nothing beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(bin), fs::directory_iterator{}), 1) << c.label;
    }
}

// The cases give the rule. A "portable" marker makes a portable copy whether or not the program is
// on PATH. organi.dt or timeserver.dt beside a program off PATH also makes one. A settings file
// beside a program on PATH does not.
TEST_F(SettingsFoldersTest, PortableOnlyWithTheMarkerOrSettingsBesideAProgramOffPath) {
    struct Case {
        const char* label;
        const char* fileBeside;  // nullptr: none
        bool onPath;
        bool portable;
    };
    for (const Case& c : {
             Case{"nothing beside, off PATH", nullptr, false, false},
             Case{"nothing beside, on PATH", nullptr, true, false},
             Case{"marker, on PATH", "portable", true, true},
             Case{"marker, off PATH", "portable", false, true},
             Case{"settings, off PATH", "organi.dt", false, true},
             Case{"time server, off PATH", "timeserver.dt", false, true},
             // Left there by an earlier version that wrote beside the program.
             Case{"settings, on PATH", "namae.dt", true, false},
         }) {
        // Clears every file that can decide portability, so no case inherits the previous case's
        // file. fs::remove only returns false when the file is absent.
        for (const char* name : {"portable", "organi.dt", "namae.dt", "timeserver.dt"}) fs::remove(bin / name);
        if (c.fileBeside) test::WriteFileBytes(bin / c.fileBeside, "x\r\n");
        // "/usr/bin:/bin" leaves bin off PATH. The other value puts it on.
        environment.path = c.onPath ? "/usr/bin:" + bin.string() : std::string("/usr/bin:/bin");
        // The standalone check and the flag from LocateSettingsFolders must agree.
        EXPECT_EQ(IsPortableCopy(bin, environment), c.portable) << c.label;
        const SettingsFolders folders = locate();
        EXPECT_EQ(folders.portable, c.portable) << c.label;
        // A portable copy keeps both settings and scratch files beside the program. Otherwise the
        // user folder comes from the absolute XDG_CONFIG_HOME set in SetUp.
        if (c.portable) {
            EXPECT_EQ(folders.user, bin) << c.label;
            EXPECT_EQ(folders.scratch, bin) << c.label;
        } else {
            EXPECT_EQ(folders.user, root / "config" / "mokuzaex") << c.label;
        }
    }
}

// PATH names bin only through a symlink, and organi.dt beside the program would make an off-PATH
// copy portable. The expected false therefore shows that the link is resolved before PATH entries
// are compared with the program folder.
TEST_F(SettingsFoldersTest, PathEntryThroughASymlinkStillCountsAsOnPath) {
    fs::create_directory_symlink(bin, root / "linked-bin");
    test::WriteFileBytes(bin / "organi.dt", "ABCD\r\n");
    environment.path = (root / "linked-bin").string();
    EXPECT_FALSE(IsPortableCopy(bin, environment));
}

// With both XDG_CONFIG_HOME and HOME unset, no absolute base is left for the user folder, so
// locating fails and the message must mention HOME.
TEST_F(SettingsFoldersTest, NoHomeAndNoConfigFolderIsAFailureWithAMessage) {
    environment.xdgConfigHome = std::nullopt;
    environment.home = std::nullopt;
    auto folders = LocateSettingsFolders(bin, environment);
    ASSERT_FALSE(folders);
    EXPECT_NE(folders.error().find(u"HOME"), std::u16string::npos);
}

// A plain file stands where the config folder belongs. Locating still succeeds because it only
// computes paths. PrepareSettingsFolders cannot create config/mokuzaex, and its error names that
// folder, while folders.user still points there for reading.
TEST_F(SettingsFoldersTest, UnwritableConfigFolderIsNamedAndTheFoldersStillSayWhereToRead) {
    test::WriteFileBytes(root / "config", "a file where the folder should be");
    SettingsFolders folders = locate();
    Status prepared = PrepareSettingsFolders(folders);
    ASSERT_FALSE(prepared);
    // u16 turns the path into UTF-16 so it can be searched for in the message.
    EXPECT_NE(prepared.error().find(u16((root / "config" / "mokuzaex").string())), std::u16string::npos);
    EXPECT_EQ(folders.user, root / "config" / "mokuzaex");
}

// First half: a symlink at the scratch path is not used, and scratch falls back to the user
// folder. Second half: a real directory there is kept but closed to mode 0700.
TEST_F(SettingsFoldersTest, RuntimeFolderNotOursIsNotUsedForScratchFiles) {
    fs::create_directories(root / "run");
    // Another user's trick: our scratch folder's name as a symlink to their folder.
    fs::create_directories(root / "elsewhere");
    // The link's target is a real, existing directory, so following the link would show an
    // ordinary folder. Only a check of the link itself catches it.
    fs::create_directory_symlink(root / "elsewhere", root / "run" / "mokuzaex");
    SettingsFolders folders = locate();
    ASSERT_TRUE(PrepareSettingsFolders(folders));
    EXPECT_EQ(folders.scratch, folders.user);
    // A folder of ours that others could enter is closed again.
    fs::remove(root / "run" / "mokuzaex");
    fs::create_directory(root / "run" / "mokuzaex");
    // fs::perms::all is 0777, open to every user.
    fs::permissions(root / "run" / "mokuzaex", fs::perms::all);
    folders = locate();
    ASSERT_TRUE(PrepareSettingsFolders(folders));
    EXPECT_EQ(folders.scratch, root / "run" / "mokuzaex");
    EXPECT_EQ(ModeOf(folders.scratch), 0700u);
}

// The cases give the rule. Settings from the data folder or from beside the program move into the
// user's folder, and when both exist, the copy beside the program wins. If the user already has an
// organi.dt, nothing moves and both old copies stay.
TEST_F(SettingsFoldersTest, EarlierSettingsAreMovedOnceAndNeverOverTheUsersOwn) {
    struct Case {
        const char* label;
        bool besideProgram;  // on PATH, as `cmake --install --prefix ~/.local` left them
        bool inDataFolder;
        bool userHasOwn;
        std::string expectedOrganization;
    };
    for (const Case& c : {
             Case{"data folder", false, true, false, "DATA\r\n"},
             Case{"beside program", true, false, false, "BIN\r\n"},
             Case{"both: beside program first", true, true, false, "BIN\r\n"},
             Case{"user has own", true, true, true, "OWN\r\n"},
         }) {
        // Each case starts with no config or data folder and no old settings beside the program.
        // The program file itself is left in place.
        for (const fs::path& folder : {root / "config", root / "data"}) fs::remove_all(folder);
        for (const char* name : {"organi.dt", "namae.dt", "stpmode.dt"}) fs::remove(bin / name);
        if (c.besideProgram) {
            test::WriteFileBytes(bin / "organi.dt", "BIN\r\n");
            // Only the beside-program source holds stpmode.dt, and only the data folder holds
            // namae.dt.
            test::WriteFileBytes(bin / "stpmode.dt", " 5 \r\n");
        }
        if (c.inDataFolder) {
            fs::create_directories(root / "data" / "mokuzaex");
            test::WriteFileBytes(root / "data" / "mokuzaex" / "organi.dt", "DATA\r\n");
            test::WriteFileBytes(root / "data" / "mokuzaex" / "namae.dt", "NAME\r\n");
        }
        if (c.userHasOwn) {
            fs::create_directories(root / "config" / "mokuzaex");
            test::WriteFileBytes(root / "config" / "mokuzaex" / "organi.dt", "OWN\r\n");
        }
        auto folders = ChooseSettingsFolders(bin, environment);
        ASSERT_TRUE(folders) << c.label << ": " << Text(folders.error());
        EXPECT_EQ(test::ReadFileBytes(folders->user / "organi.dt"), c.expectedOrganization) << c.label;
        if (!c.userHasOwn) {
            // Moved, not copied: nothing stays beside the program, an emptied
            // data folder goes.
            EXPECT_FALSE(fs::exists(bin / "organi.dt")) << c.label;
            // The emptied data folder is checked only in the data-folder-only case.
            if (!c.besideProgram) {
                EXPECT_FALSE(fs::exists(root / "data" / "mokuzaex")) << c.label;
            }
        } else {
            EXPECT_TRUE(fs::exists(bin / "organi.dt")) << c.label;
            EXPECT_TRUE(fs::exists(root / "data" / "mokuzaex" / "organi.dt")) << c.label;
        }
        // Moving old settings out of bin must leave the program file beside them.
        EXPECT_TRUE(fs::exists(bin / "mokuzaex")) << c.label;
        // A second start moves nothing more.
        auto again = ChooseSettingsFolders(bin, environment);
        ASSERT_TRUE(again) << c.label;
        EXPECT_EQ(test::ReadFileBytes(again->user / "organi.dt"), c.expectedOrganization) << c.label;
    }
}

// Each absolute entry of XDG_CONFIG_DIRS gets "mokuzaex" appended, and empty or relative entries
// are skipped. When nothing absolute remains, /etc/xdg is used. locate() must fill system with the
// same list.
TEST_F(SettingsFoldersTest, SystemFoldersFollowXdgConfigDirs) {
    struct Case {
        const char* label;
        std::optional<std::string> dirs;
        std::vector<fs::path> expected;
    };
    for (const Case& c : {
             Case{"unset", std::nullopt, {"/etc/xdg/mokuzaex"}},
             Case{"empty", std::string(), {"/etc/xdg/mokuzaex"}},
             Case{"two, relative skipped", std::string("/opt/a:rel::/etc/b"), {"/opt/a/mokuzaex", "/etc/b/mokuzaex"}},
             Case{"only relative", std::string("rel"), {"/etc/xdg/mokuzaex"}},
         }) {
        environment.xdgConfigDirs = c.dirs;
        EXPECT_EQ(SystemSettingsFolders(environment), c.expected) << c.label;
        EXPECT_EQ(locate().system, c.expected) << c.label;
    }
}

// Lookup order is the user folder, then the system folders in list order, and nullopt when no
// folder has the file. The files are written from the lowest priority up, so each step shows a
// higher folder taking over.
TEST_F(SettingsFoldersTest, UsersFileWinsThenTheFirstSystemFolderThatHasOne) {
    const fs::path user = root / "user", first = root / "first", second = root / "second";
    for (const fs::path& folder : {user, first, second}) fs::create_directories(folder);
    const std::vector<fs::path> system{first, second};
    EXPECT_EQ(FindSettingsFile(user, system, "timeserver.dt"), std::nullopt);
    test::WriteFileBytes(second / "timeserver.dt", "ntp://second\n");
    EXPECT_EQ(FindSettingsFile(user, system, "timeserver.dt"), second / "timeserver.dt");
    test::WriteFileBytes(first / "timeserver.dt", "ntp://first\n");
    EXPECT_EQ(FindSettingsFile(user, system, "timeserver.dt"), first / "timeserver.dt");
    // Even an empty file of the user's is the user's choice.
    test::WriteFileBytes(user / "timeserver.dt", "");
    // An empty file still counts as present.
    EXPECT_EQ(FindSettingsFile(user, system, "timeserver.dt"), user / "timeserver.dt");
}

// LoadSettings reads each file from workFolder and falls back to systemFolders where the user has
// none. So the person name is the user's, while organization and template number come from the
// office. SaveSettings then writes all three into workFolder, which copies the office organization
// into the user's folder and leaves the office files as they were.
TEST_F(SettingsFoldersTest, OfficeDefaultsFillWhatTheUserHasNotRegistered) {
    const fs::path user = root / "user", office = root / "office";
    fs::create_directories(user);
    fs::create_directories(office);
    test::WriteFileBytes(office / "organi.dt", "\x91\x8D\x96\xB1\x95\x94\x89\xDB\r\n");  // 総務部課
    test::WriteFileBytes(office / "namae.dt", "OFFICE\r\n");
    test::WriteFileBytes(office / "stpmode.dt", " 7 \r\n");
    test::WriteFileBytes(user / "namae.dt", "MINE\r\n");
    ProgramState state;
    state.workFolder = user;
    state.systemFolders = {office};
    LoadSettings(state);
    EXPECT_EQ(state.organization, u"総務部課");
    EXPECT_EQ(state.personName, u"MINE");
    EXPECT_EQ(state.templateNumber, 7);
    // Saving writes the user's folder only.
    ASSERT_TRUE(SaveSettings(state));
    EXPECT_EQ(test::ReadFileBytes(office / "namae.dt"), "OFFICE\r\n");
    EXPECT_EQ(test::ReadFileBytes(user / "organi.dt"), "\x91\x8D\x96\xB1\x95\x94\x89\xDB\r\n");
}

}  // namespace
}  // namespace mokuza
