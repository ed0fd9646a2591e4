/*
 * Takes the one-instance-per-user-and-display claim. claim opens the lock file, checks that it is
 * a regular file owned by this user, and takes a non-blocking exclusive flock. It then keeps the
 * descriptor in fd_ for as long as the lock object lives, and the destructor's close releases the
 * claim. DefaultInstanceLockFile builds the path from DISPLAY and XDG_RUNTIME_DIR.
 */
#include "platform/x11/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace mokuza::platform::x11 {

namespace {
constexpr mode_t kOwnerOnly = 0600;
}

SingleInstanceLock::SingleInstanceLock(std::filesystem::path file) : file_(std::move(file)) {}

SingleInstanceLock::~SingleInstanceLock() {
    if (fd_ >= 0) close(fd_);
}

InstanceClaim SingleInstanceLock::claim() {
    // A call after a success returns Claimed without opening the file again; fd_ stays -1 after
    // every failure, so a failed claim can be tried again.
    if (fd_ >= 0) return InstanceClaim::Claimed;
    // O_NOFOLLOW and the owner check keep another user from planting a link
    // or a file of theirs under /tmp; O_CLOEXEC keeps the help viewer and
    // other children from inheriting (and outliving us with) the lock.
    const int fd = open(file_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly);
    if (fd < 0) return InstanceClaim::NoLockPossible;
    struct stat info {};
    // A file owned by another uid, or a non-regular file under the name, is refused, so the claim
    // never rests on a file this user does not own.
    if (fstat(fd, &info) != 0 || info.st_uid != getuid() || !S_ISREG(info.st_mode)) {
        close(fd);
        return InstanceClaim::NoLockPossible;
    }
    int result;
    // Retried only when a signal interrupted the call.
    do {
        result = flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // EWOULDBLOCK means another process holds the lock; any other error means no lock can be
        // taken at all.
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        return held ? InstanceClaim::AnotherInstanceRuns : InstanceClaim::NoLockPossible;
    }
    fd_ = fd;
    return InstanceClaim::Claimed;
}

std::filesystem::path DefaultInstanceLockFile() {
    // An unset or empty DISPLAY gives "none"; otherwise each character outside letters, digits and
    // dots becomes '_', so ":0.0" becomes "_0.0".
    std::string display = "none";
    if (const char* value = std::getenv("DISPLAY"); value != nullptr && *value != '\0') {
        display = value;
        for (char& c : display) {
            const bool keep = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.';
            if (!keep) c = '_';
        }
    }
    // Only an absolute runtime folder is used; a relative or empty value falls back to /tmp, where
    // the uid in the name keeps users apart.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
        return std::filesystem::path(runtime) / ("mokuzaex-" + display + ".lock");
    }
    return std::filesystem::path("/tmp") / ("mokuzaex-" + std::to_string(getuid()) + "-" + display + ".lock");
}

}  // namespace mokuza::platform::x11
