#include "KelvraCore/monitoring/BatteryInfo.h"

namespace kelvra {

double BatteryInfo::health() const {
    return designCapacity > 0 ? static_cast<double>(fullChargeCapacity) / static_cast<double>(designCapacity) : 0;
}

BatteryInfo::Condition BatteryInfo::condition() const {
    return hasPermanentFailure || health() < serviceThreshold ? Condition::serviceRecommended : Condition::normal;
}

std::optional<double> BatteryInfo::power() const {
    return voltage && amperage ? std::optional(*voltage * *amperage) : std::nullopt;
}

} // namespace kelvra
