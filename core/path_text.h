#pragma once
// File names as the operating system gives them (bytes on POSIX, which need
// not be UTF-8: a Shift_JIS name from a Windows zip is common), turned into
// text a person can read and text a script can turn back into the name.

#include <string>
#include <string_view>

namespace mokuza {

// The name in UTF-8: bytes that are not UTF-8, and control characters that
// would break a line or drive a terminal, as \xNN.
std::string ShownName(std::string_view bytes);

// The name with every byte outside printable ASCII, and "%" itself, as %XX
// (as in a URI): exactly the bytes again after percent-decoding.
std::string PercentEncodedName(std::string_view bytes);

}  // namespace mokuza
