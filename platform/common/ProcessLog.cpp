/*
 * Holds log entries in a queue that drops its oldest at the limit, and gives out copies by
 * subsystem and date. The lock covers just the queue, so threads may echo in another order than
 * they store.
 */
#include "platform/common/ProcessLog.h"

#include "support/Files.h"

#include <fmt/core.h>

#include <unistd.h>

#include <algorithm>
#include <tuple>

namespace kelvra {

void ProcessLog::write(LogLevel level, std::string_view subsystem, std::string_view category, std::string message) {
    if (level == LogLevel::debug)
        return;
    const Date now = clock_.now();
    // The echo comes first because storing moves the message away. A failed write is ignored.
    if (echo_ == Echo::standardError) {
        const std::string_view mark = level == LogLevel::error ? "error: " : "";
        std::ignore = writeAll(STDERR_FILENO,
                               fmt::format("{} {} [{}] {}{}\n", iso8601Text(now), subsystem, category, mark, message));
    }
    const std::scoped_lock lock(mutex_);
    // At 1000 entries the oldest goes before the new one is added, so the queue never grows past
    // that.
    if (entries_.size() == capacity)
        entries_.pop_front();
    entries_.push_back({now, level, std::string(subsystem), std::string(category), std::move(message)});
}

std::vector<LogEntry> ProcessLog::entries(std::string_view subsystem, Date since) const {
    const std::scoped_lock lock(mutex_);
    std::vector<LogEntry> matching;
    std::ranges::copy_if(entries_, std::back_inserter(matching),
                         [&](const LogEntry& entry) { return entry.subsystem == subsystem && entry.date >= since; });
    return matching;
}

} // namespace kelvra
