#pragma once
// The PC's clock as its user reads it: now, in the PC's own time zone.
// One body per operating system (local_time_posix.cpp, local_time_win32.cpp).

#include <ctime>

namespace mokuza {

// Calendar fields of the current time in local time (tm_year counts from
// 1900, tm_mon from 0, as in <ctime>).
std::tm LocalTimeNow();

}  // namespace mokuza
