#pragma once

#include <string>
#include <string_view>

namespace mokuza {

// A stable code for an installation: eight capital letters derived from the
// machine's identity and the user's name, so the same person on the same
// machine always gets the same code.
std::u16string MakeUserCode(std::string_view machineId, std::string_view userName);

// The code for this machine and user (from /etc/machine-id and $USER).
std::u16string LocalUserCode();

}  // namespace mokuza
