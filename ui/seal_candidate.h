#pragma once
// The seal that values not yet confirmed would give, for the previews in the
// registration and date dialogs and the main window: the same template
// choice and personalisation the stamp uses, and, in plain words, why a value
// would not come out on the seal as typed.

#include <string>
#include <string_view>

#include "core/program_state.h"
#include "seal/personalise.h"

namespace mokuza::ui {

struct CandidateSeal {
    // The personalised metafile; empty when no template takes the values.
    std::string bytes;
    // Why a value will not fit; empty when every value fits its template.
    std::u16string problem;
};

// The seal for organization, personName and sealDate as typed, with the rest
// of state (user code, times, version). The template is chosen from the
// texts as typed, as the registration does; the texts written are trimmed of
// blanks, as the settings files keep them and the stamp reads them back.
CandidateSeal CandidateSealFor(const ProgramState& state, std::u16string_view organization,
                               std::u16string_view personName, std::u16string_view sealDate, TimeOfDay now);

// What the user is told when a text does not take its placeholder's bytes
// exactly; empty when it does. what names the value ("組織名").
std::u16string FitProblem(std::u16string_view what, std::size_t bytes, std::size_t width);

}  // namespace mokuza::ui
