#pragma once
// The time service's configuration for `mokuza time` and `mokuza seal`: the
// same timeserver.dt the desktop program reads, in the same order (the
// user's, then the office's in /etc/xdg/mokuzaex), unless --source names a
// source or --config DIR a folder whose timeserver.dt comes first. The
// current folder is read only when --config names it.

#include <string>

#include "core/expected.h"
#include "time/time_config.h"

namespace mokuza::cli {

// commandLineSource and configFolder are nullptr when not given.
Expected<TimeServiceSettings> TimeSettingsForCommandLine(const std::string* commandLineSource,
                                                         const std::string* configFolder);

// "timeserver.dt FILE", "timeserver.dt none" or "timeserver.dt not read
// (--source)": the line `mokuza time` prints about the file it used.
std::string TimeServerFileLine(const TimeServiceSettings& settings, bool sourceGiven);

}  // namespace mokuza::cli
