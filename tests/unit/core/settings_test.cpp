/*
 * Tests the loading and saving of three settings files in the work folder: organization, person
 * name and template number, each one line ending in CRLF and encoded as Shift_JIS. Loading keeps
 * the current values when a file is missing, too short, malformed or out of range. Saving trims
 * the text, refuses characters the encoding cannot hold, and either replaces all three files or
 * leaves all three as they were. On POSIX, inode numbers show that unchanged files are not
 * rewritten.
 */
#include "core/settings.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "support/temp_folder.h"

namespace mokuza {
namespace {

// Each test gets a fresh temporary work folder. state starts from ProgramState's initial values,
// which the first test pins down.
class SettingsTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    ProgramState state;
    void SetUp() override { state.workFolder = folder.path(); }
};

// With no files present, LoadSettings keeps the initial values and writes nothing, not even an
// empty file.
TEST_F(SettingsTest, FirstStartKeepsInitialValuesAndCreatesNoFile) {
    LoadSettings(state);
    EXPECT_EQ(state.organization, u"総務部");
    EXPECT_EQ(state.personName, u"山田");
    EXPECT_EQ(state.templateNumber, 18);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// The limit counts the CRLF. "A\r\n" is 3 bytes and is ignored, while "AB\r\n" is 4 bytes and is
// loaded. The second load reuses the same state, showing that a valid file replaces a value left
// by the first load.
TEST_F(SettingsTest, FilesOfThreeBytesOrFewerAreIgnored) {
    folder.write("organi.dt", "A\r\n");        // 3 bytes: ignored
    folder.write("namae.dt", "\x8D\xB2\r\n");  // one kanji, 4 bytes: loaded
    folder.write("stpmode.dt", "");
    LoadSettings(state);
    EXPECT_EQ(state.organization, u"総務部");
    EXPECT_EQ(state.personName, u"佐");
    EXPECT_EQ(state.templateNumber, 18);

    folder.write("organi.dt", "AB\r\n");
    LoadSettings(state);
    EXPECT_EQ(state.organization, u"AB");
}

// Accepted values are 1 to 24, with blanks allowed around them. Zero, 25, negatives, non-digits
// and a number of eight digits leave the value unchanged. Resetting to 18 before each case makes
// an ignored file show as 18 and not as the previous case's number.
TEST_F(SettingsTest, TemplateNumberIsReadWithBlanksAndOutOfRangeIsIgnored) {
    struct Case { const char* content; int expected; };
    const Case cases[] = {
        {" 7 \r\n", 7}, {"24\r\n", 24}, {" 1 \r\n", 1},
        {" 0 \r\n", 18}, {" 25 \r\n", 18}, {" -3 \r\n", 18}, {" x7 \r\n", 18}, {"99999999\r\n", 18},
    };
    for (const auto& c : cases) {
        state.templateNumber = 18;
        folder.write("stpmode.dt", c.content);
        LoadSettings(state);
        EXPECT_EQ(state.templateNumber, c.expected) << c.content;
    }
}

// Trimming changes the state itself, not only the file. Commas and quotes are written as they are,
// and the number is written with one blank on each side.
TEST_F(SettingsTest, SaveTrimsWritesShiftJisAndLoadsBackExactly) {
    state.organization = u"  A,\"B  ";
    state.personName = u" 甲乙 ";
    state.templateNumber = 7;
    ASSERT_TRUE(SaveSettings(state).ok());
    EXPECT_EQ(state.organization, u"A,\"B");
    EXPECT_EQ(state.personName, u"甲乙");
    EXPECT_EQ(folder.read("organi.dt"), "A,\"B\r\n");
    EXPECT_EQ(folder.read("namae.dt"), "\x8D\x62\x89\xB3\r\n");
    EXPECT_EQ(folder.read("stpmode.dt"), " 7 \r\n");

    ProgramState loaded;
    loaded.workFolder = folder.path();
    LoadSettings(loaded);
    EXPECT_EQ(loaded.organization, u"A,\"B");
    EXPECT_EQ(loaded.personName, u"甲乙");
    EXPECT_EQ(loaded.templateNumber, 7);
}

// A shorter value replaces the whole old file, second line included, and no .tmp file is left
// behind.
TEST_F(SettingsTest, SaveReplacesLongerOldContentWhole) {
    folder.write("organi.dt", "VERYLONGORGANIZATION\r\nsecond line\r\n");
    state.organization = u"AB";
    ASSERT_TRUE(SaveSettings(state).ok());
    EXPECT_EQ(folder.read("organi.dt"), "AB\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "organi.dt.tmp"));
}

TEST_F(SettingsTest, UnwritableFolderFailsWithAMessage) {
    // A work folder that is really a file cannot be written, even by root.
    folder.write("plainfile", "x");
    // The work folder path names a plain file, so no settings file can be created inside it. The
    // error names organi.dt, and the plain file keeps its byte.
    state.workFolder = folder / "plainfile";
    const Status saved = SaveSettings(state);
    ASSERT_FALSE(saved.ok());
    EXPECT_NE(saved.error().find(u"organi.dt"), std::u16string::npos);
    EXPECT_EQ(folder.read("plainfile"), "x");
}

// A folder that fills up after the organization was written must not leave a
// new organization beside the old name: the next stamp would mix identities.
TEST_F(SettingsTest, AFailedSaveLeavesTheOldThreeFiles) {
    // The first save sets a known baseline of three files to compare against after the failed
    // save.
    state.organization = u"総務部";
    state.personName = u"山田";
    state.templateNumber = 18;
    ASSERT_TRUE(SaveSettings(state).ok());
    const std::string organization = folder.read("organi.dt"), name = folder.read("namae.dt"), number = folder.read("stpmode.dt");
    // Where the new name would be written stands something no file replaces.
    std::filesystem::create_directories(folder / "namae.dt.new" / "occupied");

    state.organization = u"ABCD";
    state.personName = u"鈴木";
    state.templateNumber = 6;
    const Status saved = SaveSettings(state);
    ASSERT_FALSE(saved.ok());
    EXPECT_NE(saved.error().find(u"namae.dt"), std::u16string::npos);
    EXPECT_EQ(folder.read("organi.dt"), organization);
    EXPECT_EQ(folder.read("namae.dt"), name);
    EXPECT_EQ(folder.read("stpmode.dt"), number);
    // After the failure, none of the other .new or .old names may remain in the folder.
    for (const char* leftover : {"organi.dt.new", "stpmode.dt.new", "organi.dt.old", "namae.dt.old", "stpmode.dt.old"})
        EXPECT_FALSE(std::filesystem::exists(folder / leftover)) << leftover;
    ProgramState loaded;
    loaded.workFolder = folder.path();
    LoadSettings(loaded);
    EXPECT_EQ(loaded.organization, u"総務部");
    EXPECT_EQ(loaded.personName, u"山田");
    EXPECT_EQ(loaded.templateNumber, 18);

    // Once the obstacle is removed, the same state saves in full, and no .old file is left after
    // success.
    std::filesystem::remove_all(folder / "namae.dt.new");
    ASSERT_TRUE(SaveSettings(state).ok());
    EXPECT_EQ(folder.read("organi.dt"), "ABCD\r\n");
    EXPECT_EQ(folder.read("stpmode.dt"), " 6 \r\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "organi.dt.old"));
}

TEST_F(SettingsTest, UnencodableNameIsRefusedAndNotWritten) {
    // U+1F600 is outside code page 932, so the save is refused and namae.dt is never created.
    state.personName = u"\U0001F600";
    const Status saved = SaveSettings(state);
    EXPECT_FALSE(saved.ok());
    EXPECT_FALSE(std::filesystem::exists(folder / "namae.dt"));
}

}  // namespace
}  // namespace mokuza

// A replaced file shows as a new inode, which only POSIX reports.
#ifndef _WIN32
namespace mokuza {
namespace {

ino_t inodeOf(const std::filesystem::path& path) {
    struct stat st {};
    // Returns 0 when stat fails, so a missing file compares as inode 0.
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// After a save of the initial values, changing only the name keeps organi.dt on its old inode, so
// it was not rewritten. namae.dt gets a new inode, so it was replaced by a new file and not
// overwritten in place.
TEST_F(SettingsTest, UnchangedFilesAreLeftAloneAndChangedOnesReplaced) {
    ASSERT_TRUE(SaveSettings(state).ok());
    const ino_t organizationBefore = inodeOf(folder / "organi.dt");
    const ino_t nameBefore = inodeOf(folder / "namae.dt");
    state.personName = u"佐藤";
    ASSERT_TRUE(SaveSettings(state).ok());
    EXPECT_EQ(inodeOf(folder / "organi.dt"), organizationBefore);
    EXPECT_NE(inodeOf(folder / "namae.dt"), nameBefore);
    EXPECT_EQ(folder.read("namae.dt"), "\x8D\xB2\x93\xA1\r\n");
}

}  // namespace
}  // namespace mokuza
#endif
