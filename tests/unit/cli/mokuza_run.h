#pragma once
// Runs the built mokuza as a script does: in a folder, detached from any
// terminal (so a password prompt finds none), standard input from a file or
// empty, standard output and error kept apart and byte for byte.

#include <filesystem>
#include <string>
#include <vector>

namespace mokuza::test {

struct MokuzaRun {
    int status = -1;
    std::string out;
    std::string err;
};

struct MokuzaOptions {
    std::string stdinFile;       // in the folder; empty: /dev/null
    std::string environment;     // "NAME=value ..." put before the program
    bool asUnprivileged = false;  // as user nobody (root ignores permissions)
};

MokuzaRun RunMokuza(const std::filesystem::path& folder, const std::vector<std::string>& args, const MokuzaOptions& options = {});

}  // namespace mokuza::test
