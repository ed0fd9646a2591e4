#pragma once
// The command line and the standard streams as the program sees them on every
// system: arguments in UTF-8, output bytes passed through unchanged. One body
// per system (program_arguments_posix.cpp, program_arguments_win32.cpp).

#include <string>
#include <vector>

namespace mokuza {

// The arguments in UTF-8. On Windows they come from the wide command line:
// argv there is in the ANSI code page, which cannot hold every file name.
class Utf8Arguments {
public:
    Utf8Arguments(int argc, char** argv);
    Utf8Arguments(const Utf8Arguments&) = delete;
    Utf8Arguments& operator=(const Utf8Arguments&) = delete;
    int argc() const { return static_cast<int>(text_.size()); }
    // Null-terminated like main's argv; valid while this object lives.
    char** argv() { return pointers_.data(); }

private:
    std::vector<std::string> text_;
    std::vector<char*> pointers_;
};

// Standard output and error take the program's UTF-8 bytes unchanged: no
// carriage return added before a line feed, and a Windows console shows them
// as UTF-8.
void UseUtf8StandardStreams();

}  // namespace mokuza
