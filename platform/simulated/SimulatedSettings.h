#pragma once

#include "platform/ThermalPressure.h"

namespace kelvra {

/// What happens to the simulated Mac from outside.
struct SimulatedSettings {
    enum class Power { adapter, battery };
    enum class Helper { none, awaitingApproval, enabled };
    enum class Fault {
        none,
        /// No temperature can be read.
        sensors,
        /// The fans' limits cannot be read.
        limits,
        /// Writes of a fan's target are refused.
        writes,
        /// Writes of a fan's mode are accepted, but change nothing.
        modeSwitch
    };
    enum class Battery {
        normal,
        /// Installed, but it does not answer.
        notResponding,
        /// It cannot tell its charge, as some do right after a swap.
        chargeUnknown
    };

    /// In 0…1. Empty follows this machine's CPU load; a Mac in memory then idles.
    std::optional<double> load;
    /// The °C at which the hottest CPU sensor is held.
    std::optional<double> cpu;
    Power power = Power::adapter;
    ThermalState thermal = ThermalState::nominal;
    bool isAsleep = false;
    /// The service manager's view of the helper.
    Helper helper = Helper::none;
    Fault fault = Fault::none;
    Battery battery = Battery::normal;

    /// Takes "NAME=VALUE", as `kelvra-sim set` does. Throws `std::invalid_argument`, with one line for the user.
    void apply(std::string_view assignment);

    bool operator==(const SimulatedSettings&) const = default;
};

template <>
struct RawValues<SimulatedSettings::Power> {
    static constexpr std::array texts{"adapter", "battery"};
};

template <>
struct RawValues<SimulatedSettings::Helper> {
    static constexpr std::array texts{"none", "awaiting-approval", "enabled"};
};

template <>
struct RawValues<SimulatedSettings::Fault> {
    static constexpr std::array texts{"none", "sensors", "limits", "writes", "mode-switch"};
};

template <>
struct RawValues<SimulatedSettings::Battery> {
    static constexpr std::array texts{"normal", "not-responding", "charge-unknown"};
};

} // namespace kelvra
