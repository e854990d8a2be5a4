#pragma once

namespace kelvra {

/// Asks the system to restart the machine.
class Restarter {
public:
    virtual ~Restarter() = default;
    virtual void requestRestart() = 0;
};

} // namespace kelvra
