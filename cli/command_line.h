#pragma once
// The command line as one CLI11 app. Held apart from main so that the
// reference generator (man page, shell completion) reads the very options
// and texts that "mokuza help" prints.

#include <memory>
#include <string>
#include <vector>

#include "cli/command.h"

namespace mokuza::cli {

class CommandLine {
public:
    CommandLine();
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    int run(int argc, char** argv, Io& io);

    // The help of mokuza (empty command) or of one subcommand; empty when
    // there is no such subcommand.
    std::string help(const std::string& command) const;
    std::vector<std::string> commandNames() const;
    const CLI::App& app() const { return *app_; }

private:
    void add(Subcommand subcommand);

    std::unique_ptr<CLI::App> app_;
    std::vector<Subcommand> subcommands_;
    CLI::App* help_ = nullptr;
    std::string helpTopic_;
    bool version_ = false;
};

// "mokuza 3.0": the version as --version and "mokuza version" print it.
std::string VersionText();

}  // namespace mokuza::cli
