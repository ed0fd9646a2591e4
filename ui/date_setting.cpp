#include "ui/date_setting.h"

#include "core/seal_date.h"
#include "core/sjis.h"

namespace mokuza::ui {

Status ApplyDateSetting(ProgramState& state, DateMode chosen, std::u16string_view manualText) {
    if (chosen == DateMode::Automatic) {
        state.sealDate = ToSealDate(state.serviceDate);
        state.dateMode = DateMode::Automatic;
        return success();
    }
    if (manualText.size() != kManualDateLength) return Failure{std::u16string(kWrongDateLength)};
    // The band is written as Shift_JIS; refuse here, while the user can still correct it.
    if (auto bad = sjis::FirstUnencodable(manualText)) return Failure{sjis::UnencodableMessage(manualText, *bad)};
    state.dateMode = DateMode::Manual;
    state.sealDate = std::u16string(manualText);
    return success();
}

}  // namespace mokuza::ui
