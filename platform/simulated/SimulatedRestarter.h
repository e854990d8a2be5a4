#pragma once

#include "platform/Logger.h"
#include "platform/Restarter.h"

namespace kelvra {

/// Only logs, because the real machine must not restart for a simulated one.
class SimulatedRestarter final : public Restarter {
public:
    explicit SimulatedRestarter(Logger logger) : logger_(std::move(logger)) {}

    void requestRestart() override { logger_.notice("A restart was requested; the simulated Mac keeps running"); }

private:
    const Logger logger_;
};

} // namespace kelvra
