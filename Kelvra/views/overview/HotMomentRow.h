#pragma once

#include "Kelvra/views/components/layout/Rows.h"
#include "Kelvra/views/components/layout/Stack.h"
#include "KelvraCore/insights/HotMoment.h"
#include "KelvraCore/monitoring/TemperatureUnit.h"

namespace kelvra {

class Label;

/// One hot moment: when, how hot and for how long, over the apps that were busy.
class HotMomentRow final : public Stack {
public:
    HotMomentRow();

    /// "96° CPU 4 · 12 min · slowed down 2 min"
    [[nodiscard]] static QString detailText(const HotMoment& moment, TemperatureUnit unit);
    /// Largest share first, with the tools of one name as one. Apps are never merged.
    [[nodiscard]] static std::vector<HotMoment::Culprit> mergedCulprits(const HotMoment& moment);

    void setOngoing(const HotMoment& moment, TemperatureUnit unit);
    void setPast(const HotMoment& moment, TemperatureUnit unit, Date now);

private:
    class CulpritRow;

    void setFacts(const HotMoment& moment, TemperatureUnit unit);

    Label* when_;
    Label* time_;
    Label* detail_;
    Rows<CulpritRow> culprits_;
};

} // namespace kelvra
