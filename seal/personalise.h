#pragma once
// Turning a template into the user's seal: the organization, the date and the
// name go over the placeholders, the five hidden fields get the template
// number, the user code, the service time, the PC time and the version.

#include <functional>
#include <string>
#include <string_view>

#include "core/expected.h"
#include "core/program_state.h"
#include "seal/template.h"

namespace mokuza {

// The scratch file in the work folder that holds the personalised seal.
inline constexpr const char* kScratchSealFile = "dummyx.pic";

// A time of the PC clock, local time.
struct TimeOfDay {
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59
};
// Reads the PC clock; tests pass a fixed one.
using ClockReader = std::function<TimeOfDay()>;
TimeOfDay LocalTimeOfDay();

// The clock's time as the system writes times of day: h:mm:ss, the hour
// without a leading zero (7:04:09, 14:05:03).
std::u16string ClockTimeText(TimeOfDay time);

// Everything written into a seal, as texts.
struct SealValues {
    std::u16string organization;
    std::u16string personName;
    std::u16string sealDate;     // yy.mm.dd, or eight characters typed by the user
    std::u16string serviceTime;  // h:mm:ss from the time service
    std::u16string userCode;     // its last six characters are written
    std::u16string versionLabel;
    int templateNumber = 0;
    std::u16string pcTime;       // h:mm:ss from the PC clock
};

SealValues SealValuesFrom(const ProgramState& state, TimeOfDay now);

// The six characters the seal's user-code field carries: the code's last six.
std::u16string StampedUserCode(std::u16string_view userCode);

// The personalised seal: a copy of the template's bytes with every marker
// filled in. Texts are written in Shift_JIS at exactly their placeholder's
// width: a shorter one is padded with blanks, a longer one cut after its last
// whole character that fits. Fails only for characters Shift_JIS lacks; it
// writes whatever it is given, so callers check CheckSealDrawable first.
Expected<std::string> PersonaliseBytes(const SealTemplate& sealTemplate, const SealValues& values);

// No seal carries bytes its font cannot draw: the date band and a Latin
// template's organization are Latin texts, and a double-byte character there
// would print as garbage. PersonaliseSeal, the previews and "mokuza seal"
// check this before making the bytes.
Status CheckSealDrawable(const SealTemplate& sealTemplate, const SealValues& values);

// Writes the personalised seal of state.templateNumber to dummyx.pic in the
// scratch folder (replacing it) after CheckSealDrawable, sets state.stampedUserCode and then saves
// the settings files, which also trims organization and personName. A failure gives the
// error's description and leaves the settings files as they were.
Status PersonaliseSeal(ProgramState& state, const ClockReader& clock = LocalTimeOfDay);

}  // namespace mokuza
