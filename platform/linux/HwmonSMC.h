#pragma once

#include "platform/Clock.h"
#include "platform/common/SMCDevice.h"
#include "support/Files.h"

namespace kelvra {

/// Presents the hwmon chips of the system under `root` as an SMC. A machine without chips has none.
class HwmonSMC final : public SMCService {
public:
    HwmonSMC(Path root, const Clock& clock, SMCDevice::Access access)
        : root_(std::move(root)), clock_(clock), access_(access) {}

    [[nodiscard]] Opening open() override;

private:
    Path root_;
    const Clock& clock_;
    SMCDevice::Access access_;
};

} // namespace kelvra
