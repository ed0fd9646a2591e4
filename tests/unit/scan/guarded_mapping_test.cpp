// A mapped file truncated under the mapping: the guard turns the lost pages
// into zeros and says so, and leaves every other bus error alone.
#include "scan/guarded_mapping.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace mokuza {
namespace {

// Opens path read-only and closes the descriptor when it goes out of scope; a failed open leaves
// fd negative, with nothing to close.
struct OpenFile {
    explicit OpenFile(const std::filesystem::path& path) : fd(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile() {
        if (fd >= 0) close(fd);
    }
    int fd;
};

// Whole pages of the letters a to z, repeated; no byte is zero, so any zero read after the
// truncation point comes from the guard.
std::string Pages(std::size_t pages) {
    std::string bytes;
    for (std::size_t i = 0; i < pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); ++i) bytes.push_back(static_cast<char>('a' + i % 26));
    return bytes;
}

TEST(GuardedMapping, PagesLostToATruncationReadAsZerosAndAreReported) {
    test::TempFolder folder;
    const std::string bytes = Pages(6);
    folder.write("doc", bytes);
    OpenFile file(folder / "doc");
    GuardedMapping mapped(file.fd, bytes.size());
    ASSERT_TRUE(mapped.ok());
    EXPECT_EQ(mapped.bytes(), bytes);
    EXPECT_FALSE(mapped.lostPages());

    const std::size_t kept = 5000;  // inside the second page
    // Shrinks the file under the live mapping, so the pages past the new end have no file bytes
    // behind them.
    std::filesystem::resize_file(folder / "doc", kept);
    const std::string_view view = mapped.bytes();
    std::string seen(view.begin(), view.end());  // touches every page
    EXPECT_TRUE(mapped.lostPages());
    EXPECT_EQ(seen.substr(0, kept), bytes.substr(0, kept));
    // Every byte from kept to the end reads as zero, including the rest of the page that holds the
    // new end.
    EXPECT_EQ(seen.find_first_not_of('\0', kept), std::string::npos);
}

TEST(GuardedMappingDeathTest, OtherBusErrorsStillEndTheProcess) {
    test::TempFolder folder;
    const std::string bytes = Pages(4);
    folder.write("guarded", bytes);
    folder.write("unguarded", bytes);
    // Runs in the death-test child: a guard is installed for one file while a second, unguarded
    // mapping is read after its file is cut to nothing.
    const auto touchUnguarded = [&] {
        OpenFile guardedFile(folder / "guarded");
        GuardedMapping guard(guardedFile.fd, bytes.size());
        OpenFile file(folder / "unguarded");
        auto* plain = static_cast<volatile const char*>(mmap(nullptr, bytes.size(), PROT_READ, MAP_PRIVATE, file.fd, 0));
        std::filesystem::resize_file(folder / "unguarded", 0);
        char sum = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) sum = static_cast<char>(sum + plain[i]);
        // Reached only if no signal ended the process, and neither 2 nor 3 matches KilledBySignal;
        // the volatile reads cannot be dropped.
        std::exit(sum == 0 ? 2 : 3);
    };
    EXPECT_EXIT(touchUnguarded(), testing::KilledBySignal(SIGBUS), "");
    EXPECT_EXIT(
        [&] {
            OpenFile guardedFile(folder / "guarded");
            GuardedMapping guard(guardedFile.fd, bytes.size());
            // A SIGBUS sent by raise, with no mapped page behind it, must also kill the process
            // while a guard is installed.
            raise(SIGBUS);
            std::exit(0);
        }(),
        testing::KilledBySignal(SIGBUS), "");
}

}  // namespace
}  // namespace mokuza
