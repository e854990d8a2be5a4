#pragma once

#include "platform/common/ChildProcess.h"
#include "support/Date.h"

namespace kelvra {

/// A program on the tray desktop, whose window must be the only one. It is asked to quit when this is destroyed.
class ShownProgram final {
public:
    /// Returns once the window is painted and the tray holds its item. Throws `std::runtime_error` otherwise.
    explicit ShownProgram(const std::vector<std::string>& arguments);
    ~ShownProgram();

    [[nodiscard]] pid_t pid() const { return process_->pid(); }
    /// From the start of the process until its window was painted.
    [[nodiscard]] Seconds launchTime() const { return launchTime_; }

    void closeWindow();

private:
    std::optional<ChildProcess> process_;
    Seconds launchTime_{};
};

} // namespace kelvra
