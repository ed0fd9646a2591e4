/*
 * Writes a file whole by way of a sibling ".tmp" file. The bytes are written in a loop, then
 * flushed (Durable only), closed and renamed over the target. On any failure the temporary file is
 * unlinked, and the result is a Japanese message naming the target path and the system's error
 * text.
 */
#include "core/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/utf.h"

namespace mokuza {
namespace {

Failure ioFailure(const std::filesystem::path& path, int err) {
    return Failure{u"ファイルに書き込めません: " + Utf8ToUtf16(path.string()).value_or(u"?") + u" (" +
                   Utf8ToUtf16(std::strerror(err)).value_or(u"?") + u")"};
}

}  // namespace

Status WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, Durability durability) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return ioFailure(path, errno);
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    // write may take fewer bytes than asked, so the loop advances by n until none are left; EINTR
    // retries the same chunk.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            return ioFailure(path, err);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    const bool flushed = durability == Durability::Scratch || ::fsync(fd) == 0;
    // errno is taken before close can change it, so a failed fsync reports its own error rather
    // than one from close.
    const int flushError = errno;
    const bool closed = ::close(fd) == 0;
    if (!flushed || !closed) {
        const int err = flushed ? errno : flushError;
        ::unlink(temp.c_str());
        return ioFailure(path, err);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return ioFailure(path, err);
    }
    return success();
}

}  // namespace mokuza
