#pragma once

#include "platform/simulated/SimulatedFan.h"
#include "platform/simulated/SimulatedSettings.h"
#include "platform/simulated/mac/MacBlueprint.h"
#include "support/Date.h"

#include <sys/types.h>

namespace kelvra {

/// All of a simulated Mac that changes, and the physics by which it does. Plain bytes, so that processes can share it.
struct MacState {
    struct Process {
        pid_t pid;
        std::uint64_t startTime;
    };

    /// The real machine's load, between the last two looks at its tick counters.
    struct HostLoad {
        double fraction = 0.1;
        std::optional<Instant> measuredAt;
        std::uint64_t busyTicks = 0;
        std::uint64_t idleTicks = 0;
    };

    SimulatedModel model = SimulatedModel::laptop;
    SimulatedSettings settings;
    Instant time;
    double chipCelsius = 48;
    double boardCelsius = 48;
    double batteryCharge = 0.78;
    /// Only the blueprint's count of them exist.
    std::array<SimulatedFan, 2> fans;
    /// "Ftst"
    bool isTestSwitchOn = false;
    HostLoad hostLoad;
    std::uint64_t sleepTransitions = 0;
    std::optional<Process> helper;

    [[nodiscard]] const MacBlueprint& blueprint() const { return MacBlueprint::of(model); }

    /// Empty while the sensors are at fault.
    [[nodiscard]] std::optional<double> celsius(const MacBlueprint::Sensor& sensor) const;
    [[nodiscard]] double systemWatts() const;
    /// Into the battery, so negative while it feeds the machine.
    [[nodiscard]] double batteryWatts() const;

    /// Takes a bounded effort, however far off the time is.
    void advanceTo(Instant now);
    /// Lets changed settings have their immediate effects.
    void applySettings();

    static constexpr double batteryWattHours = 66;
};

} // namespace kelvra
