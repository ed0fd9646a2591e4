#include "seal/personalise.h"

#include <ctime>

#include "core/atomic_file.h"
#include "core/local_time.h"
#include "core/seal_date.h"
#include "core/settings.h"
#include "core/sjis.h"
#include "seal/registration.h"

namespace mokuza {
namespace {

constexpr std::size_t kUserCodeChars = 6;
constexpr std::size_t kTimeChars = 8;         // hh.mm.ss / hh:mm:ss
constexpr std::size_t kOneDigitHourChars = 7;  // h:mm:ss
constexpr std::size_t kMarkerBytes = 2;        // "*" and a letter

// Widths of the hidden fields after their markers.
constexpr std::size_t kTemplateNumberWidth = 2;
constexpr std::size_t kUserCodeWidth = 6;
constexpr std::size_t kServiceTimeWidth = 8;
constexpr std::size_t kPcTimeWidth = 8;
constexpr std::size_t kVersionWidth = 4;

// Shift_JIS bytes at exactly width: cut after the last whole character that
// fits (never half of a double-byte one), then padded with blanks.
std::string fitToWidth(std::string bytes, std::size_t width) {
    std::size_t kept = 0;
    while (kept < bytes.size()) {
        const bool pair = sjis::IsLeadByte(static_cast<unsigned char>(bytes[kept])) && kept + 1 < bytes.size();
        const std::size_t next = kept + (pair ? 2 : 1);
        if (next > width) break;
        kept = next;
    }
    bytes.resize(kept);
    bytes.append(width - kept, ' ');
    return bytes;
}

Expected<std::string> encodeFitted(std::u16string_view text, std::size_t width) {
    auto bytes = sjis::Encode(text);
    if (!bytes) return bytes;
    return fitToWidth(std::move(*bytes), width);
}

std::u16string lastChars(std::u16string_view text, std::size_t count) {
    return std::u16string(text.size() > count ? text.substr(text.size() - count) : text);
}

// The service time as the *F field shows it: 9:05:03 -> 09.05.03.
std::u16string serviceTimeField(std::u16string_view serviceTime) {
    std::u16string t(serviceTime);
    if (t.size() == kOneDigitHourChars) t.insert(t.begin(), u'0');
    t = lastChars(t, kTimeChars);
    if (t.size() > 2) t[2] = u'.';
    if (t.size() > 5) t[5] = u'.';
    return t;
}

// The PC time as the *G field shows it: 7:04:09 -> 07:04:09.
std::u16string pcTimeField(std::u16string_view pcTime) {
    if (pcTime.size() > 1 && pcTime[1] == u':') return u"0" + std::u16string(pcTime.substr(0, kTimeChars - 1));
    return std::u16string(pcTime);
}

std::u16string twoDigits(int n) {
    std::u16string s;
    if (n >= 0 && n < 10) s.push_back(u'0');
    for (char c : std::to_string(n)) s.push_back(static_cast<char16_t>(c));
    return s;
}

// The encoded value for each of the eight markers, each at its field's width.
struct MarkerValues {
    std::string organization, date, name;
    std::string templateNumber, userCode, serviceTime, pcTime, version;
};

Expected<MarkerValues> encodeAll(const SealTemplate& t, const SealValues& v) {
    MarkerValues out;
    struct Field {
        std::u16string text;
        std::size_t width;
        std::string* into;
    };
    const Field fields[] = {
        {v.organization, t.orgWidth, &out.organization},
        {v.sealDate, t.dateWidth, &out.date},
        {v.personName, t.nameWidth, &out.name},
        {twoDigits(v.templateNumber), kTemplateNumberWidth, &out.templateNumber},
        {StampedUserCode(v.userCode), kUserCodeWidth, &out.userCode},
        {serviceTimeField(v.serviceTime), kServiceTimeWidth, &out.serviceTime},
        {pcTimeField(v.pcTime), kPcTimeWidth, &out.pcTime},
        {v.versionLabel, kVersionWidth, &out.version},
    };
    for (const Field& f : fields) {
        auto bytes = encodeFitted(f.text, f.width);
        if (!bytes) return Failure{bytes.error()};
        *f.into = std::move(*bytes);
    }
    return out;
}

// Writes value at offset, but only where the file has room; a template's
// markers always leave it.
void writeAt(std::string& file, std::ptrdiff_t offset, const std::string& value) {
    if (offset < 0 || static_cast<std::size_t>(offset) + value.size() > file.size()) return;
    file.replace(static_cast<std::size_t>(offset), value.size(), value);
}

}  // namespace

TimeOfDay LocalTimeOfDay() {
    const std::tm local = LocalTimeNow();
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

std::u16string ClockTimeText(TimeOfDay time) {
    const std::u16string hour = twoDigits(time.hour);
    return (time.hour < 10 ? hour.substr(1) : hour) + u":" + twoDigits(time.minute) + u":" + twoDigits(time.second);
}

SealValues SealValuesFrom(const ProgramState& state, TimeOfDay now) {
    SealValues v;
    v.organization = state.organization;
    v.personName = state.personName;
    v.sealDate = state.sealDate;
    v.serviceTime = state.serviceTime;
    v.userCode = state.userCode;
    v.versionLabel = state.versionLabel;
    v.templateNumber = state.templateNumber;
    v.pcTime = ClockTimeText(now);
    return v;
}

std::u16string StampedUserCode(std::u16string_view userCode) { return lastChars(userCode, kUserCodeChars); }

Status CheckSealDrawable(const SealTemplate& t, const SealValues& values) {
    if (auto drawable = CheckSealDateDrawable(values.sealDate); !drawable) return drawable;
    if (IsLatinTemplate(t.number)) return CheckLatinOrganizationDrawable(values.organization);
    return success();
}

Expected<std::string> PersonaliseBytes(const SealTemplate& t, const SealValues& values) {
    const auto encoded = encodeAll(t, values);
    if (!encoded) return Failure{encoded.error()};
    const MarkerValues& v = *encoded;

    std::string file(t.bytes);
    bool orgDone = false, dateDone = false, nameDone = false;
    // One pass in file order. The anchored texts lie before their markers and
    // only their first marker counts; the hidden fields are filled after every
    // occurrence of theirs, and what was just written is scanned in turn.
    for (std::size_t p = file.find('*'); p != std::string::npos && p + 1 < file.size(); p = file.find('*', p + 1)) {
        const auto at = static_cast<std::ptrdiff_t>(p);
        const auto after = at + static_cast<std::ptrdiff_t>(kMarkerBytes);
        switch (file[p + 1]) {
            case 'A':
                if (!orgDone) writeAt(file, at - static_cast<std::ptrdiff_t>(t.orgBackOffset), v.organization);
                orgDone = true;
                break;
            case 'B':
                if (!dateDone) writeAt(file, at - static_cast<std::ptrdiff_t>(t.dateBackOffset), v.date);
                dateDone = true;
                break;
            case 'C':
                if (!nameDone) writeAt(file, at - static_cast<std::ptrdiff_t>(t.nameBackOffset), v.name);
                nameDone = true;
                break;
            case 'D': writeAt(file, after, v.templateNumber); break;
            case 'E': writeAt(file, after, v.userCode); break;
            case 'F': writeAt(file, after, v.serviceTime); break;
            case 'G': writeAt(file, after, v.pcTime); break;
            case 'H': writeAt(file, after, v.version); break;
            default: break;
        }
    }
    return file;
}

Status PersonaliseSeal(ProgramState& state, const ClockReader& clock) {
    const auto sealTemplate = LookupTemplate(state.templateNumber);
    if (!sealTemplate) return Failure{sealTemplate.error()};
    const SealValues values = SealValuesFrom(state, clock());
    // The dialogs refuse these already; settings files written by hand or by
    // an older version must not give a garbled seal either.
    if (auto drawable = CheckSealDrawable(*sealTemplate, values); !drawable) return drawable;
    const auto bytes = PersonaliseBytes(*sealTemplate, values);
    if (!bytes) return Failure{bytes.error()};
    if (auto written = WriteFileAtomically(ScratchFolder(state) / kScratchSealFile, *bytes, Durability::Scratch); !written) return written;
    state.stampedUserCode = StampedUserCode(state.userCode);
    // Only a seal that is on disk may change what the settings files hold.
    return SaveSettings(state);
}

}  // namespace mokuza
