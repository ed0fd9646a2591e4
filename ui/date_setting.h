#pragma once
// What the date setting dialog's OK decides, apart from the window.

#include <cstddef>
#include <string_view>

#include "core/expected.h"
#include "core/program_state.h"

namespace mokuza::ui {

// A manual seal date fills the date band exactly: eight characters.
inline constexpr std::size_t kManualDateLength = 8;
inline constexpr std::u16string_view kWrongDateLength = u"入力桁数が違います。";

// Sets sealDate and dateMode for the chosen mode. Automatic takes today's
// date from the last time-service answer; manual takes manualText with its
// full-width digits and separators made half-width. A manual text of other
// than eight characters, or one holding a character the date band cannot
// draw, is refused with its message and changes nothing.
Status ApplyDateSetting(ProgramState& state, DateMode chosen, std::u16string_view manualText);

}  // namespace mokuza::ui
