#pragma once

#include "Kelvra/views/overview/MetricCard.h"
#include "KelvraCore/monitoring/BatteryInfo.h"

namespace kelvra {

class HistoryStore;

/// What the whole Mac draws, and from where.
class PowerCard final : public MetricCard {
public:
    explicit PowerCard(const ShowDetailAction& showDetail);

    [[nodiscard]] static QString subtitle(const std::optional<BatteryInfo>& battery);

    void setPower(double watts, const std::optional<BatteryInfo>& battery, const HistoryStore& history);

private:
    Label* watts_;
};

} // namespace kelvra
