/*
 * Tests the bounded readers. A regular file, or a link to one, within the limit is read whole. One
 * that is too large, missing, a folder, or a FIFO is refused with a FileProblem code and a message
 * naming the path and the reason. FullFifo builds a FIFO that would never run dry. Messages also
 * show non-UTF-8 path bytes as escapes and name the size bound.
 */
#include "core/read_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "core/utf.h"
#include "support/temp_folder.h"

namespace mokuza {
namespace {

// With this bound, "exact" at 16 bytes is read and "over" at 17 bytes is refused as too large.
constexpr std::size_t kSmallLimit = 16;

// A FIFO whose pipe is already full: a reader that read it would get bytes
// for as long as it asked. The writer end stays open for the test's life.
class FullFifo {
public:
    explicit FullFifo(const std::filesystem::path& path) {
        // If the FIFO cannot be made, fd_ stays -1 and ok() reports the failure.
        if (::mkfifo(path.c_str(), 0600) != 0) return;
        // Read-write open of a FIFO does not wait for a reader on Linux.
        fd_ = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        const std::string chunk(4096, 'z');
        // Writes 4096-byte chunks until a write fails; the non-blocking descriptor makes a full
        // pipe return an error instead of hanging.
        while (fd_ >= 0 && ::write(fd_, chunk.data(), chunk.size()) > 0) {
        }
    }
    ~FullFifo() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

TEST(ReadWholeFileTest, ReadsRegularFilesWithinTheBoundAndRefusesEverythingElse) {
    test::TempFolder folder;
    folder.write("empty", "");
    folder.write("exact", std::string(kSmallLimit, 'a'));
    folder.write("over", std::string(kSmallLimit + 1, 'a'));
    std::filesystem::create_directory(folder / "dir");
    // This FIFO has no writer at all, unlike the full one below.
    ASSERT_EQ(::mkfifo((folder / "silent-fifo").c_str(), 0600), 0);
    const FullFifo endless(folder / "endless-fifo");
    ASSERT_TRUE(endless.ok());
    std::filesystem::create_symlink(folder / "exact", folder / "link-to-file");
    std::filesystem::create_directory_symlink(folder / "dir", folder / "link-to-dir");

    struct Case {
        const char* name;
        FileProblem problem;
        std::size_t size;
        const char16_t* saying;
    };
    const Case cases[] = {
        {"empty", FileProblem::None, 0, nullptr},
        {"exact", FileProblem::None, kSmallLimit, nullptr},
        {"link-to-file", FileProblem::None, kSmallLimit, nullptr},
        {"over", FileProblem::TooLarge, 0, u"大きすぎる"},
        {"missing", FileProblem::Missing, 0, u"見つかりません"},
        {"dir", FileProblem::NotAFile, 0, u"通常のファイルではない"},
        {"link-to-dir", FileProblem::NotAFile, 0, u"通常のファイルではない"},
        {"silent-fifo", FileProblem::NotAFile, 0, u"通常のファイルではない"},
        {"endless-fifo", FileProblem::NotAFile, 0, u"通常のファイルではない"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The problem is preset to a value no case expects, so each call must overwrite it, also
        // with None on success.
        FileProblem problem = FileProblem::Unreadable;
        const auto read = ReadWholeFile(folder / c.name, kSmallLimit, &problem);
        EXPECT_EQ(problem, c.problem);
        if (c.problem == FileProblem::None) {
            ASSERT_TRUE(read.ok()) << Utf16ToUtf8(read.error());
            EXPECT_EQ(read->size(), c.size);
        } else {
            ASSERT_FALSE(read.ok());
            EXPECT_NE(read.error().find(c.saying), std::u16string::npos) << Utf16ToUtf8(read.error());
            // Every refusal message holds the path as PathForMessage renders it.
            EXPECT_NE(read.error().find(PathForMessage(folder / c.name)), std::u16string::npos);
        }
    }
}

TEST(ReadWholeFileTest, TheBoundIsNamedInTheMessage) {
    test::TempFolder folder;
    // One byte over the settings bound; the message must give that bound as "64 KiB".
    folder.write("big", std::string(kSettingsFileLimit + 1, 'x'));
    const auto read = ReadWholeFile(folder / "big", kSettingsFileLimit);
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find(u"64 KiB"), std::u16string::npos) << Utf16ToUtf8(read.error());
}

TEST(ReadWholeFileTest, ANameThatIsNotUtf8IsStillShown) {
    const std::filesystem::path path = std::string("/nowhere/a\xFF" "b.dt");
    // The odd byte is shown as itself, so two such names stay apart.
    EXPECT_EQ(PathForMessage(path), u"/nowhere/a\\xFFb.dt");
}

TEST(ReadWholeStreamTest, ReadsToTheEndWithinTheBound) {
    // Exactly 100000 bytes at a bound of 100000 is read, while 100001 is refused with a message
    // that quotes the name the caller passed.
    std::istringstream pipe(std::string(100000, 'p'));
    const auto read = ReadWholeStream(pipe, 100000, u"標準入力");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->size(), 100000u);

    std::istringstream endless(std::string(100001, 'p'));
    const auto tooLarge = ReadWholeStream(endless, 100000, u"標準入力");
    ASSERT_FALSE(tooLarge.ok());
    EXPECT_NE(tooLarge.error().find(u"「標準入力」は大きすぎるため"), std::u16string::npos) << Utf16ToUtf8(tooLarge.error());
}

}  // namespace
}  // namespace mokuza
