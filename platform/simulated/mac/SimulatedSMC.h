/*
 * Opens the SMC of a simulated Mac, which is held by reference and so must outlive this object.
 */
#pragma once

#include "platform/common/SMCDevice.h"
#include "platform/simulated/mac/RunningMac.h"

namespace kelvra {

class SimulatedSMC final : public SMCService {
public:
    SimulatedSMC(RunningMac& mac, SMCDevice::Access access) : mac_(mac), access_(access) {}

    [[nodiscard]] Opening open() override;

private:
    RunningMac& mac_;
    SMCDevice::Access access_;
};

} // namespace kelvra
