#pragma once

#include "KelvraCore/control/CoolingSettings.h"
#include "platform/common/SystemClock.h"
#include "platform/simulated/SimulatedMac.h"
#include "tests/harness/TemporaryFolder.h"

namespace kelvra {

/// A new home for the programs that start from now on, with a simulated laptop of its own. The helper is installed, and
/// is stopped when this is destroyed. Apart from the cooling, Kelvra's settings are the ones it comes with.
class Laptop final {
public:
    explicit Laptop(const CoolingSettings& cooling);
    ~Laptop();

    [[nodiscard]] SimulatedMac& mac() { return *mac_; }

private:
    TemporaryFolder home_;
    SystemClock clock_;
    std::optional<SimulatedMac> mac_;
};

} // namespace kelvra
