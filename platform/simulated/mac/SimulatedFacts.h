/*
 * Describes the simulated system to code that asks for system facts or thermal pressure. Most
 * answers are constants; the model identifier and the thermal state are read from the running Mac
 * at each call, so a change of settings shows at once.
 */
#pragma once

#include "platform/SystemFacts.h"
#include "platform/simulated/mac/RunningMac.h"

namespace kelvra {

/// What the simulated system says about itself. Each text owns up to being simulated.
class SimulatedFacts final : public SystemFacts, public ThermalPressure {
public:
    explicit SimulatedFacts(const RunningMac& mac) : mac_(mac) {}

    [[nodiscard]] std::optional<std::string> sysctlBytes(std::string_view name) const override;
    [[nodiscard]] std::optional<std::int32_t> sysctlInt(std::string_view name) const override;
    [[nodiscard]] std::string architecture() const override { return "arm64"; }
    [[nodiscard]] int processorCount() const override { return performanceCores + efficiencyCores; }
    // 16 GiB; the wide type is needed because the shifted value does not fit 32 bits.
    [[nodiscard]] std::uint64_t physicalMemoryBytes() const override { return std::uint64_t{16} << 30; }
    [[nodiscard]] std::string operatingSystemVersion() const override { return "Version 14.5 (simulated)"; }

    // Comes straight from the settings and does not follow the simulated chip temperature.
    [[nodiscard]] ThermalState state() const override { return mac_.state().settings.thermal; }

private:
    static constexpr int performanceCores = 10;
    static constexpr int efficiencyCores = 4;

    // Not owned, so the Mac must outlive this object.
    const RunningMac& mac_;
};

} // namespace kelvra
