#pragma once

#include <string>
#include <string_view>

#include "core/expected.h"

namespace mokuza {

// The seal form of a date text: its last eight characters with the third and
// the sixth replaced by "." (2006/08/25 and 06/08/25 both give 06.08.25).
// A text shorter than eight characters is taken whole, so nothing is read
// outside it.
std::u16string ToSealDate(std::u16string_view text);

// A typed seal date as the date band can draw it: full-width digits, "．",
// "／", "：" and full-width Latin letters, which an input method in
// full-width mode gives, become their half-width forms. The length in
// characters does not change.
std::u16string HalfWidthSealDate(std::u16string_view typed);

// The date band is a Latin text: a character its font cannot draw is refused
// with a message that names it.
Status CheckSealDateDrawable(std::u16string_view sealDate);

}  // namespace mokuza
