#pragma once

#include "support/Date.h"

#include <string>

// Lengths of time as the user's locale writes them.

namespace kelvra {

/// "1h 30m", "1 hr, 30 min" or "1 hour, 30 minutes".
enum class UnitWidth { narrow, abbreviated, wide };

/// To the nearest minute. A unit that is zero is left out, except that no time at all is zero minutes.
[[nodiscard]] std::string hoursAndMinutesText(Seconds duration, UnitWidth width);

/// In the largest unit that has passed, by name where there is one: "now", "2 hours ago", "yesterday", "last week".
[[nodiscard]] std::string relativeDateText(Date date, Date now);

} // namespace kelvra
