#include "ui/startup.h"

#include "core/seal_date.h"
#include "core/settings.h"
#include "core/user_code.h"
#include "ui/stamper.h"
#include "ui/twips.h"

namespace mokuza::ui {

StartOutcome StartUp(Program& program) {
    // The instance test comes before anything else, the time query included,
    // so a second start answers at once and touches nothing.
    if (!program.platform().claimSingleInstance()) {
        program.platform().showMessage(kAlreadyRunning);
        return StartOutcome::AlreadyRunning;
    }

    ProgramState& state = program.state();
    state = ProgramState{};
    program.refreshWorkFolder();
    state.userCode = LocalUserCode();

    // A failing query shows its notice in the main window, which brings the
    // main window (and its load) into being first.
    program.queryTimeService();
    if (!program.mainWindowLoaded()) program.loadMainWindow();
    program.stamper().selectEmbedPassword();

    LoadSettings(state);
    state.sealDate = ToSealDate(state.serviceDate);

    program.show(Window::Stamper);
    // Once shown, the frame the window manager added is known and counts.
    SetWindowHeightTwips(program.stamper(), state.mainWindowHeight);
    // The activation also comes as a window event when the window system
    // gives the focus; running it here makes the first one certain.
    program.activateMainWindow();
    return StartOutcome::Running;
}

}  // namespace mokuza::ui
