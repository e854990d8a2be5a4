#pragma once

#include "platform/common/ProcessLog.h"

#include <mutex>

namespace kelvra {

/// A log that keeps everything, debug lines included, and prints nothing.
class RecordingLog final : public Log {
public:
    explicit RecordingLog(const Clock& clock) : kept_(clock, ProcessLog::Echo::none) {}

    void write(LogLevel level, std::string_view subsystem, std::string_view category, std::string message) override {
        kept_.write(level, subsystem, category, message);
        const std::scoped_lock lock(mutex_);
        messages_.push_back(std::move(message));
    }

    [[nodiscard]] std::vector<LogEntry> entries(std::string_view subsystem, Date since) const override {
        return kept_.entries(subsystem, since);
    }

    /// The messages written since the last call.
    std::vector<std::string> takeMessages() {
        const std::scoped_lock lock(mutex_);
        return std::exchange(messages_, {});
    }

private:
    ProcessLog kept_;
    std::mutex mutex_;
    std::vector<std::string> messages_;
};

} // namespace kelvra
