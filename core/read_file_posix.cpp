// The POSIX body of ReadWholeFile's system calls.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/read_file.h"
#include "core/utf.h"

namespace mokuza::detail {
namespace {

RawFileRead Problem(FileProblem problem, int err = 0) {
    RawFileRead raw;
    raw.problem = problem;
    if (err != 0) raw.systemReason = u16(std::strerror(err));
    return raw;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

RawFileRead ReadRegularFile(const std::filesystem::path& path, std::size_t limit) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a
    // writer. It changes nothing for the regular files that are read.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        const int err = errno;
        return Problem(err == ENOENT || err == ENOTDIR ? FileProblem::Missing : FileProblem::Unreadable, err);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return Problem(FileProblem::Unreadable, errno);
    if (!S_ISREG(info.st_mode)) return Problem(FileProblem::NotAFile);

    // The size is a first guess only: the file may grow or shrink while it is
    // read, and files under /proc say 0. The bound is kept on what is read.
    RawFileRead raw;
    const auto expected = static_cast<std::size_t>(std::max<off_t>(info.st_size, 0));
    raw.bytes.resize(std::min(expected, limit) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == raw.bytes.size()) {
            if (got > limit) return Problem(FileProblem::TooLarge);
            raw.bytes.resize(std::min(std::max<std::size_t>(got * 2, 4096), limit + 1));
        }
        const ssize_t n = ::read(fd.get(), raw.bytes.data() + got, raw.bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Problem(FileProblem::Unreadable, errno);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > limit) return Problem(FileProblem::TooLarge);
    raw.bytes.resize(got);
    return raw;
}

}  // namespace mokuza::detail
