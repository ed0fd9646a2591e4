/*
 * Sorts an organization into Latin or Japanese by its first character, converts and checks the
 * typed organization and name, and maps their lengths to a template number through two key tables.
 * CheckRegistration runs the checks in a fixed order and returns the first failure's message, so
 * the same input always gets the same refusal. ChooseTemplate searches its kind's table for the
 * key 10 × organization length + name length.
 */
#include "seal/registration.h"

#include <array>

#include "core/cp932_twins.h"
#include "core/half_width.h"
#include "core/sjis.h"

namespace mokuza {
namespace {

constexpr int kLongestJapaneseOrganization = 4;
constexpr int kLongestLatinOrganization = 5;
constexpr int kShortestLatinOrganization = 2;
constexpr int kLongestName = 3;

// Key 10 x organization length + name length, in template order 1..12 (Latin)
// and 13..24 (Japanese).
constexpr std::array<int, 12> kLatinKeys = {53, 43, 33, 23, 52, 42, 32, 22, 51, 41, 31, 21};
constexpr std::array<int, 12> kJapaneseKeys = {43, 33, 23, 13, 42, 32, 22, 12, 41, 31, 21, 11};
constexpr int kFirstJapaneseTemplate = kLastLatinTemplate + 1;

// Counts UTF-16 units, so a character outside the Basic Multilingual Plane counts as two.
int length(std::u16string_view text) { return static_cast<int>(text.size()); }

}  // namespace

OrganizationKind KindOfOrganization(std::u16string_view organization) {
    // An empty organization is Latin here; CheckRegistration refuses it later.
    if (!organization.empty() && sjis::IsDoubleByte(organization.front())) return OrganizationKind::Japanese;
    return OrganizationKind::Latin;
}

Expected<int> ChooseTemplate(OrganizationKind kind, int organizationLength, int nameLength) {
    const int key = 10 * organizationLength + nameLength;
    const bool japanese = kind == OrganizationKind::Japanese;
    const auto& keys = japanese ? kJapaneseKeys : kLatinKeys;
    // Outside 1..3 the key would alias another row (2 and 13 give 33).
    if (nameLength >= 1 && nameLength <= kLongestName) {
        // A Latin organization of 3 and a name of 2 give key 32, the seventh Latin entry, so
        // template 7. A Japanese one of 2 with a name of 1 gives 21, the eleventh entry, so
        // template 23. A length outside the table matches no key and falls through to the failure.
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key) return static_cast<int>(i) + (japanese ? kFirstJapaneseTemplate : 1);
    }
    return Failure{u"組織名と名前の長さに合う印影の型がありません。"};
}

bool HoldsFieldMarker(std::u16string_view text) {
    // Each '*' is tested against the character after it, and a '*' at the very end has none and is
    // ignored. The search resumes one past the star, so in "***" the first pair already matches.
    for (std::size_t at = text.find(u'*'); at != std::u16string_view::npos && at + 1 < text.size(); at = text.find(u'*', at + 1)) {
        const char16_t next = text[at + 1];
        if (next == u'*' || (next >= u'A' && next <= u'H')) return true;
    }
    return false;
}

std::u16string HalfWidthLatinOrganization(std::u16string_view organization) {
    std::u16string drawn(organization);
    for (char16_t& c : drawn)
        if (IsFullWidthLatinLetter(c)) c = HalfWidthOf(c);
    return drawn;
}

Status CheckLatinOrganizationDrawable(std::u16string_view organization) {
    const auto bad = FirstNotDrawnByLatinFont(organization);
    if (!bad) return success();
    return Failure{u"組織名の「" + CharacterAt(organization, *bad) + u"」(" + CodePointName(organization, *bad) +
                   u")は使えません。半角で始まる組織名は半角英数字だけで入力して下さい。"};
}

Expected<Registration> CheckRegistration(std::u16string_view typedOrganization, std::u16string_view typedPersonName) {
    // The kind comes from the text as typed, before any conversion.
    const OrganizationKind kind = KindOfOrganization(typedOrganization);
    // Stored as the seal holds them: code page 932 twins, and a Latin
    // organization's full-width letters half-width.
    const std::u16string organization = sjis::WithCp932Twins(
        kind == OrganizationKind::Latin ? HalfWidthLatinOrganization(typedOrganization) : std::u16string(typedOrganization));
    const std::u16string personName = sjis::WithCp932Twins(typedPersonName);
    // The length checks run on the converted texts, so they count characters as the seal holds
    // them.
    if (organization.empty()) return Failure{u"組織ｺｰﾄﾞが有りません。"};
    if (kind == OrganizationKind::Japanese && length(organization) > kLongestJapaneseOrganization)
        return Failure{u"組織名が長すぎます。"};
    if (kind == OrganizationKind::Latin && length(organization) > kLongestLatinOrganization)
        return Failure{u"組織名が長すぎます。"};
    if (kind == OrganizationKind::Latin && length(organization) < kShortestLatinOrganization)
        return Failure{u"組織名が短かすぎます。"};
    if (personName.empty()) return Failure{u"名前が有りません。"};
    if (!sjis::IsDoubleByte(personName.front())) return Failure{u"名前は漢字で入力して下さい。"};
    if (length(personName) > kLongestName) return Failure{u"名前が長すぎます。"};
    // A seal carries only what Shift_JIS can hold.
    for (std::u16string_view text : {std::u16string_view(organization), std::u16string_view(personName)}) {
        if (auto bad = sjis::FirstUnencodable(text)) return Failure{sjis::UnencodableMessage(text, *bad)};
    }
    if (kind == OrganizationKind::Latin) {
        if (auto drawable = CheckLatinOrganizationDrawable(organization); !drawable) return Failure{drawable.error()};
    }
    if (HoldsFieldMarker(organization) || HoldsFieldMarker(personName)) return Failure{std::u16string(kFieldMarkerRefused)};
    // Only an organization inside its kind's range and a name of 1..3 reach this call, and every
    // such pair has a key in its table.
    const Expected<int> number = ChooseTemplate(kind, length(organization), length(personName));
    if (!number) return Failure{number.error()};
    return Registration{*number, organization, personName};
}

}  // namespace mokuza
