/*
 * Prompts on the Windows console and reads one line with echo turned off. The console is opened by
 * name as CONIN$ and CONOUT$, which ConsoleHandle closes on destruction, and the original input
 * mode is restored after reading.
 */
#include "core/terminal.h"

#include <windows.h>

namespace mokuza {
namespace {

// A console handle opened by name, so the prompt reaches the console even
// when the standard handles are redirected.
class ConsoleHandle {
public:
    explicit ConsoleHandle(const wchar_t* name)
        : handle_(CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    ~ConsoleHandle() {
        // Only a handle that CreateFileW actually opened is closed.
        if (ok()) CloseHandle(handle_);
    }
    ConsoleHandle(const ConsoleHandle&) = delete;
    ConsoleHandle& operator=(const ConsoleHandle&) = delete;
    bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

void Show(HANDLE out, std::u16string_view text) {
    DWORD written = 0;
    WriteConsoleW(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace

std::optional<std::u16string> AskSecretOnTerminal(std::u16string_view prompt) {
    ConsoleHandle in(L"CONIN$");
    ConsoleHandle out(L"CONOUT$");
    if (!in.ok() || !out.ok()) return std::nullopt;
    Show(out.get(), std::u16string(prompt) + u"\r\n> ");
    DWORD saved = 0;
    // quiet is true only when both the get and the set succeed, so the mode is restored only when
    // it was changed.
    const bool quiet = GetConsoleMode(in.get(), &saved) &&
                       SetConsoleMode(in.get(), (saved & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT);
    std::u16string line;
    wchar_t buffer[256];
    DWORD got = 0;
    // Reads up to 256 units at a time until the text holds a newline, a read fails or a read
    // returns nothing. wchar_t is 16-bit UTF-16 on Windows, so the cast keeps the units as they
    // are.
    while (line.find(u'\n') == std::u16string::npos && ReadConsoleW(in.get(), buffer, 256, &got, nullptr) && got > 0)
        line.append(reinterpret_cast<const char16_t*>(buffer), got);
    if (quiet) SetConsoleMode(in.get(), saved);
    Show(out.get(), u"\r\n");
    // Cuts the line at the first CR or LF. Text with neither is kept whole, and a failed read
    // returns "" rather than nullopt.
    line = line.substr(0, line.find_first_of(u"\r\n"));
    return line;
}

}  // namespace mokuza
