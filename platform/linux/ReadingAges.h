#pragma once

#include "platform/Clock.h"

#include <algorithm>
#include <optional>

/// How long each kind of reading counts, from the time at which it was asked for. Every reader of the kernel's devices
/// takes its limits from here, so that each rule is stated once, with its reason.
namespace kelvra::readingAges {

using namespace std::chrono_literals;

/// Nothing asked for before a sleep is given after it, whatever its kind, and what counts as a sleep is the clock's.
inline constexpr Seconds shortestSleep = kelvra::shortestSleep;

/// The longest refresh interval that a user can choose.
inline constexpr Seconds longestRefreshInterval = 5s;
/// The wait between two snapshots runs from the end of one to the start of the next, so two snapshots are further
/// apart than the interval by as long as a snapshot takes. One waits a quarter of a second at most for each device,
/// so even a machine of many slow devices takes less than another interval.
inline constexpr Seconds longestGapBetweenSnapshots = 2 * longestRefreshInterval;

/// The oldest time of asking at which a temperature or a fan still counts for one refresh interval: the time of the
/// call before, but no longer ago than the longest gap between snapshots. Without a call before, only what is asked now
/// counts.
[[nodiscard]] inline Instant oldestOfInterval(std::optional<Instant> previousCall, Instant now) {
    return previousCall ? std::max(*previousCall, now - longestGapBetweenSnapshots) : now;
}

/// Asking a drive for its temperature is a command that pulls it out of its deepest idle state, so a drive is asked
/// only this often.
inline constexpr Seconds driveRest = 10s;
/// A drive's answer is current for its rest and half as long again, so that a drive that is slow to answer goes on
/// being shown while it answers the next question.
inline constexpr Seconds driveAgeLimit = 15s;

/// A battery changes by a percent or so a minute, and a controller may take seconds a read, so what a power supply
/// answered within the minute still tells its state.
inline constexpr Seconds supplyAgeLimit = 60s;

} // namespace kelvra::readingAges
