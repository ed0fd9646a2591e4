/*
 * Runs each main-window command through runAlone, which sets running_ while the command runs and
 * clears it through a local guard's destructor. A click that arrives while running_ is set returns
 * at once. The view, compare, certificate and close-certificate commands share reader_, while the
 * stamp command gets the seal clock and a callback that queries the time service again.
 */
#include "ui/program_commands.h"

#include "readback/certificate_command.h"
#include "readback/compare_command.h"
#include "readback/view_command.h"
#include "stamp/stamp_command.h"
#include "ui/program.h"

namespace mokuza::ui {
ProgramCommands::ProgramCommands(Program& program, ClockReader sealClock)
    : program_(program), sealClock_(std::move(sealClock)) {}

void ProgramCommands::runAlone(std::string_view name, const std::function<void()>& command) {
    if (running_) return;
    running_ = true;
    // Release clears the flag on any exit, including an exception thrown by command.
    struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release{running_};
    command();
    // after_ is told only when command returns normally, and while running_ is still true, since
    // Release runs afterwards.
    if (after_) after_(name);
}

void ProgramCommands::stamp() {
    runAlone("stamp", [this] {
        stamp::RunStamp(stamp::StampServices{
            .platform = program_.platform(),
            .windows = program_,
            .state = program_.state(),
            .queryTime = [this] { program_.queryTimeService(); },
            .sealClock = sealClock_,
        });
    });
}

void ProgramCommands::viewSealInformation() {
    runAlone("view", [this] {
        readback::RunViewSealInformation({program_.platform(), program_, program_.state(), reader_});
    });
}

void ProgramCommands::compareDocument() {
    runAlone("compare", [this] {
        readback::RunCompareDocument({program_.platform(), program_, program_.state(), reader_});
    });
}

void ProgramCommands::certifyDocument() {
    runAlone("certify", [this] {
        readback::RunCertificate({program_.platform(), program_, program_.state(), reader_});
    });
}

void ProgramCommands::closeCertificate() {
    runAlone("close certificate", [this] {
        readback::RunCloseCertificate({program_.platform(), program_, program_.state(), reader_});
    });
}

}  // namespace mokuza::ui
