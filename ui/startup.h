#pragma once
// The desktop program's start: initial state, the time service, the main
// window's load with its splash, the settings, and the main window shown.

#include "ui/program.h"

namespace mokuza::ui {

inline constexpr std::u16string_view kAlreadyRunning = u"既に起動されています。";

enum class StartOutcome {
    Running,         // the main window is up; run the event loop
    AlreadyRunning,  // another instance runs; this one has said so and ends
};

// Runs once when the process starts.
StartOutcome StartUp(Program& program);

}  // namespace mokuza::ui
