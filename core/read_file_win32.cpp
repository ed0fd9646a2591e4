// The Win32 body of ReadWholeFile's system calls.
#include <windows.h>

#include <algorithm>

#include "core/read_file.h"

namespace mokuza::detail {
namespace {

// The ALLOCATE_BUFFER flag makes FormatMessageW store a system-allocated pointer in text, hence
// the cast of &text and the LocalFree. A length of 0 leaves the reason empty.
RawFileRead Problem(FileProblem problem, DWORD err = 0) {
    RawFileRead raw;
    raw.problem = problem;
    if (err != 0) {
        wchar_t* text = nullptr;
        const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                            nullptr, err, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        std::u16string reason(text, text + length);
        LocalFree(text);
        while (!reason.empty() && (reason.back() == u'\r' || reason.back() == u'\n' || reason.back() == u'.')) reason.pop_back();
        raw.systemReason = reason;
    }
    return raw;
}

class Handle {
public:
    // Closes the handle on every return path of ReadRegularFile.
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }

private:
    HANDLE h_;
};

}  // namespace

RawFileRead ReadRegularFile(const std::filesystem::path& path, std::size_t limit) {
    // Folders cannot be opened without backup semantics; asking first gives
    // them the same answer as pipes and devices rather than "access denied".
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // Any other lookup error, such as denied access, goes on to CreateFileW, whose error is the
    // one reported.
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD err = GetLastError();
        if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND) return Problem(FileProblem::Missing, err);
    } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        return Problem(FileProblem::NotAFile);
    }
    // FILE_SHARE_DELETE joins the other share flags, so a file that another process has opened
    // with delete sharing can still be read.
    const Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        const DWORD err = GetLastError();
        return Problem(err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND ? FileProblem::Missing : FileProblem::Unreadable,
                       err);
    }
    // Pipes, consoles and NUL are not disk files.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) return Problem(FileProblem::NotAFile);

    RawFileRead raw;
    LARGE_INTEGER size{};
    // The reported size is capped at the limit; an unknown or zero size starts at 0.
    const std::size_t expected = GetFileSizeEx(file.get(), &size) && size.QuadPart > 0
                                     ? static_cast<std::size_t>(std::min<ULONGLONG>(size.QuadPart, limit))
                                     : 0;
    // The extra byte means a file of exactly the expected size still needs a read returning 0 to
    // stop; filling that byte proves there is more.
    raw.bytes.resize(expected + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == raw.bytes.size()) {
            if (got > limit) return Problem(FileProblem::TooLarge);
            // Example with a limit of 65536 and a reported size of 0: the buffer grows 1, 4096,
            // 8192 and so on up to 65537. A 70000-byte file fills it and is refused as TooLarge.
            raw.bytes.resize(std::min(std::max<std::size_t>(got * 2, 4096), limit + 1));
        }
        // ReadFile takes a DWORD count, so one request is capped at 1 GiB.
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(raw.bytes.size() - got, 1u << 30));
        DWORD n = 0;
        if (!ReadFile(file.get(), raw.bytes.data() + got, want, &n, nullptr)) return Problem(FileProblem::Unreadable, GetLastError());
        // A successful read of 0 bytes is the end of the file.
        if (n == 0) break;
        got += n;
    }
    if (got > limit) return Problem(FileProblem::TooLarge);
    raw.bytes.resize(got);
    return raw;
}

}  // namespace mokuza::detail
