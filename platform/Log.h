#pragma once

#include "support/Date.h"

#include <string>
#include <string_view>
#include <vector>

namespace kelvra {

enum class LogLevel { debug, info, notice, error };

struct LogEntry {
    Date date;
    LogLevel level;
    std::string subsystem;
    std::string category;
    std::string message;
};

/// The system's log. Any thread may call.
class Log {
public:
    virtual ~Log() = default;
    virtual void write(LogLevel level, std::string_view subsystem, std::string_view category, std::string message) = 0;
    /// What is still kept of this process's entries of the subsystem, oldest first.
    [[nodiscard]] virtual std::vector<LogEntry> entries(std::string_view subsystem, Date since) const = 0;
};

} // namespace kelvra
