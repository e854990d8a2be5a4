#pragma once

#include "platform/Clock.h"
#include "smc/SMCFanReading.h"
#include "smc/SMCKeyAccess.h"

#include <map>
#include <vector>

namespace kelvra {

enum class FanMode { automatic, manual };

/// The controller's fan keys, in each arrangement that Macs have: a mode key for every fan, with or without the global
/// "Ftst" switch, or the one bit mask "FS! ". Failures are thrown as `SMCError`. A fan index must lie below
/// `fanCount()`.
class SMCFanControl final {
public:
    static constexpr int maximumFanCount = 10;

    SMCFanControl(SMCKeyAccess& smc, Clock& clock, int modeSwitchAttempts = 20, Seconds modeSwitchInterval = 50ms);

    [[nodiscard]] int fanCount() const;
    /// Empty when the controller has no key for the fan's speed, or its speed is no number. A speed, limit or mode that
    /// is slow to read does not make the fan missing.
    [[nodiscard]] std::optional<SMCFanReading> reading(int fan) const;
    [[nodiscard]] std::vector<SMCFanReading> readings() const;
    [[nodiscard]] bool isManual(int fan) const;
    [[nodiscard]] bool isTestSwitchOn() const;

    /// Blocks until the controller reads the mode back, or the attempts are used up.
    void setMode(FanMode mode, int fan);
    /// Makes the fan manual and writes the speed, clamped to its limits. A failure may leave the fan manual.
    void setTarget(double rpm, int fan);
    /// Tries every fan, and throws the error of the last one that failed.
    void restoreAutomatic();

private:
    [[nodiscard]] std::optional<SMCKey> modeKey(int fan) const;
    /// The minimum and the maximum, either empty where unknown.
    [[nodiscard]] std::pair<std::optional<double>, std::optional<double>> limits(int fan) const;
    [[nodiscard]] std::optional<unsigned> legacyManualMask() const;
    [[nodiscard]] bool isAnyFanManual() const;
    void switchMode(SMCKey key, FanMode mode);
    void writeUntilReadBack(SMCKey key, double value);
    void setLegacyMode(FanMode mode, int fan);

    SMCKeyAccess& smc_;
    Clock& clock_;
    int modeSwitchAttempts_;
    Seconds modeSwitchInterval_;
    /// What each fan's mode was last read or set as, for while the controller is slow to give it.
    mutable std::map<int, FanMode> knownModes_;
};

} // namespace kelvra
