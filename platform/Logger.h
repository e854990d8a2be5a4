/*
 * Binds a log to a fixed subsystem and category, so that callers pass only a text and its level.
 * The methods named after levels all go through `write`, which adds the two names.
 */
#pragma once

#include "platform/Log.h"

#include <string>
#include <utility>

namespace kelvra {

/// Writes to the log under one subsystem and category.
class Logger final {
public:
    Logger(Log& log, std::string subsystem, std::string category)
        : log_(&log), subsystem_(std::move(subsystem)), category_(std::move(category)) {}

    void debug(std::string message) const { write(LogLevel::debug, std::move(message)); }
    void info(std::string message) const { write(LogLevel::info, std::move(message)); }
    /// The default level.
    void notice(std::string message) const { write(LogLevel::notice, std::move(message)); }
    void error(std::string message) const { write(LogLevel::error, std::move(message)); }

    void write(LogLevel level, std::string message) const {
        log_->write(level, subsystem_, category_, std::move(message));
    }

private:
    // Not owned: the log must outlive this logger and its copies.
    Log* log_;
    std::string subsystem_;
    std::string category_;
};

} // namespace kelvra
