// One instance per user and display: a second process is refused while the
// first holds the claim, and admitted once it has gone, crashed or not.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/x11/single_instance.h"
#include "support/temp_folder.h"

namespace mokuza::platform::x11 {
namespace {

// The claim another process gets on file, as its exit status.
InstanceClaim ClaimInChild(const std::filesystem::path& file) {
    const pid_t child = fork();
    if (child == 0) {
        SingleInstanceLock lock(file);
        _exit(static_cast<int>(lock.claim()));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return static_cast<InstanceClaim>(WEXITSTATUS(status));
}

// A child that claims file and holds it until killed.
pid_t HoldInChild(const std::filesystem::path& file) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        SingleInstanceLock lock(file);
        const char claimed = lock.claim() == InstanceClaim::Claimed ? 'y' : 'n';
        if (write(ready[1], &claimed, 1) != 1) _exit(1);
        for (;;) pause();
    }
    close(ready[1]);
    char claimed = 0;
    const bool told = read(ready[0], &claimed, 1) == 1;
    close(ready[0]);
    return told && claimed == 'y' ? child : -1;
}

TEST(SingleInstance, SecondProcessIsRefusedWhileTheFirstRuns) {
    test::TempFolder folder;
    SingleInstanceLock first(folder / "instance.lock");
    ASSERT_EQ(first.claim(), InstanceClaim::Claimed);
    EXPECT_EQ(first.claim(), InstanceClaim::Claimed);  // asking again changes nothing
    EXPECT_EQ(ClaimInChild(first.file()), InstanceClaim::AnotherInstanceRuns);
}

TEST(SingleInstance, AKilledInstanceDoesNotBlockTheNext) {
    test::TempFolder folder;
    const auto file = folder / "instance.lock";
    const pid_t holder = HoldInChild(file);
    ASSERT_GT(holder, 0);

    SingleInstanceLock second(file);
    EXPECT_EQ(second.claim(), InstanceClaim::AnotherInstanceRuns);
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(second.claim(), InstanceClaim::Claimed);
}

TEST(SingleInstance, AFileWeCannotOwnIsReportedNotClaimed) {
    test::TempFolder folder;
    std::filesystem::create_symlink("/etc/hostname", folder / "planted.lock");
    SingleInstanceLock lock(folder / "planted.lock");
    EXPECT_EQ(lock.claim(), InstanceClaim::NoLockPossible);
}

TEST(SingleInstance, LockFileIsPerUserAndDisplay) {
    test::TempFolder folder;
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string runtimeBefore = runtime ? runtime : "";
    setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1);
    setenv("DISPLAY", ":7.0", 1);
    EXPECT_EQ(DefaultInstanceLockFile(), folder / "mokuzaex-_7.0.lock");
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(DefaultInstanceLockFile(),
              std::filesystem::path("/tmp") / ("mokuzaex-" + std::to_string(getuid()) + "-_7.0.lock"));

    setenv("DISPLAY", display.c_str(), 1);
    if (runtime) setenv("XDG_RUNTIME_DIR", runtimeBefore.c_str(), 1);
}

}  // namespace
}  // namespace mokuza::platform::x11
