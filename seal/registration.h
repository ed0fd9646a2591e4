#pragma once
// The rules that decide whether an organization and a person name can go on a
// seal, and which of the 24 templates fits them. Shared by the registration
// dialog and "mokuza seal", so both refuse the same input with the same words.

#include <string>
#include <string_view>

#include "core/expected.h"

namespace mokuza {

enum class OrganizationKind { Latin, Japanese };

// Templates 1..12 draw the organization in a Latin font, 13..24 in a Japanese one.
inline constexpr int kLastLatinTemplate = 12;
constexpr bool IsLatinTemplate(int number) { return number >= 1 && number <= kLastLatinTemplate; }

// Japanese when the first character takes two bytes in Shift_JIS; only the
// first character decides (a leading blank makes an organization Latin).
OrganizationKind KindOfOrganization(std::u16string_view organization);

// The template for an organization of the given kind and length and a name of
// the given length (lengths in characters). Lengths outside the table (Latin
// 2..5, Japanese 1..4, name 1..3) give a failure.
Expected<int> ChooseTemplate(OrganizationKind kind, int organizationLength, int nameLength);

// What every stamp refuses in an organization or a name: a text holding a
// field marker would move the seal's hidden fields.
inline constexpr std::u16string_view kFieldMarkerRefused =
    u"組織名と氏名には「*A」「*B」などの「*」で始まる記号や、印影情報の区切りと同じ文字列を含めることが出来ません。";

// True when text holds "*A" to "*H" or "**", the markers of the seal's fields.
bool HoldsFieldMarker(std::u16string_view text);

// A Latin organization as its template's Latin font draws it: full-width
// Latin letters become half-width.
std::u16string HalfWidthLatinOrganization(std::u16string_view organization);

// A Latin template draws its organization in a Latin font: a character that
// font cannot draw (a kanji after a leading blank, say) is refused.
Status CheckLatinOrganizationDrawable(std::u16string_view organization);

// What a registration stores: the template and the texts as the seal draws
// them (a Latin organization with its full-width letters made half-width).
struct Registration {
    int templateNumber = 0;
    std::u16string organization;
    std::u16string personName;
};

// Runs the registration checks in their fixed order on the texts as typed
// (blanks count) and gives the first failing check's message, or what to
// register. After the length checks come characters Shift_JIS cannot hold
// (organization first), then characters a Latin organization's font cannot
// draw, then field markers: each would give a seal that is garbled or that
// every stamp refuses.
//
// A Japanese organization or a name with single-byte characters after its
// first passes: its font draws them, and the personalisation pads it with
// blanks to the template's byte width.
Expected<Registration> CheckRegistration(std::u16string_view organization, std::u16string_view personName);

}  // namespace mokuza
