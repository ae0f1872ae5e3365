#pragma once
// The time zone the local wall clock reads in. A recording keeps the zone
// it was made in, and its replay reads the clock there again: a claim's
// "bonusday", kept in local time, then comes out the same on any machine.
#include <string>

namespace platform {

// This run's zone: $TZ when set, else the system's (the zone /etc/localtime
// names, or /etc/timezone), else "UTC0".
std::string localTimeZone();

// Reads the local time in `zone` from now on, for the whole process (call
// it before any other thread starts). False, with `why`, for a zone this
// machine does not know: the clock would read in UTC without a word.
bool useTimeZone(const std::string& zone, std::string& why);

} // namespace platform
