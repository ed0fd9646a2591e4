#pragma once
// The rules that decide whether an organization and a person name can go on a
// seal, and which of the 24 templates fits them. Shared by the registration
// dialog and "mokuza seal", so both refuse the same input with the same words.

#include <string_view>

#include "core/expected.h"

namespace mokuza {

enum class OrganizationKind { Latin, Japanese };

// Japanese when the first character takes two bytes in Shift_JIS; only the
// first character decides (a leading blank makes an organization Latin).
OrganizationKind KindOfOrganization(std::u16string_view organization);

// The template for an organization of the given kind and length and a name of
// the given length (lengths in characters). Lengths outside the table (Latin
// 2..5, Japanese 1..4, name 1..3) give a failure.
Expected<int> ChooseTemplate(OrganizationKind kind, int organizationLength, int nameLength);

// Runs the registration checks in their fixed order on the texts as typed
// (blanks count) and gives the first failing check's message, or the template
// number that fits. After the length checks come characters Shift_JIS cannot
// hold (organization first), which a seal could not carry.
//
// Texts whose characters are not all as wide as their first one (a Japanese
// organization with a Latin letter in it) pass, as they always have; the
// personalisation fits them into the template's byte widths by padding with
// blanks or cutting at a character boundary, never beyond the placeholder.
Expected<int> CheckRegistration(std::u16string_view organization, std::u16string_view personName);

}  // namespace mokuza
