#pragma once
// One running program per user and display. The claim is an flock() on a
// small file; the kernel drops it when the process ends in any way, so a
// crashed instance never blocks the next start.

#include <filesystem>

namespace mokuza::platform::x11 {

enum class InstanceClaim {
    Claimed,              // this process is the only instance
    AnotherInstanceRuns,  // another process holds the claim
    NoLockPossible,       // the lock file could not be opened or is not ours
};

class SingleInstanceLock {
public:
    explicit SingleInstanceLock(std::filesystem::path file);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // Idempotent: once claimed, the claim holds until this object goes.
    InstanceClaim claim();
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    int fd_ = -1;
};

// $XDG_RUNTIME_DIR/mokuzaex-<display>.lock, or /tmp/mokuzaex-<uid>-<display>.lock
// when the session has no runtime folder. <display> is $DISPLAY with
// anything but letters, digits and dots replaced.
std::filesystem::path DefaultInstanceLockFile();

}  // namespace mokuza::platform::x11
