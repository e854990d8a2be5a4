#pragma once

#include "support/Date.h"

#include <string>

// Dates and durations as the user's locale and time zone write them.
namespace kelvra {

/// The fields of an ICU skeleton in the locale's order and style: "jm" gives "3:05 PM" or "15:05".
[[nodiscard]] std::string dateText(Date date, const std::string& skeleton);

/// Hour, minute and second, each of two digits, in the locale's hour cycle but without AM or PM: "03:05:09".
[[nodiscard]] std::string timeOfDayText(Date date);

} // namespace kelvra
