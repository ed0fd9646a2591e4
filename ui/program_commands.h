#pragma once
// The commands plugged into the program's buttons: the stamp, view and
// compare commands and the full-text certificate, each run with the real
// windows (through ProgramWindows), the program's state and the platform.
//
// One command at a time: a click that arrives while a command is running
// (its waits process window events) is ignored, so a stamp never starts
// inside another stamp or inside a reading.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/program_state.h"
#include "platform/platform.h"
#include "readback/read_seal_file.h"
#include "seal/personalise.h"
#include "handover/seal_clipboard.h"
#include "ui/main_commands.h"

namespace mokuza::ui {

class Program;

class ProgramCommands : public MainCommands {
public:
    // Told after each command has run, with its name ("stamp", "view",
    // "compare", "certify", "close certificate").
    using AfterCommand = std::function<void(std::string_view command)>;

    explicit ProgramCommands(Program& program, ClockReader sealClock = LocalTimeOfDay);
    ProgramCommands(const ProgramCommands&) = delete;
    ProgramCommands& operator=(const ProgramCommands&) = delete;

    void stamp() override;
    void viewSealInformation() override;
    void compareDocument() override;
    void certifyDocument() override;
    void closeCertificate() override;

    bool running() const { return running_; }
    const ReaderState& reader() const { return reader_; }
    void setAfterCommand(AfterCommand after) { after_ = std::move(after); }

private:
    // Runs the command unless one is running already.
    void runAlone(std::string_view name, const std::function<void()>& command);

    Program& program_;
    ClockReader sealClock_;
    ReaderState reader_;
    bool running_ = false;
    AfterCommand after_;
};

}  // namespace mokuza::ui
