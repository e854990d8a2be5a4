#pragma once

#include "KelvraCore/insights/CoolingComparison.h"
#include "KelvraCore/insights/HotMoment.h"

#include <optional>
#include <vector>

namespace kelvra {

/// What there is to tell about the last week: the cooling's health, and either the heat of right now or the week's.
struct NoticedContent {
    struct Week {
        HotMoment latest;
        int count = 0;
    };

    std::optional<CoolingComparison> comparison;
    std::optional<HotMoment> ongoing;
    std::optional<Week> week;

    /// `moments` are newest first.
    [[nodiscard]] static NoticedContent of(const std::optional<CoolingComparison>& comparison,
                                           const std::optional<HotMoment>& ongoing,
                                           const std::vector<HotMoment>& moments, Date now);

    [[nodiscard]] bool hasHeat() const { return ongoing || week; }
};

} // namespace kelvra
