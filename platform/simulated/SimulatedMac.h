#pragma once

#include "platform/Clock.h"
#include "platform/Hardware.h"
#include "platform/simulated/SimulatedFan.h"
#include "platform/simulated/SimulatedModel.h"
#include "platform/simulated/SimulatedSettings.h"
#include "support/Files.h"

#include <sys/types.h>

namespace kelvra {

/// A Mac to run on where there is none. It is hardware, not a mock: heat follows load, fans take seconds to speed up,
/// and one left in manual mode stays there. Any thread may call. It must outlive whatever it hands out.
///
/// `SimulatedPower` tells an app about its power supply and its sleep.
class SimulatedMac final {
public:
    struct Status {
        /// The hottest CPU sensor, in °C.
        double cpu = 0;
        std::optional<pid_t> helperPid;
        std::vector<SimulatedFan> fans;
    };

    /// A new one that only this object knows.
    explicit SimulatedMac(const Clock& clock, SimulatedModel model = SimulatedModel::laptop);
    /// The one in that folder, which outlasts every process that opens it; at first a laptop. The clock must be the
    /// system's. Throws `std::runtime_error`.
    SimulatedMac(const Clock& clock, const Path& folder);
    ~SimulatedMac();

    /// Where the simulated app, its helper and `kelvra-sim` meet.
    [[nodiscard]] static Path sharedFolder();

    /// As the app sees it: the SMC refuses every write.
    [[nodiscard]] Hardware hardware();
    /// As the helper sees it.
    [[nodiscard]] SMCService& privilegedSMC();

    /// Becomes a new Mac with the default settings. A helper that runs is still known afterwards.
    void reset(SimulatedModel model);

    [[nodiscard]] SimulatedSettings settings() const;
    /// All at once, or not at all when the change throws. The change must not call this Mac.
    void changeSettings(const std::function<void(SimulatedSettings&)>& change);
    /// See `SimulatedSettings::apply`.
    void set(std::string_view assignment);
    /// The handler runs, on any thread, after anyone has changed the power, the sleep or the helper's standing, and
    /// possibly when nobody has. It must not change the settings itself.
    Subscription onChange(std::function<void()> handler);
    /// How often it has fallen asleep or woken, so odd while it sleeps.
    [[nodiscard]] std::uint64_t sleepTransitions() const;

    /// Empty once that process has ended, even if nobody has reaped it or another has got its number.
    [[nodiscard]] std::optional<pid_t> helperPid() const;
    void setHelperPid(pid_t pid);

    [[nodiscard]] Status status() const;

private:
    struct Parts;

    std::unique_ptr<Parts> parts_;
};

} // namespace kelvra
