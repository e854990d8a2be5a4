#include "KelvraHelper/ThrottledLog.h"

#include <fmt/core.h>

namespace kelvra {

void ThrottledLog::write(LogLevel level, const std::string& kind, std::uint32_t user, std::string line, Instant now) {
    const std::scoped_lock lock(mutex_);
    const auto [entry, isFirst] = tallies_.try_emplace({kind, user}, Tally{now, level});
    Tally& tally = entry->second;
    if (isFirst) {
        log_.write(level, std::move(line));
        return;
    }
    ++tally.unwritten;
    if (now - tally.written >= interval)
        writeCount(entry->first, tally, now);
}

void ThrottledLog::tell(Instant now) {
    const std::scoped_lock lock(mutex_);
    for (auto entry = tallies_.begin(); entry != tallies_.end();) {
        auto& [key, tally] = *entry;
        if (now - tally.written < interval) {
            ++entry;
        } else if (tally.unwritten == 0) {
            // A quiet minute: the next line of its kind is written whole again.
            entry = tallies_.erase(entry);
        } else {
            writeCount(key, tally, now);
            ++entry;
        }
    }
}

void ThrottledLog::tellAll(Instant now) {
    const std::scoped_lock lock(mutex_);
    for (auto& [key, tally] : tallies_) {
        if (tally.unwritten > 0)
            writeCount(key, tally, now);
    }
}

void ThrottledLog::writeCount(const Key& key, Tally& tally, Instant now) const {
    const auto& [kind, user] = key;
    log_.write(tally.level, fmt::format("{} more like \"{}\" from user {} in the last {:.0f}s", tally.unwritten, kind,
                                        user, (now - tally.written).count()));
    tally = {now, tally.level};
}

} // namespace kelvra
