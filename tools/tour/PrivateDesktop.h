#pragma once

#include "tests/harness/TemporaryFolder.h"

namespace kelvra {

/// Gives this process, and those that it starts, an imaginary high-resolution screen and a temporary home, and with the
/// home a simulated Mac of its own. Make it before Qt starts.
class PrivateDesktop final {
public:
    PrivateDesktop();

private:
    TemporaryFolder home_;
};

} // namespace kelvra
