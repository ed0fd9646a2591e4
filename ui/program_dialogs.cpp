// The registration and date setting dialogs, and the seal previews that show
// what their values would make before any OK.
#include "ui/program.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "core/seal_date.h"
#include "core/settings.h"
#include "seal/registration.h"
#include "ui/date_setting.h"
#include "ui/preview/seal_preview.h"
#include "ui/qt_text.h"
#include "ui/seal_candidate.h"
#include "ui/small_windows.h"
#include "ui/stamper.h"

namespace mokuza::ui {

// --- registration --------------------------------------------------------------

void Program::openRegistration() {
    RegistrationDialog& dialog = registration();
    // Filled when the dialog opens, not on every activation, so a text
    // being typed survives a visit to another window.
    dialog.organization()->setText(ToQString(state().organization));
    dialog.personName()->setText(ToQString(state().personName));
    updateRegistrationPreview();
    dialog.show();
    // Placed once shown, when the window manager's frame is part of its size.
    centre(dialog);
    keepOnTop(dialog);
    dialog.raise();
    dialog.activateWindow();
}

void Program::confirmRegistration() {
    RegistrationDialog& dialog = registration();
    const std::u16string organization = dialog.organization()->text().toStdU16String();
    const std::u16string personName = dialog.personName()->text().toStdU16String();
    const Expected<Registration> registered = CheckRegistration(organization, personName);
    if (!registered) {
        platform().showMessage(registered.error());
        return;
    }
    const ProgramState before = state();
    state().templateNumber = static_cast<std::int16_t>(registered->templateNumber);
    state().organization = registered->organization;
    state().personName = registered->personName;
    if (Status made = remakeSeal(); !made) {
        state().templateNumber = before.templateNumber;
        state().organization = before.organization;
        state().personName = before.personName;
        // What the next stamp will load is what the windows show.
        LoadSettings(state());
        updateMainPreview();
        platform().showMessage(made.error());
        return;
    }
    dialog.hide();
    updateMainPreview();
    showMainWindow();
}

void Program::cancelRegistration() {
    showMainWindow();
    registration().hide();
}

// --- date setting --------------------------------------------------------------

void Program::openDateSetting() {
    DateSettingDialog& dialog = dateSetting();
    keepOnTop(dialog);
    dialog.today()->setText(ToQString(ToSealDate(state().serviceDate)));
    dialog.manualDate()->setText(state().dateMode == DateMode::Automatic ? QString() : ToQString(state().sealDate));
    updateDateSettingPreview();
    dialog.show();
    centre(dialog);
    keepOnTop(dialog);
    dialog.raise();
    dialog.activateWindow();
    // While the dialog is open the main window is out of the way.
    stamper().hide();
}

void Program::confirmDateSetting() {
    DateSettingDialog& dialog = dateSetting();
    const DateMode chosen = dialog.automatic()->isChecked() ? DateMode::Automatic : DateMode::Manual;
    const ProgramState before = state();
    if (Status applied = ApplyDateSetting(state(), chosen, dialog.manualDate()->text().toStdU16String()); !applied) {
        platform().showMessage(applied.error());
        return;
    }
    if (Status made = remakeSeal(); !made) {
        state().sealDate = before.sealDate;
        state().dateMode = before.dateMode;
        platform().showMessage(made.error());
        return;
    }
    updateMainPreview();
    showMainWindow();
    dialog.hide();
}

void Program::cancelDateSetting() {
    DateSettingDialog& dialog = dateSetting();
    // The buttons go back to the mode in force.
    (state().dateMode == DateMode::Automatic ? dialog.automatic() : dialog.manual())->setChecked(true);
    showMainWindow();
    dialog.hide();
}

// --- seal previews ---------------------------------------------------------------

namespace {

void ShowCandidate(SealPreview& preview, const CandidateSeal& seal) {
    preview.setSealBytes(seal.bytes);
    preview.setProblem(ToQString(seal.problem));
}

}  // namespace

void Program::updateRegistrationPreview() {
    RegistrationDialog& dialog = registration();
    ShowCandidate(*dialog.preview(),
                  CandidateSealFor(state(), dialog.organization()->text().toStdU16String(),
                                   dialog.personName()->text().toStdU16String(), state().sealDate,
                                   services_.sealClock()));
}

void Program::updateDateSettingPreview() {
    DateSettingDialog& dialog = dateSetting();
    const DateMode chosen = dialog.automatic()->isChecked() ? DateMode::Automatic : DateMode::Manual;
    const std::u16string typed = dialog.manualDate()->text().toStdU16String();
    ProgramState candidate = state();
    const Status accepted = ApplyDateSetting(candidate, chosen, typed);
    // A refused date is still drawn as typed, so the user sees what is wrong.
    const std::u16string date = accepted ? candidate.sealDate : typed;
    CandidateSeal seal =
        CandidateSealFor(state(), state().organization, state().personName, date, services_.sealClock());
    if (!accepted) seal.problem = accepted.error();
    ShowCandidate(*dialog.preview(), seal);
}

void Program::updateMainPreview() {
    ShowCandidate(*stamper().preview(), CandidateSealFor(state(), state().organization, state().personName,
                                                         state().sealDate, services_.sealClock()));
}

Status Program::remakeSeal() { return PersonaliseSeal(state(), services_.sealClock); }

}  // namespace mokuza::ui
