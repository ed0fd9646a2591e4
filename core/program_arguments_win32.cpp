/*
 * Windows body of the argument and stream setup. Arguments are rebuilt from the wide command line,
 * converted to UTF-8, and fall back to the narrow argv if that cannot be split. The output streams
 * switch to binary and the console code page to UTF-8, restored at exit.
 */
#include "core/program_arguments.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

namespace mokuza {
namespace {

std::string Narrow(const wchar_t* wide) {
    // With length -1 the count includes the terminator, so n of 0 (failure) or 1 (empty) gives an
    // empty string.
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    // The last of the n bytes written is the terminator, which lands in the slot std::string keeps
    // after its size.
    std::string text(static_cast<std::size_t>(n - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), n, nullptr, nullptr);
    return text;
}

UINT savedOutputCodePage = 0;

void RestoreOutputCodePage() { SetConsoleOutputCP(savedOutputCodePage); }

}  // namespace

Utf8Arguments::Utf8Arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide) {
        for (int i = 0; i < count; ++i) text_.push_back(Narrow(wide[i]));
        LocalFree(wide);
    } else {
        text_.assign(argv, argv + argc);
    }
    for (auto& argument : text_) pointers_.push_back(argument.data());
    pointers_.push_back(nullptr);
}

void UseUtf8StandardStreams() {
    // Flushing first sends text buffered under the old mode before the mode changes.
    std::fflush(stdout);
    std::fflush(stderr);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // The console keeps its code page after the program ends: put it back.
    savedOutputCodePage = GetConsoleOutputCP();
    // A code page of 0 is the failure answer, as when no console is attached; restoring is
    // registered only when the code page was actually changed.
    if (savedOutputCodePage != 0 && savedOutputCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) std::atexit(RestoreOutputCodePage);
}

}  // namespace mokuza
