#pragma once

#include "platform/Logger.h"
#include "support/Date.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace kelvra {

/// Writes the first line of each kind from each user, and then at most one a minute that says how many more came, so
/// that no client can grow the log without bound. Any thread may call.
class ThrottledLog final {
public:
    static constexpr Seconds interval = 60s;

    explicit ThrottledLog(const Logger& log) : log_(log) {}

    /// `kind` is the same text for every line of its kind, and `user` the one that the system names for the client.
    void write(LogLevel level, const std::string& kind, std::uint32_t user, std::string line, Instant now);
    /// Says how many more came of each kind whose minute is over. To be called every few seconds.
    void tell(Instant now);
    /// Says how many more came of each kind since its last line, as before the log ends.
    void tellAll(Instant now);

private:
    using Key = std::pair<std::string, std::uint32_t>;

    struct Tally {
        /// When its last line was written.
        Instant written;
        LogLevel level = LogLevel::error;
        std::uint64_t unwritten = 0;
    };

    void writeCount(const Key& key, Tally& tally, Instant now) const;

    const Logger& log_;
    std::mutex mutex_;
    std::map<Key, Tally> tallies_;
};

} // namespace kelvra
