#pragma once
// The title of the window that has the input focus, as the view command
// checks it for the document application's name.

#include <cstddef>
#include <string>

#include "platform/platform.h"

namespace mokuza::handover {

// Titles are kept whole in Unicode (a Japanese title is not cut at a byte
// count of some code page), up to this many UTF-16 units, far beyond what
// any window manager shows; longer titles are cut there, never inside a
// surrogate pair.
inline constexpr std::size_t kMaxForegroundTitleUnits = 1024;

// Empty when no window has the focus.
std::u16string ForegroundTitle(platform::Platform& platform);

}  // namespace mokuza::handover
