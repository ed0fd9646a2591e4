/*
 * Runs the command line on the process's standard streams and returns its status.
 */
#include <iostream>

#include "cli/command.h"

int main(int argc, char** argv) {
    mokuza::cli::Io io{std::cin, std::cout, std::cerr};
    return mokuza::cli::RunCommandLine(argc, argv, io);
}
