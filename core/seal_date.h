#pragma once

#include <string>
#include <string_view>

namespace mokuza {

// The seal form of a date text: its last eight characters with the third and
// the sixth replaced by "." (2006/08/25 and 06/08/25 both give 06.08.25).
// A text shorter than eight characters is taken whole, so nothing is read
// outside it.
std::u16string ToSealDate(std::u16string_view text);

}  // namespace mokuza
