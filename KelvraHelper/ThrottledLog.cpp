/*
 * Keeps, for each kind of line, a tally per user and one shared crowd for users beyond the limit,
 * all under one mutex. A count goes out either when another line arrives after the minute or when
 * `tell` finds the minute over, and either way the minute starts again. `tell` also drops what
 * stayed quiet, which frees places for new users.
 */
#include "KelvraHelper/ThrottledLog.h"

#include <fmt/core.h>

#include <algorithm>

namespace kelvra {

void ThrottledLog::write(LogLevel level, const std::string& kind, std::uint32_t user, std::string line, Instant now) {
    const std::scoped_lock lock(mutex_);
    Kind& entry = kinds_[kind];
    if (const auto tally = entry.users.find(user); tally != entry.users.end()) {
        // Counted before the time is checked, so the line that brings the count out is in it:
        // after one written at 0s, lines at 10s, 20s and 61s give "3 more", with 61s as the span.
        ++tally->second.unwritten;
        if (now - tally->second.written >= interval)
            writeCount(kind, user, tally->second, now);
        return;
    }
    if (entry.users.size() < mostUsersOfAKind) {
        entry.users.emplace(user, Tally{now, level});
        log_.write(level, std::move(line));
        return;
    }
    // The first line of a crowd is counted too rather than written, and starts its minute.
    if (!entry.others)
        entry.others = Crowd{.written = now, .level = level};
    Crowd& crowd = *entry.others;
    // The first line sets both ends, or the initial 0 would stay the lowest user.
    const bool isFirst = crowd.unwritten++ == 0;
    crowd.lowestUser = isFirst ? user : std::min(crowd.lowestUser, user);
    crowd.highestUser = isFirst ? user : std::max(crowd.highestUser, user);
    if (now - crowd.written >= interval)
        writeCount(kind, crowd, now);
}

void ThrottledLog::tell(Instant now) {
    const std::scoped_lock lock(mutex_);
    for (auto entry = kinds_.begin(); entry != kinds_.end();) {
        const auto& kind = entry->first;
        auto& [users, others] = entry->second;
        for (auto tally = users.begin(); tally != users.end();) {
            if (now - tally->second.written < interval) {
                ++tally;
            } else if (tally->second.unwritten == 0) {
                // A quiet minute: the next line of its kind is written whole again.
                tally = users.erase(tally);
            } else {
                writeCount(kind, tally->first, tally->second, now);
                ++tally;
            }
        }
        if (others && now - others->written >= interval) {
            if (others->unwritten == 0)
                others.reset();
            else
                writeCount(kind, *others, now);
        }
        // A kind with nobody left goes too; `erase` gives the next entry, as the old iterator is
        // no longer valid.
        entry = users.empty() && !others ? kinds_.erase(entry) : std::next(entry);
    }
}

void ThrottledLog::tellAll(Instant now) {
    const std::scoped_lock lock(mutex_);
    for (auto& [kind, entry] : kinds_) {
        for (auto& [user, tally] : entry.users) {
            if (tally.unwritten > 0)
                writeCount(kind, user, tally, now);
        }
        if (entry.others && entry.others->unwritten > 0)
            writeCount(kind, *entry.others, now);
    }
}

void ThrottledLog::writeCount(const std::string& kind, std::uint32_t user, Tally& tally, Instant now) const {
    log_.write(tally.level, fmt::format("{} more like \"{}\" from user {} in the last {:.0f}s", tally.unwritten, kind,
                                        user, (now - tally.written).count()));
    // Clears the count and starts the minute anew, but keeps the level of the user's first line.
    tally = {now, tally.level};
}

void ThrottledLog::writeCount(const std::string& kind, Crowd& crowd, Instant now) const {
    const std::string users = crowd.lowestUser == crowd.highestUser
                                  ? fmt::format("another user, {}", crowd.lowestUser)
                                  : fmt::format("other users, {} to {}", crowd.lowestUser, crowd.highestUser);
    log_.write(crowd.level, fmt::format("{} more like \"{}\" from {}, in the last {:.0f}s", crowd.unwritten, kind,
                                        users, (now - crowd.written).count()));
    // The range of users falls back to 0 as well, and the next line sets it anew.
    crowd = {now, crowd.level};
}

} // namespace kelvra
