/*
 * Derives health, condition and power from what the battery reports.
 */
#include "KelvraCore/monitoring/BatteryInfo.h"

namespace kelvra {

std::optional<double> BatteryInfo::health() const {
    // An empty optional compares less than zero, so a missing design capacity ends here too.
    if (!fullChargeCapacity || !(designCapacity > 0))
        return std::nullopt;
    return static_cast<double>(*fullChargeCapacity) / static_cast<double>(*designCapacity);
}

std::optional<BatteryInfo::Condition> BatteryInfo::condition() const {
    if (hasPermanentFailure)
        return Condition::serviceRecommended;
    const auto share = health();
    if (!share)
        return std::nullopt;
    // 4000 of 5000 mAh is exactly 0.8 and still normal.
    return *share < serviceThreshold ? Condition::serviceRecommended : Condition::normal;
}

std::optional<double> BatteryInfo::power() const {
    return voltage && amperage ? std::optional(*voltage * *amperage) : std::nullopt;
}

} // namespace kelvra
