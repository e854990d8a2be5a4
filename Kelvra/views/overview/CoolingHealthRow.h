#pragma once

#include "Kelvra/views/components/Notice.h"
#include "KelvraCore/insights/CoolingComparison.h"
#include "KelvraCore/monitoring/TemperatureUnit.h"

namespace kelvra {

/// The verdict on this week's cooling, against the weeks before.
class CoolingHealthRow final : public Notice {
public:
    [[nodiscard]] static Content content(const CoolingComparison& comparison, TemperatureUnit unit);

    void setComparison(const CoolingComparison& comparison, TemperatureUnit unit) {
        setNotice(content(comparison, unit));
    }
};

} // namespace kelvra
