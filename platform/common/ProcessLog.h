#pragma once

#include "platform/Clock.h"
#include "platform/Log.h"

#include <deque>
#include <mutex>

namespace kelvra {

/// Keeps the newest entries in memory. Debug entries are dropped, so that they cannot crowd out what a report needs.
class ProcessLog final : public Log {
public:
    enum class Echo { standardError, none };
    static constexpr std::size_t capacity = 1000;

    explicit ProcessLog(const Clock& clock, Echo echo = Echo::standardError) : clock_(clock), echo_(echo) {}

    void write(LogLevel level, std::string_view subsystem, std::string_view category, std::string message) override;
    [[nodiscard]] std::vector<LogEntry> entries(std::string_view subsystem, Date since) const override;

private:
    const Clock& clock_;
    const Echo echo_;
    mutable std::mutex mutex_;
    std::deque<LogEntry> entries_;
};

} // namespace kelvra
