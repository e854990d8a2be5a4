#pragma once

#include "platform/Logger.h"
#include "support/Date.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace kelvra {

/// Writes the first line of each kind from each user, and then at most one a minute that says how many more came, so
/// that no client can grow the log without bound. Only so many users of a kind are told apart: the lines of any others,
/// as from the many ids of a user namespace, are counted together, with the lowest and highest of their users, so that
/// a kind writes a few KiB a minute however many users it has, and what it keeps stays as small. Any thread may call.
class ThrottledLog final {
public:
    static constexpr Seconds interval = 60s;
    /// How many users of one kind have lines of their own at a time. A user's place is taken by another once it has
    /// been quiet for a minute.
    static constexpr std::size_t mostUsersOfAKind = 16;

    explicit ThrottledLog(const Logger& log) : log_(log) {}

    /// `kind` is the same text for every line of its kind, one of the few that the code writes, and `user` the one
    /// that the system names for the client.
    void write(LogLevel level, const std::string& kind, std::uint32_t user, std::string line, Instant now);
    /// Says how many more came of each kind whose minute is over. To be called every few seconds.
    void tell(Instant now);
    /// Says how many more came of each kind since its last line, as before the log ends.
    void tellAll(Instant now);

private:
    struct Tally {
        /// When its last line was written.
        Instant written;
        LogLevel level = LogLevel::error;
        std::uint64_t unwritten = 0;
    };

    /// The lines of users beyond those that have lines of their own.
    struct Crowd {
        /// When its last line was written, or its first came.
        Instant written;
        LogLevel level = LogLevel::error;
        std::uint64_t unwritten = 0;
        std::uint32_t lowestUser = 0;
        std::uint32_t highestUser = 0;
    };

    struct Kind {
        std::map<std::uint32_t, Tally> users;
        std::optional<Crowd> others;
    };

    void writeCount(const std::string& kind, std::uint32_t user, Tally& tally, Instant now) const;
    void writeCount(const std::string& kind, Crowd& crowd, Instant now) const;

    const Logger& log_;
    std::mutex mutex_;
    std::map<std::string, Kind, std::less<>> kinds_;
};

} // namespace kelvra
