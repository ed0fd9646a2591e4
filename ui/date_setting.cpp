#include "ui/date_setting.h"

#include "core/seal_date.h"

namespace mokuza::ui {

Status ApplyDateSetting(ProgramState& state, DateMode chosen, std::u16string_view manualText) {
    if (chosen == DateMode::Automatic) {
        state.sealDate = ToSealDate(state.serviceDate);
        state.dateMode = DateMode::Automatic;
        return success();
    }
    if (manualText.size() != kManualDateLength) return Failure{std::u16string(kWrongDateLength)};
    // The band is a Latin text: refuse here, while the user can still correct it.
    std::u16string date = HalfWidthSealDate(manualText);
    if (auto drawable = CheckSealDateDrawable(date); !drawable) return drawable;
    state.dateMode = DateMode::Manual;
    state.sealDate = std::move(date);
    return success();
}

}  // namespace mokuza::ui
