#pragma once

#include "platform/common/ChildProcess.h"

#include <thread>

namespace kelvra {

/// htop as it comes, refreshing every two seconds in a terminal of 80 by 24. Throws `std::system_error`.
class Htop final {
public:
    Htop();

    [[nodiscard]] pid_t pid() const { return process_.pid(); }

private:
    FileDescriptor terminal_;
    /// Ends once the process has.
    std::jthread reader_;
    ChildProcess process_;
};

} // namespace kelvra
