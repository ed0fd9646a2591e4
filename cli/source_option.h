#pragma once
// "--source SOURCE" and "--config DIR", shared by time and seal, which ask
// the same service.

#include <optional>
#include <string>

#include "cli/command.h"

namespace mokuza::cli {

struct TimeSourceArgs {
    std::optional<std::string> source;
    std::optional<std::string> config;
};

void AddTimeSourceOptions(CLI::App& app, TimeSourceArgs& args);

}  // namespace mokuza::cli
