#pragma once

#include "platform/linux/HwmonChip.h"

namespace kelvra {

/// One temperature that a chip measures, and how it is presented: under an SMC key, or else as a HID service.
struct TemperatureChannel {
    std::shared_ptr<HwmonChip> chip;
    std::string channel;
    /// A key that tells what is measured. Empty when that is not known, or when all such keys are taken.
    std::optional<std::string> smcKey;
    /// The chip's name and the channel's label.
    std::string product;

    /// Every temperature of the chips, once: where a real SMC measures the processor or the graphics, their own
    /// drivers add nothing, and a processor's control temperature is left out where its die's own is given. The same
    /// chips give the same keys and products, whatever they read.
    [[nodiscard]] static std::vector<TemperatureChannel> list(const std::vector<std::shared_ptr<HwmonChip>>& chips);

    [[nodiscard]] std::optional<double> celsius() const;
};

} // namespace kelvra
