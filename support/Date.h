#pragma once

#include <chrono>
#include <string>

namespace kelvra {

using namespace std::chrono_literals;

using Seconds = std::chrono::duration<double>;

/// A calendar time, counted from 2001-01-01 00:00:00 UTC. It jumps when somebody sets the clock.
using Date = std::chrono::time_point<struct ReferenceDate, Seconds>;

/// A time on a clock that only moves forward, and keeps counting while the machine sleeps.
using Instant = std::chrono::time_point<struct SystemStart, Seconds>;

[[nodiscard]] constexpr Date dateFromReferenceSeconds(double seconds) {
    return Date(Seconds(seconds));
}

[[nodiscard]] constexpr double referenceSeconds(Date date) {
    return date.time_since_epoch().count();
}

inline constexpr double unixSecondsAtReferenceDate = 978'307'200;

[[nodiscard]] constexpr Date dateFromUnixSeconds(double seconds) {
    return dateFromReferenceSeconds(seconds - unixSecondsAtReferenceDate);
}

[[nodiscard]] constexpr double unixSeconds(Date date) {
    return referenceSeconds(date) + unixSecondsAtReferenceDate;
}

/// The first day of the year 1: earlier than anything that happened.
inline constexpr Date distantPast = dateFromReferenceSeconds(-63'113'904'000);

/// The date by a strftime pattern of numeric fields, for file names and file formats. Never depends on the locale.
[[nodiscard]] std::string utcText(Date date, const char* pattern);
[[nodiscard]] std::string localText(Date date, const char* pattern);

/// "2026-12-21T12:05:59Z"
[[nodiscard]] std::string iso8601Text(Date date);

} // namespace kelvra
